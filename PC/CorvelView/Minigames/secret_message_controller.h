#pragma once
// The controller of the secret-message puzzle in `GameState::Minigame`: the
// game script on enter; each frame the pointer, picking, dragging and
// dropping letters, the way out, the reward box once solved, "onFinish" and
// the loading screen once it is closed, and the use-cheats keys.
//
// Main thread only.

namespace TSecretMessageController {

// Starts the game script ("onEnter") and clears the cheat-finished flag.
void Initialize();
// One frame of the puzzle's input.
void Update();
// "onFinish" with "''" to the game script, when there is one.
void SendFinish();

}  // namespace TSecretMessageController
