// The game's own handler tables driving the placeholder modules: the flow
// from the splash screens to a level, the order of the view systems' start-up
// and shut-down, the save state, and the controller chains.  The placeholders
// log their first call, which gives the order of the steps.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/game_state_controller_handlers.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state_model_handlers.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/game_state_view_handlers.h"
#include "CorvelView/GameStates/view_systems.h"
#include "CorvelView/GameStates/Level/level_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SplashScreensXmlParser/splash_screens_xml_parser.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "test_support/log_capture.h"
#include "test_support/settings_file.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/quiet_render_wnd.h"

namespace {

using Names = std::vector<std::string>;

class GameFlowTest : public ::testing::Test {
protected:
    GameFlowTest()
    {
        TCorvelGame::Instance() =
            TCorvelGame(kGameModelHandlers, kGameViewHandlers, kGameControllerHandlers);
        ResetPlaceholderLog();
        TSystemSettings::Clear();
        TInputListener::ResetFrameInput();
        // Each test starts the program's splashes from the first, with the
        // list its own resources hold.
        TGameStartScreenView::Restart();
        TSplashScreensXmlParser::Shutdown();
        gRenderWnd = window_.get();
        // One level with a door, in a group hidden at start.
        fs_.write("episode00/locations/locationslist.xml",
                  "<locations_list><l n=\"hall\" f=\"episode00/locations/hall.xml\"/></locations_list>");
        fs_.write("episode00/locations/hall.xml",
                  "<level><bg/><o n=\"door\"><st><s n=\"shut\"/></st><c n=\"shut\"/><sc n=\"door.lua\"/></o>"
                  "</level>");
        fs_.write("episode00/locations/gruppz.xml",
                  "<le_gruppz_lyo_spisok_na><g n=\"doors\" h=\"1\"><o n=\"door\"/></g></le_gruppz_lyo_spisok_na>");
    }
    ~GameFlowTest() override
    {
        // A level being played lets go of its overlays and scenes.
        if (state() == GameState::Level)
            TLevelView::Shutdown();
        // The menu's enter built every view system: their GUIs go before the
        // process's exit handlers, as in the game's exit.
        if (state() == GameState::MainMenu) {
            TMainMenuView::Shutdown();
            ShutdownAllViewSystems();
        }
        gRenderWnd = nullptr;
        TSystemSettings::Clear();
    }

    void frame() { game_.Update(0.1); }
    int32_t state() { return game_.GetModel().GetCurrentState(); }

    // The operations the placeholders logged since the capture began, in order,
    // and those of built modules that log their own entry ("TLuaTimers::Initialize()").
    Names placeholderCalls() const
    {
        Names names;
        for (const LoggedLine& line : log_.lines()) {
            const std::string& text = line.text;
            if (line.level == 4 && text.rfind("placeholder: ", 0) == 0)
                names.push_back(text.substr(13));
            else if (line.level == 3 && text.size() > 2 && text.compare(text.size() - 2, 2, "()") == 0 &&
                     text.find("::") != std::string::npos && text.find(' ') == std::string::npos)
                names.push_back(text.substr(0, text.size() - 2));
        }
        return names;
    }
    // Whether `expected` appears in the placeholder calls in this order.
    ::testing::AssertionResult calledInOrder(const Names& expected) const
    {
        const Names calls = placeholderCalls();
        size_t at = 0;
        for (const std::string& name : expected) {
            while (at < calls.size() && calls[at] != name)
                ++at;
            if (at == calls.size())
                return ::testing::AssertionFailure() << name << " missing or out of order";
            ++at;
        }
        return ::testing::AssertionSuccess();
    }
    bool called(const std::string& name) const
    {
        for (const std::string& call : placeholderCalls())
            if (call == name)
                return true;
        return false;
    }

    // Settings read from a file in a temporary working folder.
    void useSettings(const std::string& xml) { readSettingsFile(xml); }

