// The levels bookkeeping: requests by index and by name, the level-changed
// flag, the visits and the five save blobs.

#include <gtest/gtest.h>

#include <string>

#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "level_files.h"
#include "save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// The largest int32_t, which the manager gives for "no level": as the current level after Reset()
// and as the index of an unknown name. It is out of range for a list of any length these tests
// use.
constexpr int32_t kNone = 2147483647;

class LevelsManagerTest : public ::testing::Test {
protected:
    // Reset() comes first so that no level from an earlier test remains, and the sample files are
    // written before startLevels() reads them.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        // The current and requested levels live for the whole process.
        TLevelsManager::Reset();
        TSystemSettings::SetCurrentEpisode(1);
        LevelFiles::writeSample(fs_, LevelFiles::kUsualNames);
        startLevels();
    }
    // The second Reset() leaves no current level behind for other suites that run in the same
    // process.
    void TearDown() override
    {
        TLevelsXmlParser::FreeLocationsXmlFileTexts();
        TLevelsManager::Shutdown();
        TLevelsManager::Reset();
    }
    // Reads the level list and then starts the bookkeeping for it. It is a separate step so that a
    // test can replace the list file and call it again.
    static void startLevels()
    {
        TLevelsXmlParser::Initialize();
        TLevelsManager::Initialize();
    }
    // The count goes to whichever level is current, so it must follow ApplyRequestedLevel();
    // counted earlier, the visit would go to the level being left.
    static void enter(int32_t level)
    {
        TLevelsManager::RequestLevel(level);
        TLevelsManager::ApplyRequestedLevel();
        TLevelsManager::IncrementCurrentLevelVisits();
    }

    SaveFolder folder_;
    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(LevelsManagerTest, RequestsByIndexAndNameAndTheFlagOfAChange)
{
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), kNone);
    EXPECT_EQ(TLevelsManager::GetLevelIndex("cellar"), 1);
    // Names are compared with regard to case: "cellar" is level 1, "Cellar" is no level at all.
    EXPECT_EQ(TLevelsManager::GetLevelIndex("Cellar"), kNone);

    TLevelsManager::RequestLevelByName("cellar");
    EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 1);
    TLevelsManager::RequestLevelByName("attic");
    EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 1) << "an unknown name leaves the request";

    TLevelsManager::ApplyRequestedLevel();
    EXPECT_EQ(TLevelsManager::ShouldChangeLevel(), 1);
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 1);
    EXPECT_STREQ(TLevelsManager::GetCurrentLevelName(), "cellar");
    // The request is still 1 and so is the current level. The first call went from none to 1 and
    // raised the flag; this one goes from 1 to 1 and lowers it.
    TLevelsManager::ApplyRequestedLevel();
    EXPECT_EQ(TLevelsManager::ShouldChangeLevel(), 0) << "only a change raises the flag";

    // Indices outside the list are refused: the level's name and models would
    // be read past the list.
    for (int32_t outside : {2, -1, kNone}) {
        // The message differs by its number only, so the log is emptied for each value. The first
        // value, 2, is the nearest one past a list whose last index is 1.
        log_.clear();
        TLevelsManager::RequestLevel(outside);
        EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 1);
        EXPECT_TRUE(log_.contains("TLevelsManager::RequestLevel: level " + std::to_string(outside) +
                                      " is not in the list of 2 levels; request unchanged",
                                  3));
    }
    // A name asked for outside the list is an empty string and not null, so a caller can compare
    // or print it directly.
    EXPECT_STREQ(TLevelsManager::GetLevelName(5), "");
}

TEST_F(LevelsManagerTest, VisitsCountEachEntryOfTheCurrentLevel)
{
    // Entering 0, 1 and 0 again gives two visits for level 0 and one for level 1. Index 2 is
    // outside the list and reads as 0.
    enter(0);
    enter(1);
    enter(0);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 2);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(1), 1);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(2), 0);
    TLevelsManager::Initialize();
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 0) << "a new start counts from zero";
}

