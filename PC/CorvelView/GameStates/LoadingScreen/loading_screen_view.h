#pragma once
// The view of `GameState::LoadingScreen`.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TLoadingScreenView {

// View enter: builds the loading screen and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Loads the level's textures; requests `GameState::Level` when done.
void Update(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: frees the screen, clears the render stages.
void Shutdown();

// Forgets the loading group last passed (profile or episode changed).
void Reset();

}  // namespace TLoadingScreenView
