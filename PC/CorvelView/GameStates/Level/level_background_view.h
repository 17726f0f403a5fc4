#pragma once
// The background of the level being played: textured layers, each with its
// particle effects, filled from the level file.
//
// Main thread only.

#include <cstdint>

namespace TLevelBackgroundView {

// Adds a layer showing the texture at (x, y, z).
void AddLayer(const char* texturePath, int32_t x, int32_t y, int32_t z);
// Adds a particle effect, started `startOffset` seconds in, to the last layer.
void AddParticles(const char* effectFile, double startOffset);

}  // namespace TLevelBackgroundView
