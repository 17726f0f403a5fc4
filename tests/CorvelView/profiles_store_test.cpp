// The profile store: the list file, creation, selection, deletion and
// finished episodes, on a user data folder of the test's own.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "platform/folders/known_folders.h"
#include "platform/win32/win32.h"
#include "save_folder.h"
#include "test_support/log_capture.h"

namespace {

using TProfilesScreenView::GetProfileName;

// Runs the profile store on a real folder and compares what lands on disk with text built here.
// profileLine() and listText() spell the list as the store writes it, so they serve both as input
// for a read and as the expected result of a write. startUp() plays the start of the game: the
// folders, then the list or a new profile. Records, current index and current episode are shared
// by the process, so every load, creation or deletion in a test acts on what the calls before it
// left.
bool exists(const std::string& path)
{
    struct stat st {};
    // lstat does not follow links, so a link counts as present in its own right; the deletion test
    // needs this to see that the link is still there.
    return lstat(path.c_str(), &st) == 0;
}

// The text in done needs at least four characters, one flag per episode in order: "1000" marks
// episode 1 as done. Slot and episode are written unchecked, so tests can also build records that
// must be refused.
std::string profileLine(const std::string& name, int slot, int episode, const char* done = "0000")
{
    std::string line = "    <profile name=\"" + name + "\" slot_number=\"" + std::to_string(slot) +
                       "\" last_episode=\"" + std::to_string(episode) + "\"";
    for (int i = 0; i < 4; ++i)
        line += " is_episode" + std::to_string(i + 1) + "_done=\"" + done[i] + "\"";
    return line + " />\n";
}

// The name in last need not belong to a listed profile. Indentation, the space before the closing
// slash and the final newline all count, since whole files are compared.
std::string listText(const std::string& profiles, const std::string& last)
{
    return "<profiles_list>\n" + profiles + "    <last_profile name=\"" + last + "\" />\n</profiles_list>\n";
}

class ProfilesStore : public ::testing::Test {
protected:
    std::string data() const { return folder.path() + "/data"; }
    std::string listFile() const { return data() + "/Gloamwick Shared/profiles_list.xml"; }
    std::string list() const { return SaveFolder::read(listFile()); }
    void writeList(const std::string& text) const
    {
        // A test may write its list before startUp() has made the folders.
        platformCreateFolders(data() + "/Gloamwick Shared");
        SaveFolder::write(listFile(), text);
    }
    // Start-up: the folders, the list when there is one; without one the
    // player makes "player" in the create dialog.
    void startUp() const
    {
        TProfilesScreenView::CreateProfileFolders();
        if (TProfilesListXmlParser::ProfilesListExists()) {
            TProfilesListXmlParser::LoadProfilesList();
            return;
        }
        // Nothing may be left over from an earlier test at this point, or the new profile would
        // not be the first.
        EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 0);
        EXPECT_STREQ(GetProfileName(), "");
        TProfilesScreenView::CreateProfile("player");
    }

    // Begins without a profile, so each test decides whether a list exists at start-up.
    SaveFolder folder{SaveFolder::Profile::None};
};

// What a first start writes: slot 0, episode 1 and no episode done.
const std::string kPlayerList = listText(profileLine("player", 0, 1), "player");

TEST_F(ProfilesStore, AFirstStartListsPlayerWithItsFolders)
{
    startUp();
    EXPECT_EQ(list(), kPlayerList);
    EXPECT_STREQ(GetProfileName(), "player");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
    for (const char* sub : {"/Gloamwick Shared/0", "/Gloamwick/Episode01/0"})
        EXPECT_TRUE(exists(data() + sub)) << sub;
}

TEST_F(ProfilesStore, TheNextStartSelectsTheListedProfile)
{
    // The slot 3 of ann differs from her position 0 in the list, so a path built from the position
    // would show up below.
    writeList(listText(profileLine("ann", 3, 2, "1000") + profileLine("player", 0, 1), "ann"));
    startUp();
    EXPECT_STREQ(GetProfileName(), "ann");
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 2);
    EXPECT_EQ(TProfilesScreenView::IsEpisode1Done(), 1);
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data() + "/Gloamwick/Episode02/3/save.xml");
    // Selecting the listed profile also makes its slot folder, so a later save has somewhere to
    // go.
    EXPECT_TRUE(exists(data() + "/Gloamwick/Episode02/3"));
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 2);

    writeList(kPlayerList);
    startUp();
    EXPECT_STREQ(GetProfileName(), "player");
    EXPECT_EQ(list(), kPlayerList);  // read, not written again
}

