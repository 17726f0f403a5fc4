/*
 * Ties each game state to the view code run on its enter, update and leave. The handlers largely
 * forward to the state's view module, and several also update the options panel; start-up,
 * shutdown, level change and saving do work of their own. kViewStates names the handlers state by
 * state, and makeGameViewHandlers spreads them over tables indexed by state number. TCorvelView
 * calls through such tables without a null check, so every slot has to hold a function.
 */
#include "CorvelView/GameStates/game_state_view_handlers.h"

#include <ctime>

#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/GameStates/Credits/credits_view.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"
#include "CorvelView/GameStates/Level/level_view.h"
#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_loading_stub_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/GameStates/view_systems.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "logger/logger.h"

// Stand in where a state has nothing to do, so that no slot is null. Two are needed because the
// update handler also takes the frame time.
void NoViewHandler(TCorvelModel&, TCorvelView&) {}
void NoViewUpdateHandler(TCorvelModel&, TCorvelView&, double) {}

void EnterViewGameState_SplashScreens(TCorvelModel& model, TCorvelView& view)
{
    TGameStartScreenView::Initialize(model, view);
}
void UpdateViewGameState_SplashScreens(TCorvelModel& model, TCorvelView&, double seconds)
{
    TGameStartScreenView::Update(model, seconds);
}
void LeaveViewGameState_SplashScreens(TCorvelModel& model, TCorvelView& view)
{
    TGameStartScreenView::Shutdown(model, view);
}

void EnterViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view)
{
    TTrophyRoomView::Initialize(model, view);
}
void UpdateViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView&, double seconds)
{
    // The room's own Update leaves out the options panel, although its render stage draws it, so
    // the panel is advanced here.
    TOptionsView::Update(seconds);
    TTrophyRoomView::Update(model, seconds);
}
void LeaveViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view)
{
    TTrophyRoomView::Shutdown(model, view);
}

void EnterViewGameState_SocialCards(TCorvelModel& model, TCorvelView& view)
{
    TSocialCardsView::Initialize(model, view);
}
void UpdateViewGameState_SocialCards(TCorvelModel& model, TCorvelView&, double seconds)
{
    // As in the trophy room, the options panel is advanced before the state's own view.
    TOptionsView::Update(seconds);
    TSocialCardsView::Update(model, seconds);
}
void LeaveViewGameState_SocialCards(TCorvelModel& model, TCorvelView& view)
{
    TSocialCardsView::Shutdown(model, view);
}

void EnterViewGameState_EpisodesList(TCorvelModel& model, TCorvelView&)
{
    TEpisodesListView::Initialize(model);
}
void UpdateViewGameState_EpisodesList(TCorvelModel& model, TCorvelView&, double seconds)
{
    TEpisodesListView::Update(model, seconds);
}
void LeaveViewGameState_EpisodesList(TCorvelModel&, TCorvelView&) { TEpisodesListView::Shutdown(); }

void EnterViewGameState_LoadingScreen(TCorvelModel& model, TCorvelView& view)
{
    TLoadingScreenView::Initialize(model, view);
}
void UpdateViewGameState_LoadingScreen(TCorvelModel& model, TCorvelView& view, double seconds)
{
    TLoadingScreenView::Update(model, view, seconds);
}
void LeaveViewGameState_LoadingScreen(TCorvelModel&, TCorvelView&) { TLoadingScreenView::Shutdown(); }

// The level's view takes neither model nor view, so the handler drops both.
void EnterViewGameState_Level(TCorvelModel&, TCorvelView&) { TLevelView::Initialize(); }
void UpdateViewGameState_Level(TCorvelModel&, TCorvelView&, double seconds)
{
    // Four modules share the level's frame and get the same seconds. The level comes last, after
    // the options, the map and the rat have advanced.
    TOptionsView::Update(seconds);
    TMapView::Update(seconds);
    TRatView::Update(seconds);
    TLevelView::Update(seconds);
}
void LeaveViewGameState_Level(TCorvelModel&, TCorvelView&) { TLevelView::Shutdown(); }

// The state's only work; its enter and leave do nothing. No other state is requested here, so this
// runs again on each update for as long as the state lasts.
void UpdateViewGameState_LevelChange(TCorvelModel&, TCorvelView&, double)
{
    TLevelsManager::ApplyRequestedLevel();
}

