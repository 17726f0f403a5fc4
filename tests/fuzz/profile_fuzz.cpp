// The player's files as the game reads them at start and when play starts:
// the input is the profiles list, the options file, the save file and the
// shared save file of the profile "player" at once (each reader takes the
// root it knows).  The list selects its profile; the options are read and
// applied; the two saves are handed to every module, as the load sequence
// does with "use_save" on.  The user data folder is a temporary one.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "fuzz_support.h"

namespace {

std::string utf8(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out += char(*text);
    return out;
}

// A user data folder of its own, "use_save" on, the profile "player" current.
struct Profile {
    Profile()
    {
        char pattern[] = "/tmp/profile_fuzz_XXXXXX";
        if (const char* made = mkdtemp(pattern))
            folder = made;
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
        std::ofstream(folder + "/general_settings.xml")
            << "<game_settings><use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>";
        char previous[4096];
        if (getcwd(previous, sizeof previous) && chdir(folder.c_str()) == 0) {
            TSystemSettings::Initialize();
            if (chdir(previous) != 0)
                std::abort();
        }
        TProfilesScreenView::CreateProfileFolders();
        TProfilesScreenView::CreateProfile("player");
        TProfilesScreenView::ComposeProfilePaths(0, "player", 0, 1);
        std::error_code ignored;
        std::filesystem::create_directories(folder + "/data/Gloamwick Shared/0", ignored);
        files = {utf8(ProfilePaths::ListFile().c_str()), utf8(TProfilesScreenView::GetOptionsPath()),
                 utf8(TProfilesScreenView::GetProfilePath()), utf8(TProfilesScreenView::GetSharedSavePath())};
    }
    ~Profile()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    std::string folder;
    std::vector<std::string> files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Options are applied to the render system, as in the game.
    FuzzSupport::instance(true);
    static Profile profile;
    for (const std::string& file : profile.files) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TProfilesListXmlParser::LoadProfilesList();
    TProfilesScreenView::ComposeProfilePaths(0, "player", 0, 1);

    if (TSaveLoadView::LoadOptionsFile())
        TSaveLoadView::ApplyLoadedOptions();
    TSaveLoadView::Load();
    TSaveLoadView::LoadSharedFile();
    LoadGameProgress();
    return 0;
}
