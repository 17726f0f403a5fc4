#pragma once
// The hud controller: passes the frame's pointer event on, and lets a drag
// out of the inventory bar take its item before the level or puzzle reads
// the event.
//
// Main thread only.

#include <cstdint>

namespace THudController {

// Unless an overlay covers it: the pointer event to the HUD, and to the
// inventory bar's drag with whether the left button is down.
void Update();
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace THudController