TEST_F(ProfilesStore, AnUnknownOrEmptyLastProfileKeepsTheCurrentOneOrTakesTheFirst)
{
    writeList(listText(profileLine("ann", 0, 1) + profileLine("bob", 1, 2), ""));
    // No profile is current yet and the list names none, so the first record is taken.
    EXPECT_TRUE(TProfilesListXmlParser::LoadProfilesList());
    EXPECT_STREQ(GetProfileName(), "ann");
    EXPECT_STREQ(TProfilesScreenView::GetCurrentProfileName(), "ann");
    // Dropping the index makes the unknown name "zoe" meet no current profile, which again gives
    // the first record.
    TProfilesScreenView::SetCurrentIndex(-1);
    writeList(listText(profileLine("ann", 0, 1) + profileLine("bob", 1, 2), "zoe"));
    EXPECT_TRUE(TProfilesListXmlParser::LoadProfilesList());
    EXPECT_STREQ(GetProfileName(), "ann");
    writeList(listText(profileLine("ann", 0, 1) + profileLine("bob", 1, 1), "bob"));
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_STREQ(GetProfileName(), "bob");
    // The same unknown name, but bob is now current from the load before, so he stays although ann
    // comes first.
    writeList(listText(profileLine("ann", 0, 1) + profileLine("bob", 1, 1), "zoe"));
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_STREQ(GetProfileName(), "bob");
}

TEST_F(ProfilesStore, RecordsThatCannotBeTakenInAreSkipped)
{
    LogCapture log;
    // Slot 0 is already used by "a"; slots 7 and -1 and episodes 0 and 5 are out of range. After
    // a, b, c, d and e all five records are full and slot 4 is in use, so "sixth" has no place
    // either.
    writeList(listText(profileLine("a", 0, 1) + profileLine("taken", 0, 2) + profileLine("far", 7, 1) +
                           profileLine("minus", -1, 1) + profileLine("early", 1, 0) + profileLine("late", 1, 5) +
                           profileLine("b", 1, 4) + profileLine("c", 2, 1) + profileLine("d", 3, 1) +
                           profileLine("e", 4, 1) + profileLine("sixth", 4, 1),
                       "sixth"));
    // CreateProfileFolders() is left out on purpose of the last check: the Gloamwick folder must
    // still be absent at the end.
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 5);
    // The last profile named in the list was skipped, so the choice falls back to the first
    // record.
    EXPECT_STREQ(GetProfileName(), "a");
    for (const char* name : {"taken", "far", "minus", "early", "late", "sixth"})
        EXPECT_TRUE(log.contains("profile \"" + std::string(name) + "\" skipped", 3)) << name;
    // Episode 4 is the highest one accepted, and b holds slot 1.
    TProfilesScreenView::SelectProfileByName("b");
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data() + "/Gloamwick/Episode04/1/save.xml");
    EXPECT_FALSE(exists(data() + "/Gloamwick/"));  // no slot digit, no episode name: nothing outside the slots
}

TEST_F(ProfilesStore, AFailedReadLeavesTheRecordsAsTheyWere)
{
    const std::string good = listText(profileLine("ann", 0, 1) + profileLine("bob", 1, 1), "bob");
    writeList(good);
    TProfilesListXmlParser::LoadProfilesList();
    // An empty file, cut-off XML, a wrong root, and a list whose first record is complete while
    // the second has a slot that is no number. In the last case cat has been read when the error
    // comes, so keeping two records shows that a partly read list replaces nothing.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "file size is zero"},
        {"<profiles_list><profile", "could not parse file"},
        {"<other/>", "caught"},
        {"<profiles_list><profile name=\"cat\" slot_number=\"2\" last_episode=\"1\" is_episode1_done=\"0\""
         " is_episode2_done=\"0\" is_episode3_done=\"0\" is_episode4_done=\"0\"/>"
         "<profile name=\"dan\" slot_number=\"x\"/><last_profile name=\"cat\"/></profiles_list>",
         "caught"},
    };
    for (const auto& c : cases) {
        LogCapture log;
        writeList(c.text);
        TProfilesListXmlParser::LoadProfilesList();
        EXPECT_TRUE(log.contains(c.message, 3)) << c.text;
        EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 2) << c.text;
        EXPECT_STREQ(GetProfileName(), "bob") << c.text;
    }
    // Saving writes the records from memory, so equal text proves that slots, episodes and the
    // last profile survived as well, not just the count.
    TProfilesScreenView::SaveProfilesList();
    EXPECT_EQ(list(), good);
    // A file that is gone fails at opening and has its own message.
    unlink(listFile().c_str());
    LogCapture log;
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_TRUE(log.contains("could not open file: " + listFile(), 3));
}