TEST_F(LevelsManagerTest, TheFiveBlobsRoundTripInOrderAndASaveForAnotherListIsRefused)
{
    // Builds a state in which each saved value can be told apart: current level 1, requested level
    // 0, visits 0 and 2. The flag is 0 because the second entry went from level 1 to level 1.
    enter(1);
    enter(1);
    TLevelsManager::RequestLevel(0);
    TLevelsManager::Save();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string saved = SaveFolder::read(folder_.savePath());
    size_t at = 0;
    for (const char* key : {"TLevelsManager_CurrentLevel", "TLevelsManager_RequestedLevel",
                            "TLevelsManager_ShouldChangeLevel", "TLevelsManager_MaxLevelsQuantity",
                            "TLevelsManager_LevelVisitsQuantity"}) {
        // Each search starts where the last key was found, so a key that stands earlier in the
        // file than its predecessor is not found and the test fails.
        at = saved.find(std::string("<") + key + ">", at);
        ASSERT_NE(at, std::string::npos) << key << " missing or out of order";
    }
    // The visits are stored as the bytes of two 32-bit integers in hexadecimal, lowest byte first:
    // 0 is 00000000 and 2 is 02000000.
    EXPECT_NE(saved.find("<TLevelsManager_LevelVisitsQuantity>0000000002000000<"), std::string::npos);

    // Moves everything away from the saved values: level 0 becomes current, the flag rises and
    // level 0 gets a visit. The checks after loading would otherwise pass without any loading.
    enter(0);
    ASSERT_TRUE(TSaveLoadView::Load());
    TLevelsManager::Load();
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 0);
    EXPECT_EQ(TLevelsManager::ShouldChangeLevel(), 0);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 0);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(1), 2);

    // The same save read by a list of one level changes nothing.
    fs_.write("episode01/locations/locationslist.xml",
              "<locations_list><l n=\"hall\" f=\"episode01/locations/hall.xml\"/></locations_list>");
    // The bookkeeping now has one level while the loaded save still speaks of two. The load must
    // be refused as a whole: the current level stays 0 and its single visit stays, with nothing
    // taken from the save.
    startLevels();
    enter(0);
    log_.clear();
    TLevelsManager::Load();
    EXPECT_TRUE(log_.contains("TLevelsManager::Load: the save is for 2 levels, the list has 1; nothing loaded", 3));
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 0);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 1);
}

TEST_F(LevelsManagerTest, ASavedLevelOutsideTheListIsRefused)
{
    // The blobs are written by hand because the manager refuses to request level 7 itself. The
    // saved count of 2 matches the list, so the refusal has to come from the level index and not
    // from the length.
    const int32_t current = 7;
    const int32_t none = kNone;
    const int32_t zero = 0;
    const int32_t levels = 2;
    const int32_t visits[2] = {3, 4};
    TSaveLoadView::SaveBlob("TLevelsManager_CurrentLevel", &current, 4);
    TSaveLoadView::SaveBlob("TLevelsManager_RequestedLevel", &none, 4);
    TSaveLoadView::SaveBlob("TLevelsManager_ShouldChangeLevel", &zero, 4);
    TSaveLoadView::SaveBlob("TLevelsManager_MaxLevelsQuantity", &levels, 4);
    TSaveLoadView::SaveBlob("TLevelsManager_LevelVisitsQuantity", visits, 8);
    ASSERT_TRUE(TSaveLoadView::Save());
    ASSERT_TRUE(TSaveLoadView::Load());
    // Gives the manager a state of its own to keep. If the visits were taken before the levels are
    // checked, level 0 would read 3 instead of 0.
    enter(1);
    TLevelsManager::Load();
    EXPECT_TRUE(log_.contains("TLevelsManager::Load: saved level 7 (requested 2147483647) is not in the list of 2 "
                              "levels; nothing loaded",
                              3));
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 1);
    EXPECT_EQ(TLevelsManager::GetLevelVisits(0), 0);
}

}  // namespace
