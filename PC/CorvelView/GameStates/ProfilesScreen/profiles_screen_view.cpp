// The profile records and their paths.  The screen itself and the other
// operations of the profile store stay in the placeholder until they are
// built; the interim profile below goes with them.

#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"

#include <string>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "logger/logger.h"
#include "platform/folders/known_folders.h"
#include "platform/win32/win32.h"

namespace {

constexpr int32_t kMaxProfiles = 5;

struct ProfileRecord {
    std::string name;
    std::wstring savePath;
    std::wstring optionsPath;
    int32_t lastEpisode = 0;
    int32_t slot = 0;
};

ProfileRecord records[kMaxProfiles];
int32_t profilesQuantity = 0;
int32_t currentIndex = -1;
std::string currentProfileName;
// The texts the getters hand out live here until their next call.
std::wstring sharedSavePath;
std::wstring optionsPath;

const ProfileRecord* currentRecord()
{
    return currentIndex >= 0 && currentIndex < kMaxProfiles ? &records[currentIndex] : nullptr;
}

void createFolder(const std::wstring& path)
{
    platformCreateFolder(platformToUtf8(path));
}

}  // namespace

namespace TProfilesScreenView {

void CreateProfileFolders()
{
    // The desktop's application-data folder always exists; its stand-in may not yet.
    platformCreateFolders(platformUserDataFolder());
    createFolder(ProfilePaths::SharedFolder());
    createFolder(ProfilePaths::GameFolder());
    createFolder(ProfilePaths::EpisodeFolder(TSystemSettings::GetCurrentEpisode()));
}

void ComposeProfilePaths(int32_t index, const char* name, int32_t slot, int32_t episode)
{
    DEBUG_CHECK(index >= 0 && index < kMaxProfiles);
    if (index < 0 || index >= kMaxProfiles)
        return;
    ProfileRecord& record = records[index];
    record.name = name ? name : "";
    record.slot = slot;
    record.lastEpisode = episode;
    const std::wstring digit = ProfilePaths::SlotDigit(slot);
    record.savePath = ProfilePaths::EpisodeFolder(episode) + L"/" + digit + L"/save.xml";
    record.optionsPath = ProfilePaths::SharedFolder() + L"/" + digit + L"/options.xml";
    createFolder(ProfilePaths::EpisodeFolder(episode) + L"/" + digit);
}

void SelectInterimProfile()
{
    if (currentRecord())
        return;
    ComposeProfilePaths(0, "player", 0, TSystemSettings::GetCurrentEpisode());
    // Made when a profile is created: it holds the options and the shared save.
    createFolder(ProfilePaths::SharedFolder() + L"/" + ProfilePaths::SlotDigit(0));
    if (profilesQuantity < 1)
        profilesQuantity = 1;
    currentIndex = 0;
    currentProfileName = records[0].name;
}

const char* GetProfileName()
{
    const ProfileRecord* record = currentRecord();
    return record ? record->name.c_str() : "";
}

const wchar_t* GetProfilePath()
{
    const ProfileRecord* record = currentRecord();
    if (!record)
        return L"";
    LOG_MESSAGE(3, "[03 Profiles]: GetProfilePath - profile name = %s; save path = %s", record->name.c_str(),
                platformToUtf8(record->savePath).c_str());
    return record->savePath.c_str();
}

const wchar_t* GetSharedSavePath()
{
    const ProfileRecord* record = currentRecord();
    if (!record)
        return L"";
    sharedSavePath = ProfilePaths::SharedFolder() + L"/" + ProfilePaths::SlotDigit(record->slot) +
                     L"/shared_save.xml";
    return sharedSavePath.c_str();
}

const wchar_t* GetOptionsPath()
{
    const ProfileRecord* record = currentRecord();
    if (!record || record->optionsPath.empty())
        return nullptr;
    optionsPath = record->optionsPath;
    return optionsPath.c_str();
}

}  // namespace TProfilesScreenView
