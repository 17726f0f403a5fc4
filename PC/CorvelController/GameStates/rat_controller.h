#pragma once
// The rat controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TRatController {

// While the plague-rat panel is shown: the pointer event to it (a move only
// over the speech bubble, which lies in front), then clears the frame input.
void Update();

}  // namespace TRatController
