#pragma once
// The dispatcher of the puzzles of `GameState::Minigame`.
//
// Main thread only.

#include <cstdint>

#include "CorvelController/GameStates/corvel_controller.h"

namespace TMiniGamesManager {

// No current puzzle; builds the dispatcher's scene.
void Initialize();
// Frees it.
void Shutdown();
// Selects the puzzle by name and requests `GameState::Minigame`.
void GoToPuzzle(const char* name);
// Controller enter, passed to the current puzzle.
void EnterController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Controller update; may request `GameState::LoadingScreen` or the previous state.
void UpdateController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Controller leave.
void LeaveController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// View enter: adds the puzzle's render stage.
void EnterView(TCorvelModel& model, TCorvelView& view);
// View update of the current puzzle.
void UpdateView(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: clears the render stages.
void LeaveView(TCorvelModel& model, TCorvelView& view);
// The cursor kind the current puzzle asks for.
int32_t GetCursorKind();
// Sends the open puzzle's finishing event at program end.
void FinishOnExit();

}  // namespace TMiniGamesManager
