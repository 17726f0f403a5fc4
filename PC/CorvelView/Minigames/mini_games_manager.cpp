/*
 * Keeps the chosen puzzle's id and the episode in file-level variables and resolves them to a
 * registered puzzle when a handler needs one, so an id that is unset, unregistered or outside the
 * episode gives null and only the shared overlays run. GoToPuzzle and LeavePuzzle change the id
 * and request a state. UpdateView stores the answers of the HUD and the journal, and the
 * controller update and the cursor query act on those stored answers.
 */
#include "CorvelView/Minigames/mini_games_manager.h"

#include <cstring>
#include <memory>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/hud_controller.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/GameStates/reactive_text_controller.h"
#include "CorvelController/GameStates/tutorial_controller.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"

namespace {

// Indexed by puzzle id, so the order must match the MiniGameId enum: GetName reads the entry at
// the id, and FromName returns the index it matched.
const char* const kNames[MiniGameId::kCount] = {
    "pz_guillotine", "pz_five_dollar_bill", "pz_skeleton_hieroglyph", "pz_secret_message", "pz_barking_dog",
};

int32_t gCurrentId = MiniGameId::None;
int32_t gEpisode = 1;
bool gHudTookPointer = false;
bool gJournalOpen = false;
std::unique_ptr<Scene2d> gScene;
TMiniGame* gPuzzles[MiniGameId::kCount] = {};
// The puzzle whose view was entered: its leave runs even when the puzzle
// was left by `LeavePuzzle`, which forgets the current id before the state
// switch.
TMiniGame* gEnteredView = nullptr;

// Null when the id is None, since 2147483647 fails the range test in GetPuzzle; callers must test
// the result.
TMiniGame* current()
{
    return TMiniGamesManager::GetPuzzle(gCurrentId);
}

}  // namespace

namespace MiniGameId {

const char* GetName(int32_t id)
{
    return id >= 0 && id < kCount ? kNames[id] : nullptr;
}

int32_t FromName(const char* name)
{
    // A null name skips each comparison and falls through to the guillotine: "pz_secret_message"
    // gives 3, null gives 0.
    for (int32_t id = 0; id < kCount; ++id)
        if (name && std::strcmp(name, kNames[id]) == 0)
            return id;
    return Guillotine;
}

}  // namespace MiniGameId

