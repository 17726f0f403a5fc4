#pragma once
// The controller of `GameState::HiddenObjectsScene`: the frame's left
// button on the round's objects.  A press finds a plain object's part or
// picks a draggable object's piece up (part 0 is its drop target and does
// nothing); the release drops the held piece at once, onto the target (found,
// its collector shown) or back home (a miss the object's script hears).  A
// press on nothing is a miss; over the exit sign the release leaves for the
// level.  During the miss penalty clicks do nothing and the pointer is held
// at the last miss.  With "use_cheats" 1, F1 finishes the round and F3 held
// restarts it every frame.
//
// The held piece lives from the controller enter to the next; main thread
// only.

#include <cstdint>

#include "CorvelController/GameStates/corvel_controller.h"

namespace THiddenObjectsSceneController {

// Reads the frame's input; may request `GameState::LoadingScreen`
// (reload 0) by a click pressed and released on the exit sign, or by the
// round box's close.
void Update(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// Nothing to free.
void Shutdown(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);
// No object held and no press down: the drag record of the controller
// enter.
void ResetDragRecord();

}  // namespace THiddenObjectsSceneController
