#pragma once
// The shared state of the hidden-object scene.
//
// Main thread only.

#include <cstdint>

namespace THiddenObjectsScene {

// Nothing to free.
void Shutdown();

}  // namespace THiddenObjectsScene