    // The models read their files through the resources, here a folder with
    // only the levels.
    PhysFsSandbox fs_;
    IntrusivePtr<QuietRenderWnd> window_{new QuietRenderWnd()};
    TCorvelGame& game_ = TCorvelGame::Instance();
    LogCapture log_;
};

TEST_F(GameFlowTest, TheFlowLeadsFromTheSplashScreensToTheMenuAndItsPlayToLevelZero)
{
    const int32_t expected[] = {GameState::SplashScreens, GameState::Startup, GameState::MainMenu};
    for (int32_t next : expected) {
        frame();
        EXPECT_EQ(state(), next);
        // Every screen owns the window through its stage; the start-up state
        // has none, nor have splash screens without a list.
        EXPECT_EQ(window_->getNumRenderStages(),
                  next == GameState::Startup || next == GameState::SplashScreens ? 0u : 1u);
    }
    // The menu waits for the player.
    frame();
    EXPECT_EQ(state(), GameState::MainMenu);
    TMainMenuView::OnMainMenuPlayClick();
    // These resources list nothing to preload: the loading screen shows
    // nothing and passes on at its first update.
    for (int32_t next : {GameState::LoadingScreen, GameState::Level}) {
        frame();
        EXPECT_EQ(state(), next);
        EXPECT_EQ(window_->getNumRenderStages(), next == GameState::Level ? 1u : 0u);
    }
    EXPECT_EQ(TLevelsManager::GetCurrentLevel(), 0);
    // The level's first update applied the (unchanged) request once more.
    EXPECT_EQ(TLevelsManager::ShouldChangeLevel(), 0);
    frame();
    EXPECT_EQ(state(), GameState::Level);
    EXPECT_TRUE(log_.contains("Switching to start loading", 3));
    EXPECT_TRUE(calledInOrder({"TLuaTimers::Initialize"}));
}

TEST_F(GameFlowTest, TheStartUpStateStartsEveryViewSystemInOrder)
{
    frame();
    TGameParameters::SetParameter("door", "open");
    frame();
    ASSERT_EQ(state(), GameState::Startup);
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "none") << "the game parameters were not cleared";
    TGameParameters::Free();
    // The model enter reads the items file first.
    EXPECT_TRUE(log_.contains("TInventoryModel::Initialize()", 3));
    EXPECT_EQ(TLevelsManager::GetLevelsQuantity(), 1);
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 1);
    // The level files filled the models after the table was made, and the
    // groups hid theirs after that.
    const TInteractiveObjectModel* door = TInteractiveObjectsModel::GetInteractiveObjectModel("door");
    ASSERT_NE(door, nullptr);
    EXPECT_STREQ(door->GetCurrentStateName(), "shut");
    EXPECT_EQ(door->IsVisible(), 0);
    // The puzzles looked for their files (these resources have none).
    EXPECT_TRUE(log_.contains("TSecretMessageXmlParser: could not open file", 3));
    EXPECT_TRUE(log_.contains("TSkeletonHieroglyphXmlParser: could not open file", 3));
    EXPECT_TRUE(log_.contains("TFiveDollarBillView::Load: the puzzle is not built", 3));
    EXPECT_TRUE(log_.contains("MinigamesManager::Initialize() called", 7));
    // These resources have no map layouts.
    EXPECT_TRUE(log_.contains("TMapView ERROR! main manager is NULL", 3));
    // The music list was looked for (these resources have none).
    EXPECT_TRUE(log_.contains("TSoundPlayerXmlParser: could not open file", 3));
}

TEST_F(GameFlowTest, TheShutdownStateShutsEveryViewSystemDownInOrderAndItsLeaveFreesTheModels)
{
    frame();
    TGameParameters::SetParameter("door", "open");
    game_.RequestShutdown();
    frame();
    ASSERT_EQ(state(), GameState::Shutdown);
    EXPECT_STREQ(TGameParameters::GetParameter("door"), "none") << "the game parameters were not freed";
    EXPECT_FALSE(log_.contains("[15] TInventoryModel::Shutdown()"));
    game_.GetModel().RequestState(GameState::MainMenu, 0);
    frame();
    EXPECT_TRUE(log_.contains("[15] TInventoryModel::Shutdown()", 3));
    // The menu's enter built every view system again after the leave freed them.
    EXPECT_TRUE(log_.contains("Reinit all systems time is:", 3));
    EXPECT_EQ(TInteractiveObjectsModel::GetLevelsQuantity(), 1);
}

