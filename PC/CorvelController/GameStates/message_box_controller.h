#pragma once
// The message box controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TMessageBoxController {

// While a message box and no tutorial is shown: the pointer event to it, then clears the frame input.
void Update();
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace TMessageBoxController
