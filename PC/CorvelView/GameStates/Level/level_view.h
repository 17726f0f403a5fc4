#pragma once
// The view of `GameState::Level`: the level being played with its overlays.
//
// Main thread only.

#include <cstdint>

namespace TLevelView {

// View enter: the checkpoint save, then the level is built and its render stage added.
void Initialize();
// Plays the level.
void Update(double seconds);
// View leave: frees the level, clears the render stages.
void Shutdown();
// Sends "onShowMenu" to the level script.
void OnShowMenu();

}  // namespace TLevelView
