// The profile's file paths and folders, and the interim profile.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "platform/win32/win32.h"
#include "save_folder.h"
#include "test_support/log_capture.h"

namespace {

// Checks how a profile's slot and episode become file paths, which folders are made on the way,
// and that a path which is not UTF-8 survives the conversion to wide text and back. The current
// profile is shared by the whole process: SaveFolder, ComposeProfilePaths(), CreateProfile() or
// Clear() sets it, and the getters answer for whatever was set last. folderMode() gives 0 for a
// missing folder, so one comparison covers both existence and permissions.
unsigned folderMode(const std::string& path)
{
    struct stat st {};
    // Something other than a folder at the path counts as missing too.
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
    // The mask keeps the set-id and sticky bits along with the permissions, so a comparison with
    // 0700 also requires those to be clear.
    return st.st_mode & 07777;
}

TEST(ProfilePaths, TheInterimProfileOfEpisodeOneLivesInSlotZero)
{
    // The default SaveFolder brings the interim profile with it; no call in this test creates one.
    SaveFolder folder;
    const std::string data = folder.path() + "/data";
    EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "player");
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data + "/Gloamwick/Episode01/0/save.xml");
    // The path is null when there is no profile, so the test stops here before converting it.
    ASSERT_NE(TProfilesScreenView::GetOptionsPath(), nullptr);
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetOptionsPath()), data + "/Gloamwick Shared/0/options.xml");
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetSharedSavePath()),
              data + "/Gloamwick Shared/0/shared_save.xml");
    // The empty entry is the data folder itself: every level down to the slot must be open to its
    // owner only.
    for (const char* sub : {"", "/Gloamwick", "/Gloamwick/Episode01", "/Gloamwick/Episode01/0", "/Gloamwick Shared",
                            "/Gloamwick Shared/0"})
        EXPECT_EQ(folderMode(data + sub), 0700u) << sub;

    // The interim profile is created as any profile is: it is listed.
    EXPECT_TRUE(TProfilesListXmlParser::ProfilesListExists());
    // The answer depends on the file on disk, not on the profile that is still current in memory.
    std::remove((data + "/Gloamwick Shared/profiles_list.xml").c_str());
    EXPECT_FALSE(TProfilesListXmlParser::ProfilesListExists());
}

TEST(ProfilePaths, ComposingFollowsTheSlotAndEpisodeAndSelectingKeepsTheCurrentProfile)
{
    SaveFolder folder;
    const std::string data = folder.path() + "/data";
    // Slot 3 with episode 1, so slot and episode cannot be mixed up unnoticed in the paths below.
    TProfilesScreenView::ComposeProfilePaths(0, "ann", 3, 1);
    EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "ann");
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetSharedSavePath()),
              data + "/Gloamwick Shared/3/shared_save.xml");
    EXPECT_EQ(folderMode(data + "/Gloamwick/Episode01/3"), 0700u);
    // The episode's folder is made by whoever switches episodes, not here.
    TProfilesScreenView::ComposeProfilePaths(0, "ann", 3, 2);
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data + "/Gloamwick/Episode02/3/save.xml");
    EXPECT_EQ(folderMode(data + "/Gloamwick/Episode02"), 0u);
    // Out of range: no slot digit, no episode folder name.
    TProfilesScreenView::ComposeProfilePaths(0, "bob", 7, 9);
    // Slot 7 and episode 9 each leave their part of the path empty, which is why three slashes
    // stand in a row.
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data + "/Gloamwick///save.xml");
}

TEST(ProfilePaths, SystemPathsKeepTheirBytesThroughWideTexts)
{
    // Well-formed UTF-8 is mixed with cut-off sequences and other bytes that are not UTF-8. Each
    // must come back byte for byte, because a changed path would name another file.
    for (const std::string path : std::initializer_list<std::string>{"/home/caf\xE9/x", "/a/\xC3\xA9", "\xC3", "\xE2\x82", "\xF0\x9F\x98\x80x",
                                    "\xED\xA0\x80", "\xC0\xAF", "\xFF\xFE", std::string("a\xDC\x80", 3)})
        EXPECT_EQ(ProfilePaths::SystemPath(ProfilePaths::WidePath(path)), path) << path;
    // Guards against a mapping that is lossless but widens byte by byte: valid UTF-8 must become
    // the real characters.
    EXPECT_EQ(ProfilePaths::WidePath("/a/\xC3\xA9\xF0\x9F\x98\x80"), L"/a/\u00E9\U0001F600");
    EXPECT_EQ(ProfilePaths::SystemPath(L"/\u00E9"), "/\xC3\xA9");
}

// A Latin-1 folder name: the files go where the system said, and load back.
TEST(ProfilePaths, AUserDataFolderThatIsNotUtf8SavesAndLoads)
{
    // Without a profile no path has been composed for this folder yet, so the data folder can
    // still be moved.
    SaveFolder folder(SaveFolder::Profile::None);
    const std::string data = folder.path() + "/caf\xE9";
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    TProfilesScreenView::CreateProfileFolders();
    TProfilesScreenView::CreateProfile("ann");
    TSaveLoadView::SaveParameter("door", "open");
    TSaveLoadView::SaveTrophy("key");
    ASSERT_TRUE(TSaveLoadView::Save());
    // The files are first read directly under the raw byte path, which shows where they went;
    // loading alone would also succeed if saving and loading shared the same wrong path.
    EXPECT_NE(SaveFolder::read(data + "/Gloamwick/Episode01/0/save.xml").find("door"), std::string::npos);
    EXPECT_NE(SaveFolder::read(data + "/Gloamwick Shared/0/shared_save.xml").find("key"), std::string::npos);
    EXPECT_NE(SaveFolder::read(data + "/Gloamwick Shared/profiles_list.xml").find("ann"), std::string::npos);
    EXPECT_TRUE(TSaveLoadView::Load());
    EXPECT_TRUE(TSaveLoadView::LoadSharedFile());
}

TEST(ProfilePaths, WithoutAProfileNothingIsWritten)
{
    LogCapture log;
    // Removes any profile that an earlier test in the same process left current.
    TProfilesScreenView::Clear();
    EXPECT_STREQ(TProfilesScreenView::GetProfileName(), "");
    // Null and not an empty text, unlike the name: callers must check it before use.
    EXPECT_EQ(TProfilesScreenView::GetOptionsPath(), nullptr);
    TSaveLoadView::SaveOption("music_volume", 1.0f);
    EXPECT_FALSE(TSaveLoadView::SaveOptionsFile());
    EXPECT_FALSE(TSaveLoadView::Save());
    EXPECT_TRUE(log.contains("Couldn't create file for write!", 2));
}

}  // namespace
