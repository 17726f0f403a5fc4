/*
 * Joins the separate controllers into one chain per game state and builds the tables that give the
 * enter, update and leave function for a state number. The controllers in a chain share the input
 * listener's frame input, so their order is the click priority: moving a line can change which
 * screen gets a click when two are shown. Enter functions prepare the controllers before the
 * state's first update, and leave functions shut them down.
 */
#include "CorvelController/GameStates/game_state_controller_handlers.h"

#include "CorvelController/GameStates/HiddenObjectsScene/hidden_objects_scene_controller.h"
#include "CorvelController/GameStates/credits_controller.h"
#include "CorvelController/GameStates/cut_scenes_controller.h"
#include "CorvelController/GameStates/episodes_list_controller.h"
#include "CorvelController/GameStates/hud_controller.h"
#include "CorvelController/GameStates/journal_controller.h"
#include "CorvelController/GameStates/level_controller.h"
#include "CorvelController/GameStates/main_menu_controller.h"
#include "CorvelController/GameStates/map_controller.h"
#include "CorvelController/GameStates/message_box_controller.h"
#include "CorvelController/GameStates/options_controller.h"
#include "CorvelController/GameStates/profiles_screen_controller.h"
#include "CorvelController/GameStates/rat_controller.h"
#include "CorvelController/GameStates/reactive_text_controller.h"
#include "CorvelController/GameStates/social_cards_controller.h"
#include "CorvelController/GameStates/trophy_cut_scenes_viewer_controller.h"
#include "CorvelController/GameStates/trophy_room_controller.h"
#include "CorvelController/GameStates/tutorial_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"

namespace {

constexpr uint32_t kKeyEscape = 27;

}  // namespace

// Gives unused table slots a real function to point at, so a slot can be called without a null
// test.
void NoControllerHandler(TCorvelModel&, TCorvelView&, TCorvelController&) {}

// Works by the query's side effect: passing true takes Esc out of the held keys, and the answer
// itself is dropped.
void ConsumeEscapeKey() { TInputListener::IsKeyDown(kKeyEscape, true); }

void UpdateControllerGameState_SplashScreens(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    // The mouse skips on the press, so the release of that same click may still arrive in a later
    // frame.
    if (TInputListener::WasEscapeReleased() || TInputListener::WasLeftButtonPressed())
        TGameStartScreenView::RequestSkip();
    TInputListener::ResetFrameInput();
}

void UpdateControllerGameState_TrophyRoom(TCorvelModel& model, TCorvelView&, TCorvelController&)
{
    // The message box comes before the options here, the reverse of the Level chain, so with both
    // shown and no tutorial up the box gets the event.
    TMessageBoxController::Update();
    TOptionsController::Update(model);
    TTutorialController::Update();
    TTrophyRoomController::Update();
}

void UpdateControllerGameState_SocialCards(TCorvelModel& model, TCorvelView&, TCorvelController&)
{
    // A shown options panel empties the frame input first, which keeps its clicks from the cards.
    TOptionsController::Update(model);
    TSocialCardsController::Update();
}

void UpdateControllerGameState_EpisodesList(TCorvelModel& model, TCorvelView& view,
                                            TCorvelController&)
{
    TEpisodesListController::Update(model, view);
}

void EnterControllerGameState_Level(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TOptionsController::Initialize();
    // The Level chain runs the cut scene controller, which stops a scene when Esc is held; without
    // this call an Esc held since the last screen could stop one at once.
    ConsumeEscapeKey();
    TReactiveTextController::Initialize();
    THudController::Initialize();
    TLevelController::Initialize();
}

void UpdateControllerGameState_Level(TCorvelModel& model, TCorvelView&, TCorvelController&)
{
    TOptionsController::Update(model);
    TMessageBoxController::Update();
    TReactiveTextController::Update();
    TTutorialController::Update();
    TMapController::Update();
    TRatController::Update();
    // The journal controller reads the event without clearing it, so a shown journal does not keep
    // the click from the level; the HUD controller tests for the journal itself.
    TJournalController::Update();
    // Must run before the level: it may put an inventory item on the pointer, and the level then
    // treats a release as an item use instead of a plain click.
    THudController::Update();
    // A playing scene clears the input, so the level after it still updates hover but finds no
    // press or release.
    TCutScenesController::Update();
    TLevelController::Update();
    // The level controller leaves the frame input in place, so the chain clears it here; otherwise
    // a press could be read again in the next frame.
    TInputListener::ResetFrameInput();
}

void LeaveControllerGameState_Level(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TReactiveTextController::Shutdown();
    THudController::Shutdown();
    TLevelController::Shutdown();
}

void EnterControllerGameState_TrophyCutScenesViewer(TCorvelModel&, TCorvelView&,
                                                    TCorvelController&)
{
    TOptionsController::Initialize();
    // Needed for the same reason as in Level: this state's updates also let a held Esc stop a cut
    // scene.
    ConsumeEscapeKey();
}

void UpdateControllerGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView&,
                                                     TCorvelController&)
{
    TOptionsController::Update(model);
    TMessageBoxController::Update();
    TCutScenesController::Update();
    TTrophyCutScenesViewerController::Update();
}

