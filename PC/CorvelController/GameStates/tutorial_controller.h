#pragma once
// The tutorial controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TTutorialController {

// While a tutorial is shown: the pointer event to it; a left release closes it.
void Update();

}  // namespace TTutorialController