TEST_F(ProfilesStore, DeletingMovesTheIndexOnlyFromTheLastRecordAndFreesTheSlot)
{
    startUp();  // "player", slot 0
    // Each new profile goes to the end and becomes current: player, ann and bob hold slots 0, 1
    // and 2.
    TProfilesScreenView::CreateProfile("ann");
    TProfilesScreenView::CreateProfile("bob");
    EXPECT_STREQ(GetProfileName(), "bob");
    TProfilesScreenView::OnClickApplyDelete();  // the last record: the index moves down
    EXPECT_STREQ(GetProfileName(), "ann");
    // Slots 0 and 1 are in use, so bob gets slot 2 again.
    TProfilesScreenView::CreateProfile("bob");
    TProfilesScreenView::SelectProfileByName("player");
    TProfilesScreenView::OnClickApplyDelete();  // a middle one: the index stays, on the next profile
    EXPECT_STREQ(GetProfileName(), "ann");
    // ann is at index 0 and bob moves up into her place.
    TProfilesScreenView::OnClickApplyDelete();
    EXPECT_STREQ(GetProfileName(), "bob");
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 1);
    // Slots 0 and 1 are free again: the next profile takes 0.
    TProfilesScreenView::CreateProfile("cat");
    // bob keeps slot 2 although he is now the first record: slots are not renumbered, since the
    // save folders are named after them.
    EXPECT_EQ(list(), listText(profileLine("bob", 2, 1) + profileLine("cat", 0, 1), "cat"));
}

TEST_F(ProfilesStore, DeletingRemovesTheProfilesFilesAndFoldersButFollowsNoLink)
{
    startUp();
    TProfilesScreenView::CreateProfile("ann");  // slot 1
    // Stands for data that is not the store's and can be reached only through the link made below.
    const std::string outside = folder.path() + "/outside";
    platformCreateFolders(outside);
    SaveFolder::write(outside + "/save.xml", "keep");
    // All four episodes get a slot folder although ann has only begun the first, because deletion
    // must clear every episode.
    for (int episode = 1; episode <= 4; ++episode) {
        const std::string episodeFolder = data() + "/Gloamwick/Episode0" + std::to_string(episode);
        platformCreateFolders(episodeFolder);
        if (episode == 3) {
            // In episode 3 the slot folder is a link, so deleting save.xml by its plain path would
            // remove the file outside.
            ASSERT_EQ(symlink(outside.c_str(), (episodeFolder + "/1").c_str()), 0);
            continue;
        }
        platformCreateFolders(episodeFolder + "/1");
        SaveFolder::write(episodeFolder + "/1/save.xml", "save");
    }
    SaveFolder::write(data() + "/Gloamwick Shared/1/options.xml", "options");
    SaveFolder::write(data() + "/Gloamwick Shared/1/shared_save.xml", "shared");
    {
        LogCapture log;
        TProfilesScreenView::OnClickApplyDelete();
        EXPECT_TRUE(log.contains("ERROR: save file deleting error! Path = \"" + data() +
                                     "/Gloamwick/Episode03/1/save.xml\"",
                                 3));
        // The link is not accepted as a folder, hence ENOTDIR and not a successful removal.
        EXPECT_TRUE(log.contains("ERROR: save file deleting error! Error Number = \"" + std::to_string(ENOTDIR) + "\"", 3));
        // The options file was really there, so only the link may cause a message.
        EXPECT_FALSE(log.contains("options file deleting error"));
    }
    EXPECT_EQ(SaveFolder::read(outside + "/save.xml"), "keep");
    // The link itself is left in place too.
    EXPECT_TRUE(exists(data() + "/Gloamwick/Episode03/1"));
    for (const char* sub : {"/Gloamwick/Episode01/1", "/Gloamwick/Episode02/1", "/Gloamwick/Episode04/1",
                            "/Gloamwick Shared/1"})
        EXPECT_FALSE(exists(data() + sub)) << sub;
    EXPECT_TRUE(exists(data() + "/Gloamwick Shared/0"));
    // ann was the last record, so the index moved down to player.
    EXPECT_STREQ(GetProfileName(), "player");

    // Files that are not there: each failure is logged with its error number.
    LogCapture log;
    // player never saved anything: the slot has folders but no files, so each of the three
    // removals fails with ENOENT.
    TProfilesScreenView::OnClickApplyDelete();
    const std::string noEntry = "Error Number = \"" + std::to_string(ENOENT) + "\"";
    for (const char* what : {"save file", "options file", "shared file"})
        EXPECT_TRUE(log.contains(std::string("ERROR: ") + what + " deleting error! " + noEntry, 3)) << what;
    EXPECT_TRUE(log.contains("ERROR: options file deleting error! Path = \"" + data() +
                             "/Gloamwick Shared/0/options.xml\""));
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 0);
    // Without records the root is written closed and without a last_profile element.
    EXPECT_EQ(list(), "<profiles_list />\n");
}

