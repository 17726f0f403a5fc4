// The main menu's rebuild of every view system and its play action, over
// recording stand-ins of the systems they call (main_menu_call_doubles.cpp):
// the calls and their order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "main_menu_call_doubles.h"
#include "save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

using Names = std::vector<std::string>;

// ShutdownAllSystems does both halves despite its name. A step may make several calls: the 17
// shut-down steps leave 35 entries and the 15 initialising ones 27.
TEST(MainMenuCalls, TheRebuildShutsSeventeenStepsDownAndInitialisesFifteenInOrder)
{
    LogCapture log;
    // The log is global and may still hold another test's calls, which would break the exact
    // comparison.
    gMenuCalls.clear();
    TMainMenuView::ShutdownAllSystems();
    const Names expected = {
        // 1 .. 17: the shut-downs.
        "TFiveDollarBillController::ResetUsedGlueFlag", "TLevelsManager::Shutdown", "TJournalView::Shutdown",
        "TJournalView::ShutdownSystem", "TGroupsXmlParser::Shutdown", "TLevelsXmlParser::FreeLocationsXmlFileTexts",
        "TLoadingXmlParser::Shutdown", "THiddenObjectsManager::Shutdown", "THiddenObjectsScene::Shutdown",
        "TMiniGamesManager::Shutdown", "TFonts::Shutdown", "TMessageBoxView::ShutdownSystem",
        "TCursorView::ShutdownSystem", "TGameParameters::Free", "TOptionsView::Shutdown", "TMapView::Shutdown",
        "TRatView::Shutdown", "TVideoCutSceneXmlParser::FreeText", "TInteractiveObjectsModel::Free",
        "TInventoryModel::Shutdown", "TLoadingScreenView::Reset", "THudView::ResetHintBottle",
        "TSecretMessageView::Unload", "TSecretMessageView::ResetSkipStep", "TSkeletonHieroglyphView::Unload",
        "TSkeletonHieroglyphView::ResetSkipStep", "TBarkingDogView::ResetSkipStep", "TFiveDollarBillView::Unload",
        "TFiveDollarBillView::ResetSkipStep", "TTrophyRoomView::Clear", "TTrophyCutScenesViewerView::Clear",
        "TSocialCardsView::Clear", "TGroupsXmlParser::ResetGroups", "TTutorialView::ClearShownTutorials",
        "TLuaTimers::Shutdown",
        // 18 .. 32: the initialisations.
        "TLevelsXmlParser::Initialize", "TLevelsManager::Initialize", "TJournalView::InitializeSystem",
        "TJournalView::Initialize", "TSoundPlayerXmlParser::ParsePlaylistList", "TInteractiveObjectsModel::Allocate",
        "TGroupsXmlParser::ClearGroups", "TGroupsXmlParser::Initialize", "TGroupsXmlParser::InitializeGroupsFromXml",
        "TLoadingXmlParser::Initialize", "TFonts::Initialize", "TCursorView::InitializeSystem",
        "TMessageBoxView::InitializeSystem", "THiddenObjectsXmlParser::Initialize", "THiddenObjectsManager::Initialize",
        "TGameParameters::Clear", "TLevelsXmlParser::InitializeLevelModels", "TGroupsXmlParser::HideFlaggedObjects",
        "TMiniGamesManager::Initialize", "TVideoCutSceneXmlParser::Initialize", "TOptionsView::Initialize",
        "TMapView::Initialize", "TRatView::Initialize", "TInventoryModel::Initialize", "TSecretMessageView::Load",
        "TSkeletonHieroglyphView::Load", "TFiveDollarBillView::Load"};
    // Compares the whole list, so a missing, extra or swapped call fails. The timers are shut down
    // here but not initialised again; that happens in the play action.
    EXPECT_EQ(gMenuCalls, expected);
    EXPECT_TRUE(log.contains("Reinit all systems time is: 0 seconds", 3));
}

// Whether the enter re-initialised the view systems (their last shut-down
// step ran) and restarted the menu music.
TEST(MainMenuCalls, ThePreviousStateDecidesOnReinitialisingAndOnTheMusic)
{
    PhysFsSandbox fs;  // empty resources: the cursor and message box find no lists
    SaveFolder folder;
    const struct {
        int32_t previous;
        // Matters for the episodes list alone: leaving it by closing keeps the systems as they
        // are, while leaving it otherwise rebuilds them.
        bool listClosed;
        bool reinitialised;
        bool music;
    } cases[] = {
        {GameState::SplashScreens, false, false, true},  {GameState::Startup, false, true, true},
        {GameState::EpisodesList, false, true, false},   {GameState::EpisodesList, true, false, false},
        {GameState::Credits, false, true, false},        {GameState::TrophyRoom, false, true, false},
        {GameState::MessageBoxSave, false, true, true},
    };
    TCorvelModel& model = TCorvelGame::Instance().GetModel();
    for (const auto& c : cases) {
        // The model is taken through the earlier state and then into the menu, so that the menu
        // finds c.previous as the state before it. Each request needs its switch, or the next
        // request would replace it before it took effect.
        model.RequestState(c.previous, 0);
        model.SwitchToRequestedState();
        model.RequestState(GameState::MainMenu, 0);
        model.SwitchToRequestedState();
        gEpisodesListClosed = c.listClosed;
        // Cleared after the state changes, so the log holds only what entering and leaving the
        // menu calls.
        gMenuCalls.clear();
        TMainMenuView::Initialize(model);
        // Leaves the menu in each round, so that the next case enters it afresh.
        TMainMenuView::Shutdown();
        // Looks for a call anywhere in the log; the order is not checked here.
        const auto has = [](const std::string& call) {
            return std::find(gMenuCalls.begin(), gMenuCalls.end(), call) != gMenuCalls.end();
        };
        EXPECT_EQ(has("TLuaTimers::Shutdown"), c.reinitialised) << c.previous << " " << c.listClosed;
        // The music restarts after the splash screens, the start-up and the save box. From the
        // credits, the trophy room and the episodes list it is left alone, even where the systems
        // are rebuilt.
        EXPECT_EQ(has("TSoundPlayer::PlayMusic /Music/main_menu looping"), c.music) << c.previous;
    }
}

