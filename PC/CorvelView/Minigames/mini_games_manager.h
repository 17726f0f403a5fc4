#pragma once
// The dispatcher of `GameState::Minigame`: owns the choice of puzzle, runs
// the overlays every puzzle shares (HUD, cursor, journal, reactive texts,
// tutorials) and forwards the state's six handlers, the cursor query and
// the finish at exit to the chosen puzzle.  Puzzles 1 to 4 exist only in
// episode 1: in any other episode the state runs the shared overlays and
// nothing else for them.  A puzzle is a `TMiniGame` registered under its
// id; an id without one has only the shared overlays.
//
// Main thread only.

#include <cstdint>

#include "CorvelController/GameStates/corvel_controller.h"

class TMiniGame;

namespace MiniGameId {

enum : int32_t {
    Guillotine = 0,
    FiveDollarBill = 1,
    SkeletonHieroglyph = 2,
    SecretMessage = 3,
    BarkingDog = 4,
};
constexpr int32_t kCount = 5;
constexpr int32_t None = 2147483647;

// The script name of the id ("pz_guillotine" .. "pz_barking_dog"), null
// for none.
const char* GetName(int32_t id);
// The id of a script name, compared exactly; any other name is the
// guillotine.
int32_t FromName(const char* name);

}  // namespace MiniGameId

namespace TMiniGamesManager {

// No current puzzle; the dispatcher's scene; the current episode stored.
void Initialize();
// Frees the scene.
void Shutdown();
// Registers the puzzle played under the id (not owned; null removes it).
void SetPuzzle(int32_t id, TMiniGame* puzzle);
// The puzzle the id reaches in the stored episode, or null.
TMiniGame* GetPuzzle(int32_t id);
// Selects the puzzle by name and requests `GameState::Minigame`; a puzzle
// of this episode that is not registered (its files did not build) or
// cannot be entered is refused (logged) and nothing changes.
void GoToPuzzle(const char* name);
// Forgets the puzzle and requests the previous state.
void LeavePuzzle();
// The current puzzle's id (`MiniGameId::None` when none).
int32_t GetCurrentId();
// Controller enter: the shared overlays' controllers, then the puzzle's.
void EnterController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Controller update: tutorial, HUD, the puzzle (not under the open
// journal, but for the five-dollar bill's HUD rule), reactive texts.
void UpdateController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Controller leave.
void LeaveController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// View enter: cursor, the puzzles' HUD, then the puzzle's view.
void EnterView(TCorvelModel& model, TCorvelView& view);
// View update: cursor, HUD, journal, then the puzzle unless the journal is
// open.
void UpdateView(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: HUD, cursor, then the puzzle's view.
void LeaveView(TCorvelModel& model, TCorvelView& view);
// Idle while the HUD took the pointer this frame, else the puzzle's kind.
int32_t GetCursorKind();
// At program exit with a message box shown: the puzzle's "onFinish".
void FinishOnExit();
// This frame's answers of the HUD and the journal.
bool DidHudTakePointer();
bool IsJournalOpen();

}  // namespace TMiniGamesManager
