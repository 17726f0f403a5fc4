#pragma once
// The cut scenes controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TCutScenesController {

// While a cut scene plays: Esc stops it; the pointer event to it; clears the frame input.
void Update();

}  // namespace TCutScenesController