// Runs the play action without entering the menu first. The outcome is read from the call log and
// from the state the model is asked to go to.
class MainMenuPlay : public ::testing::Test {
protected:
    void SetUp() override
    {
        gMenuCalls.clear();
        gSaveFileLoaded = false;
        gSharedFileLoaded = false;
        // Gives each test a known starting request, so a click that asks for no other state can be
        // recognised by MainMenu still standing there.
        TCorvelGame::Instance().GetModel().RequestState(GameState::MainMenu, 0);
    }
    // Reads the request and not the current state, as nothing in these tests carries out the
    // switch.
    static int32_t requested() { return TCorvelGame::Instance().GetModel().GetRequestedState(); }

    SaveFolder folder;  // "player" current for episode 1, "use_save" 1
    LogCapture log;
};

// These loads depend on the shared file. They come before the episode's modules, and they also run
// when the episode turns out to be finished.
const Names kSharedLoads = {"TSaveLoadView::LoadTrophies", "TSaveLoadView::LoadSocialCards",
                            "TSaveLoadView::LoadCutScenes", "TSaveLoadView::LoadTutorials"};

TEST_F(MainMenuPlay, ASavedGameIsTakenUpModuleByModuleInOrderBeforeTheLoadingScreen)
{
    gSaveFileLoaded = true;
    gSharedFileLoaded = true;
    TMainMenuView::OnMainMenuPlayClick();
    // The timers are initialised before any load, so LoadLuaTimers further down fills a fresh
    // table. If the two were swapped, the loaded calls would be at risk of being wiped.
    Names expected = {"sfx SFX/sfx_button_click", "TLuaTimers::Initialize"};
    expected.insert(expected.end(), kSharedLoads.begin(), kSharedLoads.end());
    for (const char* call :
         {"THiddenObjectsManager::LoadFinished", "THiddenObjectsManager::LoadRounds", "TSaveLoadView::LoadFlagSystem",
          "TSaveLoadView::LoadJournal", "TLuaTimers::LoadLuaTimers", "TLevelsManager::Load",
          "TInteractiveObjectsModel::Load", "TInventoryModel::Load", "TSaveLoadView::LoadMap",
          "TSaveLoadView::LoadSecretMessage", "TSaveLoadView::LoadSkeletonHieroglyph", "TSaveLoadView::LoadFiveDollar",
          "TSaveLoadView::LoadBarkingDog", "TSoundPlayer::StopAllMusic", "TSoundPlayer::RestoreLevelSound"})
        expected.push_back(call);
    // No RequestLevel entry appears: with a save, the level comes from TLevelsManager::Load. The
    // menu's music stops and the level's sound is restored only after the last module is loaded.
    EXPECT_EQ(gMenuCalls, expected);
    EXPECT_EQ(requested(), GameState::LoadingScreen);
    for (const char* line : {"MAIN MENU PLAY CLICK", "Loading started...", "Loading finished!"})
        EXPECT_TRUE(log.contains(line, 3)) << line;
}

TEST_F(MainMenuPlay, WithoutASaveTheEpisodeStartsAtItsFirstLevel)
{
    TMainMenuView::OnMainMenuPlayClick();
    // With both flags false no load is called, yet the timers are still initialised, and level 0
    // is requested explicitly.
    EXPECT_EQ(gMenuCalls, (Names{"sfx SFX/sfx_button_click", "TLuaTimers::Initialize", "TLevelsManager::RequestLevel 0"}));
    EXPECT_EQ(requested(), GameState::LoadingScreen);
    // Without saving nothing is read even when files are loaded.
    gMenuCalls.clear();
    // Both files count as loaded now, so only the use_save value of 0 set next can keep the loads
    // away.
    gSaveFileLoaded = gSharedFileLoaded = true;
    folder.useSettings("<game_settings><use_save value=\"0\"/><current_episode value=\"1\"/></game_settings>");
    TMainMenuView::OnMainMenuPlayClick();
    EXPECT_EQ(gMenuCalls, (Names{"sfx SFX/sfx_button_click", "TLuaTimers::Initialize", "TLevelsManager::RequestLevel 0"}));
}

TEST_F(MainMenuPlay, AFinishedEpisodeOffersTheTrophyRoomInsteadOfStarting)
{
    gSharedFileLoaded = true;
    // Set directly in the profiles screen's state; the recorded loads read nothing and so cannot
    // change it.
    TProfilesScreenView::SetEpisode1Done();
    TMainMenuView::OnMainMenuPlayClick();
    // There is no TLuaTimers::Initialize entry in this list: a finished episode is answered by the
    // box before anything of a new game is set up.
    Names expected = {"sfx SFX/sfx_button_click"};
    expected.insert(expected.end(), kSharedLoads.begin(), kSharedLoads.end());
    expected.push_back("TMessageBoxView::Show menu_trophy_room");
    EXPECT_EQ(gMenuCalls, expected);
    // Only the box was asked for; going to the trophy room is left to the player's answer.
    EXPECT_EQ(requested(), GameState::MainMenu);
}

}  // namespace
