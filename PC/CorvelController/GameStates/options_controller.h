#pragma once
// The options controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/corvel_model.h"

namespace TOptionsController {

// While the options panel is shown: the pointer event to it, then clears the frame input.
void Update(TCorvelModel& model);
// Nothing to set up.
void Initialize();
// Nothing to free.
void Shutdown();

}  // namespace TOptionsController
