#pragma once
// The trophy room controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TTrophyRoomController {

// Unless a message box or tutorial is shown: the pointer event to the room.
void Update();

}  // namespace TTrophyRoomController