void EnterViewGameState_Shutdown(TCorvelModel&, TCorvelView&)
{
    // All the teardown happens on the enter, because this state's update and leave are empty
    // handlers. No view system may be used after it.
    ShutdownAllViewSystems();
    // The cut-scene lists' script goes with the program.
    TVideoCutSceneXmlParser::FreeText();
}

void EnterViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view)
{
    TTrophyCutScenesViewerView::Initialize(model, view);
}
void UpdateViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView&, double seconds)
{
    TOptionsView::Update(seconds);
    TTrophyCutScenesViewerView::Update(model, seconds);
}
void LeaveViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view)
{
    TTrophyCutScenesViewerView::Shutdown(model, view);
}

// The view systems come up on the enter, before the first update asks for the main menu, so the
// menu's own enter finds them initialized.
void EnterViewGameState_Startup(TCorvelModel&, TCorvelView&) { InitializeAllViewSystems(); }
void UpdateViewGameState_Startup(TCorvelModel& model, TCorvelView&, double)
{
    // Asked for on every update in this state, with no condition, so start-up lasts no longer than
    // the change of state takes.
    model.RequestState(GameState::MainMenu, 0);
}

void EnterViewGameState_MainMenu(TCorvelModel& model, TCorvelView&)
{
    // The profiles screen belongs to the main menu's state: both are initialized, updated and shut
    // down together, the profiles screen first each time.
    TProfilesScreenView::Initialize();
    TMainMenuView::Initialize(model);
}
void UpdateViewGameState_MainMenu(TCorvelModel& model, TCorvelView&, double seconds)
{
    TOptionsView::Update(seconds);
    TProfilesScreenView::Update(seconds);
    TMainMenuView::Update(model, seconds);
}
void LeaveViewGameState_MainMenu(TCorvelModel&, TCorvelView&)
{
    TProfilesScreenView::Shutdown();
    TMainMenuView::Shutdown();
}

void EnterViewGameState_Credits(TCorvelModel& model, TCorvelView& view)
{
    TCreditsView::Initialize(model, view);
}
void UpdateViewGameState_Credits(TCorvelModel& model, TCorvelView& view, double seconds)
{
    TCreditsView::Update(model, view, seconds);
}
void LeaveViewGameState_Credits(TCorvelModel&, TCorvelView&) { TCreditsView::Shutdown(); }

void EnterViewGameState_MessageBoxSave(TCorvelModel& model, TCorvelView& view)
{
    TMainMenuLoadingStubView::Initialize(model, view);
}
// Does the whole save within one update and then asks for the main menu. The frame is held up
// until the save is done; the enter has set up the stub view beforehand.
void UpdateViewGameState_MessageBoxSave(TCorvelModel& model, TCorvelView&, double seconds)
{
    TMainMenuLoadingStubView::Update(seconds);
    // Taken after the stub's update, so the logged time covers the save alone.
    const std::time_t start = std::time(nullptr);
    // With any value but 1, no sound is stopped and nothing is saved, but the main menu is still
    // requested below.
    if (TSystemSettings::GetUseSave() == 1) {
        // The sound is stopped ahead of the saving calls, which keep this update from returning
        // until they finish.
        TSoundPlayer::StopAllAmbients(0.5);
        TSoundPlayer::StopAllMusic(0.5);
        TSoundPlayer::StopVoice();
        SaveGameProgress();
        TOptionsView::SaveOptions();
        TSaveLoadView::SaveOptionsFile();
    }
    // std::time commonly counts whole seconds, so the figure is rough: a save from 10.9 to 11.1
    // logs 1, while one from 11.1 to 11.9 logs 0.
    LOG_MESSAGE(3, "Save time is: %d seconds", static_cast<int>(std::time(nullptr) - start));
    model.RequestState(GameState::MainMenu, 0);
}
void LeaveViewGameState_MessageBoxSave(TCorvelModel&, TCorvelView&)
{
    TMainMenuLoadingStubView::Shutdown();
}

void EnterViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view)
{
    THiddenObjectsSceneView::Initialize(model, view);
}
void UpdateViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view, double seconds)
{
    // The options panel is advanced here too, ahead of the scene, which also receives the view.
    TOptionsView::Update(seconds);
    THiddenObjectsSceneView::Update(model, view, seconds);
}
void LeaveViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view)
{
    THiddenObjectsSceneView::Uninitialize(model, view);
}

