#pragma once
// The main menu's view.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/corvel_model.h"

namespace TMainMenuView {

// View enter: builds the menu and adds its render stage.
void Initialize(TCorvelModel& model);
// Runs the menu; may request `GameState::TrophyRoom`.
void Update(TCorvelModel& model, double seconds);
// View leave: frees the menu, clears the render stages.
void Shutdown();
// A pointer event for the menu.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Starts or continues the episode: the delayed calls, the saved game or level 0, then `GameState::LoadingScreen`.
void OnMainMenuPlayClick();
// Shuts down and starts again every view system (profile or episode changed).
void ShutdownAllSystems();

}  // namespace TMainMenuView
