#pragma once
// The controller of the skeleton puzzle in `GameState::Minigame`: the game
// script on enter; each frame the pointer, picking, dragging and dropping
// figures, the way out to "ep1_restful_pines", "onFinish" once the reward
// box is closed, and the use-cheats keys.
//
// Main thread only.

namespace TSkeletonHieroglyphController {

// Starts the game script ("onEnter") and clears the cheat-finished flag.
void Initialize();
// One frame of the puzzle's input.
void Update();
// "onFinish" with "''" to the game script, when there is one.
void SendFinish();

}  // namespace TSkeletonHieroglyphController
