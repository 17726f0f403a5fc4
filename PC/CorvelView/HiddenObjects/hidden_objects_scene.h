#pragma once
// The shared state of the hidden-object scene: the hint's choice of an
// object still to be found.
//
// Main thread only.

#include <cstdint>

#include "math/math_types.h"

namespace THiddenObjectsScene {

// Nothing to free: the hook of the view systems' shut-down.
void Shutdown();
// The centre of a part still to be found in the current round, drawn from
// the game's random source among all unfound parts of its used slots (a
// part with a mask but no item picture counts as found); each step is
// logged ("[03]" .. "[07]", one "[12]" per candidate).  False, `position`
// unchanged, when nothing is left to find.
bool GetNotFoundObjectPos(Vector3& position);

}  // namespace THiddenObjectsScene
