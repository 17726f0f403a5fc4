#pragma once
// Images made in memory instead of read from files: the checkerboard behind the
// texture manager's default texture and a two-axis shading ramp.  Results are
// DevIL image names owned by the caller, 4 bytes a pixel in B, G, R, A order,
// row 0 at the top.  A colour argument is 0xAARRGGBB, whose bytes in memory
// give that order.

#include <cstdint>

class Texture;

namespace TextureGenerator {

// A width x height board of numCellsX x numCellsY cells, colour0 in the cell at
// the top-left corner and wherever the cell column plus row is even, colour1
// elsewhere.  Leftover pixels form an extra, narrower cell on the right and the
// bottom.
uint32_t createCheckersImage(uint32_t width, uint32_t height, uint32_t numCellsX,
                             uint32_t numCellsY, uint32_t colour0, uint32_t colour1);

// Red grows from left to right as (x / width)^exponentX, green from the last row
// to the first as ((height - 1 - y) / height)^exponentY, both scaled to 256 and
// truncated; blue and alpha are 0.
uint32_t createShadingImage(float exponentX, float exponentY, uint32_t width, uint32_t height);

// The shading image as a texture of the texture manager under the name; a
// texture already held under that name is returned as it is.  Null without a
// manager or when no frame could be made.
Texture* createShadingTexture(const char* textureName, float exponentX, float exponentY,
                              uint32_t width, uint32_t height);

}  // namespace TextureGenerator
