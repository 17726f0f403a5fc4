#pragma once
// The view of `GameState::SplashScreens`: the splash screens one after the other.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TGameStartScreenView {

// View enter: builds the current splash and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Plays the splash; requests the state again with reload for the next splash, `GameState::Startup` after the last.
void Update(TCorvelModel& model, double seconds);
// View leave: frees the splash, stops its sound, clears the render stages.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// Marks the current splash to be skipped.
void RequestSkip();
// The next enter shows the first splash again, as at the program's start
// (for a run of the game that starts over within one process).
void Restart();

}  // namespace TGameStartScreenView