namespace TMiniGamesManager {

void Initialize()
{
    gCurrentId = MiniGameId::None;
    LOG_MESSAGE(7, "MinigamesManager::Initialize() called");
    gScene.reset();
    if (gRenderWnd)
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    gHudTookPointer = false;
    // Read here and kept, so a later episode change reaches GetPuzzle only through another
    // Initialize.
    gEpisode = TSystemSettings::GetCurrentEpisode();
}

void Shutdown()
{
    gScene.reset();
}

void SetPuzzle(int32_t id, TMiniGame* puzzle)
{
    if (id < 0 || id >= MiniGameId::kCount)
        return;
    // The puzzles are not owned, so one that is replaced or removed while its view is entered must
    // be forgotten here; otherwise LeaveView would call ViewLeave through the old pointer.
    // Registering the same puzzle again keeps it.
    if (gEnteredView && gEnteredView == gPuzzles[id] && puzzle != gPuzzles[id])
        gEnteredView = nullptr;
    gPuzzles[id] = puzzle;
}

TMiniGame* GetPuzzle(int32_t id)
{
    if (id < 0 || id >= MiniGameId::kCount)
        return nullptr;
    // In episode 2, for example, id 0 still reaches its puzzle while ids 1 to 4 give null even
    // when registered.
    if (id != MiniGameId::Guillotine && gEpisode != 1)
        return nullptr;
    return gPuzzles[id];
}

void GoToPuzzle(const char* name)
{
    // A puzzle of this episode whose files did not build, or do not make a
    // playable puzzle, is not entered: the player stays where they are.
    const int32_t id = MiniGameId::FromName(name);
    // GetPuzzle gives null both for an unregistered puzzle and for one of another episode, and
    // this flag tells them apart. "pz_barking_dog" in episode 2 is not refused: the state is
    // requested and runs with the overlays alone.
    const bool ofThisEpisode = id == MiniGameId::Guillotine || gEpisode == 1;
    TMiniGame* puzzle = GetPuzzle(id);
    if (ofThisEpisode && (!puzzle || !puzzle->CanEnter())) {
        LOG_MESSAGE(3, "TMiniGamesManager: puzzle \"%s\" cannot be played, it is not entered", MiniGameId::GetName(id));
        return;
    }
    gCurrentId = id;
    TCorvelGame::Instance().GetModel().RequestState(GameState::Minigame, 0);
}

void LeavePuzzle()
{
    // From here on current() is null, so updates no longer reach the puzzle; its ViewLeave still
    // runs through gEnteredView.
    gCurrentId = MiniGameId::None;
    TCorvelModel& model = TCorvelGame::Instance().GetModel();
    model.RequestState(model.GetPreviousState(), 0);
}

int32_t GetCurrentId()
{
    return gCurrentId;
}

void EnterController(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    THudController::Initialize();
    TReactiveTextController::Initialize();
    if (TMiniGame* puzzle = current())
        puzzle->ControllerEnter();
}

void UpdateController(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    TTutorialController::Update();
    // Looked up by id, not through current(): the HUD's controller pauses while the registered
    // barking dog puzzle is finished and the journal is shown.
    TMiniGame* dog = GetPuzzle(MiniGameId::BarkingDog);
    if (!(dog && dog->IsFinished() && TJournalView::IsShown()))
        THudController::Update();
    if (TMiniGame* puzzle = current()) {
        // Uses the journal answer stored by the last UpdateView, not a fresh query.
        if (!gJournalOpen) {
            puzzle->ControllerUpdate();
        } else if (gCurrentId == MiniGameId::FiveDollarBill && gHudTookPointer) {
            const TPointerEvent event = TPointerEvent::Read();
            if (!puzzle->IsOverExitSprite(event.x, event.y))
                puzzle->ControllerUpdate();
        }
    }
    TReactiveTextController::Update();
}

void LeaveController(TCorvelModel&, TCorvelView&, TCorvelController&)
{
    THudController::Shutdown();
    TReactiveTextController::Shutdown();
}

void EnterView(TCorvelModel&, TCorvelView&)
{
    TCursorView::Initialize();
    THudView::InitializeForMinigame();
    // Remembered before ViewEnter, so that LeaveView ends the same puzzle that was entered,
    // whatever the id is by then.
    gEnteredView = current();
    if (gEnteredView)
        gEnteredView->ViewEnter();
}

void UpdateView(TCorvelModel&, TCorvelView&, double seconds)
{
    TCursorView::Update(seconds);
    // Both answers are stored before the early return, so they stay current while the journal
    // holds back the puzzle's view.
    gHudTookPointer = THudView::UpdateForMinigame(seconds);
    gJournalOpen = TJournalView::Update(seconds);
    if (gJournalOpen)
        return;
    if (TMiniGame* puzzle = current())
        puzzle->ViewUpdate(seconds);
}

void LeaveView(TCorvelModel&, TCorvelView&)
{
    THudView::ShutdownForMinigame();
    TCursorView::Shutdown();
    TMiniGame* puzzle = gEnteredView;
    // Cleared before the call, so a second LeaveView without an EnterView between them does not
    // leave the puzzle twice.
    gEnteredView = nullptr;
    if (puzzle)
        puzzle->ViewLeave();
}

int32_t GetCursorKind()
{
    if (gHudTookPointer)
        return TCursorKind::Idle;
    TMiniGame* puzzle = current();
    return puzzle ? puzzle->GetCursorKind() : int32_t(TCursorKind::Idle);
}

void FinishOnExit()
{
    // The guillotine is left out, so it gets no "onFinish" from here even with a message box
    // shown.
    if (gCurrentId == MiniGameId::Guillotine)
        return;
    TMiniGame* puzzle = current();
    if (puzzle && TMessageBoxView::IsShown())
        puzzle->SendFinish();
}

bool DidHudTakePointer()
{
    return gHudTookPointer;
}

bool IsJournalOpen()
{
    return gJournalOpen;
}

}  // namespace TMiniGamesManager
