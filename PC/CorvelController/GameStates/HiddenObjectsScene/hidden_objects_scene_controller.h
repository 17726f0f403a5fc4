#pragma once
// The controller of `GameState::HiddenObjectsScene`: finding, dragging,
// misses and the exit sign.
//
// Main thread only.

#include <cstdint>

#include "CorvelController/GameStates/corvel_controller.h"

namespace THiddenObjectsSceneController {

// Reads the frame's input; may request `GameState::LoadingScreen`.
void Update(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Nothing to free.
void Shutdown(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// No object held: the drag record of the controller enter.
void ResetDragRecord();

}  // namespace THiddenObjectsSceneController
