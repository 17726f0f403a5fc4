#pragma once
// The main menu controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TMainMenuController {

// Quits at a finished game; else the pointer event to the menu.
void Update(TCorvelModel& model, TCorvelView& view);
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace TMainMenuController
