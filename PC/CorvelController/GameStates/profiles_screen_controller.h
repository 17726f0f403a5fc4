#pragma once
// The profiles screen controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TProfilesScreenController {

// While the profiles screen is shown: the pointer event and the typed name to it.
void Update(TCorvelModel& model, TCorvelView& view);

}  // namespace TProfilesScreenController