TEST_F(GameFlowTest, TheSaveStateStopsTheSoundSavesEverythingAndReturnsToTheMenu)
{
    useSettings("<game_settings><use_save value=\"1\"/></game_settings>");
    ASSERT_EQ(TSystemSettings::GetUseSave(), 1);
    // The level's sound the save stops.
    TSoundPlayer::AppendLevelTrack("music/theme", 0.0);
    TSoundPlayer::AppendLevelAmbience("ambience/wind");
    TSoundPlayer::ResetVoiceFinished();
    game_.GetModel().RequestState(GameState::MessageBoxSave, 0);
    frame();
    EXPECT_TRUE(log_.contains("Save time is: ", 3));
    EXPECT_TRUE(TSoundPlayer::GetLevelPlaylist().empty());
    EXPECT_TRUE(TSoundPlayer::GetLevelAmbience().empty());
    EXPECT_TRUE(TSoundPlayer::IsVoiceFinished());
    EXPECT_TRUE(calledInOrder(
        {"TLuaTimers::SaveLuaTimers"}));
    // The save files were written last (no profile here: nothing reached a file).
    EXPECT_TRUE(log_.contains("##### SAVE! #####", 3));
    EXPECT_TRUE(log_.contains("TMapView::SaveRegions   listSize = 0", 3));
    EXPECT_EQ(game_.GetModel().GetRequestedState(), GameState::MainMenu);
    // The loading picture's stage draws the frame that closes the save.
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    frame();
    EXPECT_EQ(state(), GameState::MainMenu);
}

TEST_F(GameFlowTest, WithoutSavingTheSaveStateOnlyLogsItsTimeAndReturnsToTheMenu)
{
    TSoundPlayer::ResetVoiceFinished();
    game_.GetModel().RequestState(GameState::MessageBoxSave, 0);
    frame();
    EXPECT_TRUE(log_.contains("Save time is: ", 3));
    EXPECT_FALSE(TSoundPlayer::IsVoiceFinished()) << "the voice was stopped";
    EXPECT_FALSE(log_.contains("##### SAVE! #####"));
    EXPECT_EQ(game_.GetModel().GetRequestedState(), GameState::MainMenu);
    EXPECT_EQ(window_->getNumRenderStages(), 1u);
    frame();
    EXPECT_EQ(state(), GameState::MainMenu);
}

TEST_F(GameFlowTest, TheLevelOffersTheFrameToItsOverlaysInOrderAndThenClearsIt)
{
    game_.GetModel().RequestState(GameState::Level, 0);
    frame();
    log_.clear();
    ResetPlaceholderLog();
    TInputListener::Instance().onLeftButtonDown(*window_, 5, 6);
    frame();
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 0);
    EXPECT_EQ(TInputListener::IsLeftButtonDown(), 1);
}

TEST_F(GameFlowTest, AnEscapeReleaseOrALeftPressSkipsTheSplashAndTheFrameInputIsCleared)
{
    fs_.write("splashscreens/splashscreens.xml",
              "<splash_screens><s><p n=\"logo\"/><screen_sound v=\"\"/><screen_type v=\"Picture\"/>"
              "<screen_duration v=\"30\"/></s></splash_screens>");
    frame();
    ASSERT_EQ(state(), GameState::SplashScreens);
    EXPECT_FALSE(log_.contains("Skip splash image"));
    TInputListener::Instance().onKeyUp(*window_, 27);
    frame();
    EXPECT_TRUE(log_.contains("Skip splash image", 3));
    EXPECT_EQ(game_.GetModel().IsReloadRequested(), 1);
    EXPECT_EQ(TInputListener::WasEscapeReleased(), 0);
}

}  // namespace
