#pragma once
// The trophy cut scenes viewer controller: passes the frame's pointer event on.
//
// Main thread only.

#include <cstdint>

namespace TTrophyCutScenesViewerController {

// The pointer event to the viewer.
void Update();

}  // namespace TTrophyCutScenesViewerController