void EnterControllerGameState_MainMenu(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TMessageBoxController::Initialize();
    TMainMenuController::Initialize();
}

void UpdateControllerGameState_MainMenu(TCorvelModel& model, TCorvelView& view, TCorvelController&)
{
    // The menu comes last and also tests for these overlays itself, so the order here mainly
    // settles which overlay is served first.
    TOptionsController::Update(model);
    TProfilesScreenController::Update(model, view);
    TMessageBoxController::Update();
    TMainMenuController::Update(model, view);
}

void LeaveControllerGameState_MainMenu(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TMessageBoxController::Shutdown();
    TMainMenuController::Shutdown();
}

void EnterControllerGameState_Credits(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TCreditsController::Initialize();
}

void UpdateControllerGameState_Credits(TCorvelModel& model, TCorvelView& view, TCorvelController&)
{
    TCreditsController::Update(model, view);
}

void EnterControllerGameState_HiddenObjectsScene(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TMessageBoxController::Initialize();
    THiddenObjectsSceneController::ResetDragRecord();
}

void UpdateControllerGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                                  TCorvelController& controller)
{
    TOptionsController::Update(model);
    TMessageBoxController::Update();
    TTutorialController::Update();
    // The scene runs before the HUD, unlike in Level, so if it clears the input the HUD sees just
    // a pointer move.
    THiddenObjectsSceneController::Update(model, view, controller);
    THudController::Update();
    TInputListener::ResetFrameInput();
}

void LeaveControllerGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                                 TCorvelController& controller)
{
    // Shut down in the reverse of the entry order, so the message box controller is still up while
    // the scene closes.
    THiddenObjectsSceneController::Shutdown(model, view, controller);
    TMessageBoxController::Shutdown();
}

void EnterControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller)
{
    TMessageBoxController::Initialize();
    TMiniGamesManager::EnterController(model, view, controller);
}

void UpdateControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                        TCorvelController& controller)
{
    TOptionsController::Update(model);
    // A shown journal keeps the event available, so a message box or the mini-game can read the
    // same click after it.
    TJournalController::Update();
    TMessageBoxController::Update();
    TMiniGamesManager::UpdateController(model, view, controller);
    TInputListener::ResetFrameInput();
}

void LeaveControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller)
{
    // The mini-game entered last and leaves first, before the message box controller it was
    // started after.
    TMiniGamesManager::LeaveController(model, view, controller);
    TMessageBoxController::Shutdown();
}

namespace {

struct ControllerState {
    // Index into the three finished tables; a value outside their arrays stops the build, since
    // they are filled in a constant expression.
    int32_t state;
    ControllerHandler enter;
    ControllerHandler update;
    ControllerHandler leave;
};

constexpr ControllerHandler kNone = NoControllerHandler;

// Row order does not matter, because each row is stored under its own state number. Two rows with
// the same state would not be reported: the later one would win.
constexpr ControllerState kControllerStates[] = {
    {GameState::SplashScreens, kNone, UpdateControllerGameState_SplashScreens, kNone},
    {GameState::TrophyRoom, kNone, UpdateControllerGameState_TrophyRoom, kNone},
    {GameState::SocialCards, kNone, UpdateControllerGameState_SocialCards, kNone},
    {GameState::EpisodesList, kNone, UpdateControllerGameState_EpisodesList, kNone},
    {GameState::Level, EnterControllerGameState_Level, UpdateControllerGameState_Level,
     LeaveControllerGameState_Level},
    {GameState::TrophyCutScenesViewer, EnterControllerGameState_TrophyCutScenesViewer,
     UpdateControllerGameState_TrophyCutScenesViewer, kNone},
    {GameState::MainMenu, EnterControllerGameState_MainMenu, UpdateControllerGameState_MainMenu,
     LeaveControllerGameState_MainMenu},
    {GameState::Credits, EnterControllerGameState_Credits, UpdateControllerGameState_Credits, kNone},
    {GameState::HiddenObjectsScene, EnterControllerGameState_HiddenObjectsScene,
     UpdateControllerGameState_HiddenObjectsScene, LeaveControllerGameState_HiddenObjectsScene},
    {GameState::Minigame, EnterControllerGameState_Minigame, UpdateControllerGameState_Minigame,
     LeaveControllerGameState_Minigame},
};

constexpr ControllerHandlerTables makeGameControllerHandlers()
{
    // The braces set every slot to null first, as a constant expression may not read unset values.
    ControllerHandlerTables tables{};
    // Defaults go in before the rows, so a state without a row gets three empty handlers, not null
    // ones.
    for (int32_t state = 0; state < GameState::kCount; ++state)
        tables.enter[state] = tables.update[state] = tables.leave[state] = kNone;
    // For Credits, the row replaces the enter and update defaults and writes kNone over kNone for
    // leave.
    for (const ControllerState& entry : kControllerStates) {
        tables.enter[entry.state] = entry.enter;
        tables.update[entry.state] = entry.update;
        tables.leave[entry.state] = entry.leave;
    }
    return tables;
}

}  // namespace

// Built at compile time, so the game object may use it during static start-up.
constexpr ControllerHandlerTables kGameControllerHandlers = makeGameControllerHandlers();
