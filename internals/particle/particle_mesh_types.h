#pragma once
// The per-particle drawing values of the particle-mesh component: where a
// particle's quad lies in the mesh, and which slice of the texture it shows.

#include <cstdint>

namespace ParticleMesh {

struct IndexRange {
    uint32_t firstIndex_ = 0;
    uint32_t numIndices_ = 0;
    uint32_t firstVertex_ = 0;
    uint32_t numVertices_ = 0;

    bool operator==(const IndexRange& o) const
    {
        return firstIndex_ == o.firstIndex_ && numIndices_ == o.numIndices_ &&
               firstVertex_ == o.firstVertex_ && numVertices_ == o.numVertices_;
    }
};

// Column and row of a slice of the texture's slice grid.
struct TextureLayoutPos {
    uint8_t column_ = 0;
    uint8_t row_ = 0;
};

}  // namespace ParticleMesh
