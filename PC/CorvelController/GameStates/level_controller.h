#pragma once
// The level controller: passes the frame's pointer event on.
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
