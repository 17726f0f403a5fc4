#pragma once
// The rat controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TRatController {

// While the plague-rat panel is shown: the pointer event to it, then clears the frame input.
void Update();

}  // namespace TRatController
