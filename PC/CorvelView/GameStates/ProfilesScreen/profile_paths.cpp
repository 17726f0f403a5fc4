#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"

#include "platform/folders/known_folders.h"
#include "platform/win32/win32.h"

namespace ProfilePaths {

std::wstring AppDataFolder()
{
    return platformFromUtf8(platformUserDataFolder());
}

std::wstring SharedFolder()
{
    return AppDataFolder() + L"/Gloamwick Shared";
}

std::wstring GameFolder()
{
    return AppDataFolder() + L"/Gloamwick";
}

std::wstring EpisodeFolder(int32_t episode)
{
    std::wstring folder = GameFolder() + L"/";
    if (episode >= 1 && episode <= 4)
        folder += L"Episode0" + std::to_wstring(episode);
    return folder;
}

std::wstring SlotDigit(int32_t slot)
{
    return slot >= 0 && slot <= 4 ? std::to_wstring(slot) : std::wstring();
}

std::wstring ListFile()
{
    return SharedFolder() + L"/profiles_list.xml";
}

}  // namespace ProfilePaths
