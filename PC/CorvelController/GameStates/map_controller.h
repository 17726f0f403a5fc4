#pragma once
// The map controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TMapController {

// While the map is shown: the pointer event to it, then clears the frame input.
void Update();

}  // namespace TMapController
