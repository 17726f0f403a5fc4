#pragma once
// The tutorial controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TTutorialController {

// While a tutorial is shown and nothing stands over it: the pointer event to
// it; the release of a left click pressed while it showed closes it; the
// frame's input is cleared.  A tutorial held back leaves the input alone.
void Update();

}  // namespace TTutorialController
