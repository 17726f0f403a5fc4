/*
 * Starts the content services and, at exit, saves and takes everything down in a fixed order. A
 * normal run calls StartServices(), then SaveOnExit() after the loop, then LeaveGame(), which ends
 * in the numbered service stages. When no device can be made, EndWithoutDevice() runs the same
 * stages without the render system's. Saving comes before leaving because it works on the game
 * state and views that LeaveGame() gives up.
 */
#include "game_exit.h"

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/Level/level_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/localizer_string_base.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/font_man.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/resource_update_listener.h"
#include "engine/scene_node.h"
#include "engine_dx/render_system_dx.h"
#include "logger/logger.h"
#include "platform/process/desktop.h"
#include "sound_al/sound_system_al.h"

namespace TGameExit {

namespace {

// The states in which the player is playing an episode, whose progress the
// exit saves.
bool isPlayingState(int32_t state)
{
    return state == GameState::Level || state == GameState::Minigame ||
           state == GameState::HiddenObjectsScene || state == GameState::TrophyCutScenesViewer ||
           state == GameState::TrophyRoom || state == GameState::SocialCards;
}

}  // namespace

// The animation, script and font managers are shut down in the reverse of this order, so a service
// added here needs its counterpart in shutdownServices().
void StartServices()
{
    AnimationMan::initialize();
    AnimationSetMan::initialize();
    LuaFsmMan::initialize();
    FontMan::initialize();
    // The first use of the sound system opens the device; the second reads
    // whether it did.
    SoundSystemAL::instance();
    // Stays false without a sound device, and the start continues all the same.
    gIsSoundEnabled = SoundSystemAL::instance()->isInitialized();
    TSoundPlayer::Initialize();
    // The texts, and the GUI's references to them, before any GUI exists.
    StringBase::initialize();
    Gui::setLocalizer(new LocalizerStringBase());
}

// The steps close what is open first and save afterwards, so the outcome of an open message box or
// puzzle is settled before the progress is written.
void SaveOnExit()
{
    LOG_MESSAGE(3, "[01] stage 1");
    if (TSystemSettings::GetUseSave() != 1)
        return;
    LOG_MESSAGE(3, "EXIT X BUTTON");
    LOG_MESSAGE(3, "[02] stage 2");
    // Read once before anything is closed, so the later tests go by the state the player was in
    // even if a closing step changes it.
    const int32_t state = TCorvelGame::Instance().GetModel().GetCurrentState();
    if (state != GameState::SplashScreens) {
        TReactiveText::NormalReactiveTextCompleteOnCloseButton();
        TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing();
        TMiniGamesManager::FinishOnExit();
    }
    // Outside the splash test above, so a cut scene shown during the splash screens is skipped
    // too.
    if (TCutScenesRenderer::IsShown())
        TCutScenesRenderer::OnClickSkip();
    if (TRatView::IsVisible()) {
        LOG_MESSAGE(3, "Rat Hide");
        TRatView::Hide();
    }
    LOG_MESSAGE(3, "[03] stage 3");
    if (isPlayingState(state)) {
        // Recorded before the save below.
        TProfilesScreenView::RecordFinishedEpisode();
        LOG_MESSAGE(3, "[04] stage 4 SAVE");
        if (state == GameState::Level)
            TLevelView::OnShowMenu();
        SaveGameProgress();
    }
    LOG_MESSAGE(3, "[05] stage 5 SAVE options");
    // Options are saved in every state, also when there was no progress to save.
    TOptionsView::SaveOptions();
    TSaveLoadView::SaveOptionsFile();
}

namespace {

// Stages 6 to 15; the render system's stage only when it was made.
void shutdownServices(bool renderSystemMade)
{
    LOG_MESSAGE(3, "[06] stage 6 shutdown journal");
    TJournalView::Shutdown();
    LOG_MESSAGE(3, "[07] stage 7 shutdown cut scenes renderer");
    TCutScenesRenderer::Shutdown();
    LOG_MESSAGE(3, "[08] stage 8 shutdown font man");
    FontMan::shutdown();
    LOG_MESSAGE(3, "[09] stage 9 shutdown lua fsm man");
    LuaFsmMan::shutdown();
    LOG_MESSAGE(3, "[10] stage 10 shutdown anim set man");
    AnimationSetMan::shutdown();
    LOG_MESSAGE(3, "[11] stage 11 shutdown anim man");
    AnimationMan::shutdown();
    LOG_MESSAGE(3, "[12] stage 12 shutdown sound player");
    TSoundPlayer::Shutdown();
    LOG_MESSAGE(3, "[13] stage 13 shutdown string base");
    StringBase::shutdown();
    // Skipping this stage leaves a gap in the log: stage 13 is followed by 15.
    if (renderSystemMade) {
        LOG_MESSAGE(3, "[14] stage 14 shutdown render system dx");
        RenderSystemDX::shutdown();
    }
    LOG_MESSAGE(3, "[15] stage 15 shutdown resource update listener");
    ResourceUpdateListener::shutdown();
}

}  // namespace

void ShutdownServices() { shutdownServices(true); }

// Needs the render system to exist, since it is used unchecked; a start that failed to make it
// goes through EndWithoutDevice() instead.
void LeaveGame()
{
    TCorvelGame& game = TCorvelGame::Instance();
    game.RequestShutdown();
    // The request is carried out by an update, so one more is run here, with zero time so that the
    // game does not advance.
    game.Update(0.0);
    TInventoryModel::Shutdown();
    TInteractiveObjectsModel::Free();
    // The player may have closed the window already, and then there is none to clear.
    if (RenderSystem::instance()->getNumWindows() > 0)
        RenderSystem::instance()->getWindow(0)->clearRenderStages();
    // The mixers hold the last pictures mixed.
    SceneNode::Controller::destroyMixMap();
    TLuaTimers::Shutdown();
    ShutdownServices();
    // The window belonged to the render system just shut down, so the global pointer must not
    // outlive it.
    gRenderWnd = nullptr;
}

// The reason goes to the log, while the player sees a fixed message. The box comes before the
// shut-down, so the services stay up until it returns.
int EndWithoutDevice(const std::string& reason)
{
    LOG_MESSAGE(3, "The game cannot draw and ends: %s", reason.c_str());
    platformShowErrorBox("Error", "Can't create device");
    shutdownServices(false);
    return 1;
}

}  // namespace TGameExit
