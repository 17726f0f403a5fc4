#pragma once
// The credits controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TCreditsController {

// A left release requests `GameState::MainMenu`; the pointer event to the credits.
void Update(TCorvelModel& model, TCorvelView& view);
// Nothing to set up.
void Initialize();

}  // namespace TCreditsController
