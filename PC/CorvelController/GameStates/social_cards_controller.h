#pragma once
// The social cards controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TSocialCardsController {

// The pointer event to the album.
void Update();

}  // namespace TSocialCardsController
