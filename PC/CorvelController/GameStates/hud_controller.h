#pragma once
// The hud controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace THudController {

// Unless an overlay covers it: the pointer event to the HUD.
void Update();
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace THudController
