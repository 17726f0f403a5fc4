#pragma once
// The view of `GameState::MessageBoxSave`: the loading background while the game saves.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TMainMenuLoadingStubView {

// View enter: adds the render stage with the loading background.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Steps the background.
void Update(double seconds);
// View leave: clears the render stages.
void Shutdown();

}  // namespace TMainMenuLoadingStubView