void EnterViewGameState_Minigame(TCorvelModel& model, TCorvelView& view)
{
    // This state has no view module of its own in the table; enter, update and leave all go
    // through TMiniGamesManager.
    TMiniGamesManager::EnterView(model, view);
}
void UpdateViewGameState_Minigame(TCorvelModel& model, TCorvelView& view, double seconds)
{
    TOptionsView::Update(seconds);
    TMiniGamesManager::UpdateView(model, view, seconds);
}
void LeaveViewGameState_Minigame(TCorvelModel& model, TCorvelView& view)
{
    TMiniGamesManager::LeaveView(model, view);
}

namespace {

// One state with its three handlers. The row carries its state number, so its place in the list
// does not matter.
struct ViewState {
    int32_t state;
    ViewHandler enter;
    ViewUpdateHandler update;
    ViewHandler leave;
};

// A state without a row keeps the empty handlers. A row must name all three, with NoViewHandler or
// NoViewUpdateHandler where there is nothing to do: a null would replace the default and be
// called. If two rows name the same state, the later one wins.
constexpr ViewState kViewStates[] = {
    {GameState::SplashScreens, EnterViewGameState_SplashScreens, UpdateViewGameState_SplashScreens,
     LeaveViewGameState_SplashScreens},
    {GameState::TrophyRoom, EnterViewGameState_TrophyRoom, UpdateViewGameState_TrophyRoom,
     LeaveViewGameState_TrophyRoom},
    {GameState::SocialCards, EnterViewGameState_SocialCards, UpdateViewGameState_SocialCards,
     LeaveViewGameState_SocialCards},
    {GameState::EpisodesList, EnterViewGameState_EpisodesList, UpdateViewGameState_EpisodesList,
     LeaveViewGameState_EpisodesList},
    {GameState::LoadingScreen, EnterViewGameState_LoadingScreen, UpdateViewGameState_LoadingScreen,
     LeaveViewGameState_LoadingScreen},
    {GameState::Level, EnterViewGameState_Level, UpdateViewGameState_Level, LeaveViewGameState_Level},
    {GameState::LevelChange, NoViewHandler, UpdateViewGameState_LevelChange, NoViewHandler},
    {GameState::Shutdown, EnterViewGameState_Shutdown, NoViewUpdateHandler, NoViewHandler},
    {GameState::TrophyCutScenesViewer, EnterViewGameState_TrophyCutScenesViewer,
     UpdateViewGameState_TrophyCutScenesViewer, LeaveViewGameState_TrophyCutScenesViewer},
    {GameState::Startup, EnterViewGameState_Startup, UpdateViewGameState_Startup, NoViewHandler},
    {GameState::MainMenu, EnterViewGameState_MainMenu, UpdateViewGameState_MainMenu,
     LeaveViewGameState_MainMenu},
    {GameState::Credits, EnterViewGameState_Credits, UpdateViewGameState_Credits,
     LeaveViewGameState_Credits},
    {GameState::MessageBoxSave, EnterViewGameState_MessageBoxSave,
     UpdateViewGameState_MessageBoxSave, LeaveViewGameState_MessageBoxSave},
    {GameState::HiddenObjectsScene, EnterViewGameState_HiddenObjectsScene,
     UpdateViewGameState_HiddenObjectsScene, LeaveViewGameState_HiddenObjectsScene},
    {GameState::Minigame, EnterViewGameState_Minigame, UpdateViewGameState_Minigame,
     LeaveViewGameState_Minigame},
};

// Builds the tables in two passes, defaults first and rows second. Since the result initializes a
// constexpr object, a row whose state lies outside the arrays stops the build instead of writing
// past them.
constexpr ViewHandlerTables makeGameViewHandlers()
{
    ViewHandlerTables tables{};
    // tables{} starts with null pointers; this pass gives every state from 0 to kCount - 1 its
    // empty handlers.
    for (int32_t state = 0; state < GameState::kCount; ++state) {
        tables.enter[state] = tables.leave[state] = &NoViewHandler;
        tables.update[state] = &NoViewUpdateHandler;
    }
    // Overwrites the defaults of the listed states. For LevelChange, enter and leave become
    // NoViewHandler again and only the update slot really changes, to
    // UpdateViewGameState_LevelChange.
    for (const ViewState& entry : kViewStates) {
        tables.enter[entry.state] = entry.enter;
        tables.update[entry.state] = entry.update;
        tables.leave[entry.state] = entry.leave;
    }
    return tables;
}

}  // namespace

// Built at compile time, so the game object may use it during static start-up.
constexpr ViewHandlerTables kGameViewHandlers = makeGameViewHandlers();