TEST_F(ProfilesStore, WithoutSavingNothingIsWrittenButTheFoldersAreMade)
{
    // The settings must be in place before startUp(), which already creates a profile and would
    // otherwise write the list.
    folder.useSettings("<game_settings><use_save value=\"0\"/><current_episode value=\"2\"/></game_settings>");
    startUp();
    TProfilesScreenView::CreateProfile("ann");
    TProfilesScreenView::SaveProfilesList();
    // Neither the two creations nor the explicit save may write the list.
    EXPECT_FALSE(exists(listFile()));
    // Episode02 comes from the current_episode setting, while ann as a new profile gets her slot
    // folder under Episode01.
    for (const char* sub : {"/Gloamwick Shared/0", "/Gloamwick Shared/1", "/Gloamwick/Episode02",
                            "/Gloamwick/Episode01/1"})
        EXPECT_TRUE(exists(data() + sub)) << sub;
}

TEST_F(ProfilesStore, AFinishedEpisodeIsRecordedAndTheNextOneBegins)
{
    writeList(listText(profileLine("ann", 2, 2), "ann"));
    startUp();
    // Without the game_is_over parameter the call changes neither the episode nor the done flag.
    TProfilesScreenView::RecordFinishedEpisode();  // the game is not over
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 2);
    EXPECT_EQ(TProfilesScreenView::IsEpisode2Done(), 0);

    TGameParameters::SetParameter("game_is_over", "yes");
    // One call marks episode 2 as done, moves on to 3, makes that episode's folder and saves the
    // list.
    TProfilesScreenView::RecordFinishedEpisode();
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 3);
    EXPECT_EQ(TProfilesScreenView::IsEpisode2Done(), 1);
    EXPECT_TRUE(exists(data() + "/Gloamwick/Episode03"));
    EXPECT_EQ(list(), listText(profileLine("ann", 2, 3, "0100"), "ann"));
    // The save path follows the new episode once the list is read again.
    TProfilesListXmlParser::LoadProfilesList();
    EXPECT_EQ(platformToUtf8(TProfilesScreenView::GetProfilePath()), data() + "/Gloamwick/Episode03/2/save.xml");

    // Episode 4 is the last, so finishing it sets its flag but begins no further episode.
    TSystemSettings::SetCurrentEpisode(4);
    TProfilesScreenView::RecordFinishedEpisode();
    EXPECT_EQ(TSystemSettings::GetCurrentEpisode(), 4);
    // SetCurrentEpisode() changed the setting and not the record, so last_episode is still 3 while
    // the flags go from 0100 to 0101.
    EXPECT_EQ(list(), listText(profileLine("ann", 2, 3, "0101"), "ann"));
}

// A list that gives no profile is kept beside the new one and the player
// makes a profile, which takes a slot without an earlier profile's saves.
class UnusableList : public ProfilesStore, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnusableList, IsKeptAsideAndTheNewProfileTakesAnUnusedSlot)
{
    writeList(GetParam());
    // A save from an earlier profile that no usable list mentions. It lies in episode 2, so
    // looking only at episode 1 would take slot 0 for unused.
    platformCreateFolders(data() + "/Gloamwick/Episode02/0");
    SaveFolder::write(data() + "/Gloamwick/Episode02/0/save.xml", "slot 0's save");
    // A false result comes with the list moved to the .damaged name, contents unchanged, so the
    // next save cannot overwrite it.
    EXPECT_FALSE(TProfilesListXmlParser::ReadProfilesList());
    EXPECT_FALSE(exists(listFile()));
    EXPECT_EQ(SaveFolder::read(listFile() + ".damaged"), GetParam());
    EXPECT_STREQ(GetProfileName(), "");

