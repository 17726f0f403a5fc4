#pragma once
// A user data folder of the test's own ($XDG_DATA_HOME points at it while the
// object lives) with the profile folders made and the profile
// "player" (slot 0) current for episode 1, and helpers to read and write the
// profile's files.  Also sets "use_save" 1 through a settings file and
// forgets the failed writes of an earlier test, as a new start does.  With
// `Profile::None` only the folder and the settings are made: no profile is
// current and no folder below the user data folder exists.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "platform/folders/known_folders.h"

class SaveFolder {
public:
    enum class Profile { Interim, None };

    explicit SaveFolder(Profile profile = Profile::Interim)
    {
        char pattern[] = "/tmp/gloamwick_save_XXXXXX";
        EXPECT_NE(mkdtemp(pattern), nullptr);
        path_ = pattern;
        if (const char* previous = std::getenv("XDG_DATA_HOME"))
            previous_ = previous;
        setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
        useSettings("<game_settings><use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>");
        // The profiles an earlier test of the process made lived in its own folder.
        TProfilesScreenView::Clear();
        PlayerFiles::Reset();
        if (profile == Profile::None)
            return;
        TProfilesScreenView::CreateProfileFolders();
        TProfilesScreenView::CreateProfile("player");
    }
    ~SaveFolder()
    {
        if (previous_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", previous_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    // Settings read as start-up reads them, from the current folder.
    void useSettings(const std::string& text)
    {
        char previous[4096];
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        std::ofstream(path_ + "/general_settings.xml") << text;
        ASSERT_EQ(chdir(path_.c_str()), 0);
        TSystemSettings::Initialize();
        ASSERT_EQ(chdir(previous), 0);
    }

    std::string savePath() const { return path_ + "/data/Gloamwick/Episode01/0/save.xml"; }
    std::string sharedPath() const { return path_ + "/data/Gloamwick Shared/0/shared_save.xml"; }
    std::string optionsPath() const { return path_ + "/data/Gloamwick Shared/0/options.xml"; }
    const std::string& path() const { return path_; }

    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void write(const std::string& file, const std::string& text)
    {
        std::ofstream(file, std::ios::binary) << text;
    }

private:
    std::string path_;
    std::string previous_;
};
