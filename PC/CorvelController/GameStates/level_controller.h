#pragma once
// The level controller: turns the frame's input into clicks, item uses, drags
// and hover for the level's objects, and runs the debug keys (F7 and F8 show
// and hide the hit masks, F9 reads the level's objects again) when "use_cheats"
// is 1.
//
// Main thread only.

#include <cstdint>

namespace TLevelController {

// The frame's clicks, drags and hover to the level's objects; the cheat keys.
void Update();
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace TLevelController