    TProfilesScreenView::CreateProfile("ann");
    // Slot 0 is passed over because of the old save, so ann gets slot 1.
    EXPECT_EQ(list(), listText(profileLine("ann", 1, 1), "ann"));
    EXPECT_TRUE(TProfilesListXmlParser::ReadProfilesList());
    EXPECT_STREQ(GetProfileName(), "ann");
    // Neither creating nor selecting ann touched the old save.
    EXPECT_EQ(SaveFolder::read(data() + "/Gloamwick/Episode02/0/save.xml"), "slot 0's save");
}

// Three ways to give no profile: text that is not XML, a well-formed list without profiles, and a
// file of no bytes.
INSTANTIATE_TEST_SUITE_P(ProfilesStore, UnusableList,
                         ::testing::Values("\x01garbage<", "<profiles_list><last_profile name=\"\"/></profiles_list>",
                                           ""));

TEST_F(ProfilesStore, WithoutACurrentProfileTheListNamesNone)
{
    writeList(listText(profileLine("ann", 0, 1), "ann"));
    startUp();
    // Index -1 means that no profile is current.
    TProfilesScreenView::SetCurrentIndex(-1);
    TProfilesScreenView::SaveProfilesList();
    // The last_profile element is left out altogether, not written with an empty name.
    EXPECT_EQ(list(), "<profiles_list>\n" + profileLine("ann", 0, 1) + "</profiles_list>\n");
    TProfilesScreenView::SelectProfileByName("");
    EXPECT_EQ(TProfilesScreenView::GetCurrentIndex(), -1) << "an empty name selects no free record";
    // A list without that element still loads, and the first record is selected.
    EXPECT_TRUE(TProfilesListXmlParser::LoadProfilesList());
    EXPECT_STREQ(GetProfileName(), "ann");
}

TEST_F(ProfilesStore, TheStartRemovesOnlyWhatAnUnfinishedWriteLeft)
{
    startUp();
    const std::string shared = data() + "/Gloamwick Shared";
    const std::string episode = data() + "/Gloamwick/Episode03/4";
    // Neither this slot nor shared slot 2 belongs to a listed profile, so the clean-up has to look
    // beyond the current one.
    platformCreateFolders(episode);
    platformCreateFolders(shared + "/2");
    // A leftover is a known file name, a dot and exactly six letters or digits.
    const std::string left[] = {shared + "/profiles_list.xml.Ab12Cd", shared + "/2/options.xml.x0X0x0",
                                shared + "/2/shared_save.xml.zzzzzz", episode + "/save.xml.123456"};
    // Each name misses that pattern in one way: seven characters, five, seven again, an unknown
    // file name, and a hyphen among the six. The word "damaged" has seven letters, so a list set
    // aside earlier is kept.
    const std::string kept[] = {shared + "/profiles_list.xml.damaged", episode + "/save.xml.12345",
                                episode + "/save.xml.1234567", episode + "/other.xml.123456",
                                episode + "/save.xml.12-456"};
    for (const std::string& file : left)
        SaveFolder::write(file, "part");
    for (const std::string& file : kept)
        SaveFolder::write(file, "keep");
    TProfilesScreenView::RemoveUnfinishedFiles();
    for (const std::string& file : left)
        EXPECT_FALSE(exists(file)) << file;
    for (const std::string& file : kept)
        EXPECT_TRUE(exists(file)) << file;
    EXPECT_TRUE(exists(listFile()));
}

TEST_F(ProfilesStore, NoSixthProfileIsCreated)
{
    startUp();
    // player and these four fill all five records.
    for (const char* name : {"a", "b", "c", "d"})
        TProfilesScreenView::CreateProfile(name);
    LogCapture log;
    TProfilesScreenView::CreateProfile("f");
    EXPECT_TRUE(log.contains("no free record for the profile \"f\"", 3));
    EXPECT_EQ(TProfilesScreenView::GetProfilesQuantity(), 5);
    // The refused creation leaves the current profile as it was.
    EXPECT_STREQ(GetProfileName(), "d");
}

}  // namespace
