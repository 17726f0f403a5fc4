#pragma once
// The reactive text controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TReactiveTextController {

// The pointer event (and a left release as a click) to the reactive texts.
void Update();
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace TReactiveTextController
