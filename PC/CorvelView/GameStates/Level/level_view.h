#pragma once
// The view of `GameState::Level`: the level being played.  It owns the
// level's script instance (one script per episode whose script states are
// the levels), the background and the objects, drives the overlays in a
// fixed order, sends the level's script events, applies a requested level
// change and draws everything through TLevelRenderStage.  Entering a level
// saves the game first (the checkpoint) when "use_save" is 1.
//
// Main thread only.

#include <cstdint>

namespace TLevelView {

// View enter: the checkpoint save, then the level's script, background,
// objects and overlays, and its render stage on the game's render window.
void Initialize();
// Plays the level for `seconds`: overlays, delayed calls, objects, the
// script's "onShowMenu", "onLevelEnter", "onUpdate" and ability events, then
// a requested level change (through the loading screen).  While a cut scene
// is shown only the cut scene and the cursor move.
void Update(double seconds);
// View leave: removes the window's render stages and frees the level.
void Shutdown();
// Sends "onShowMenu" to the level script (nothing without one).
void OnShowMenu();

// Updates since the level was entered (0 after entering and after leaving).
int32_t GetFramesShown();

}  // namespace TLevelView
