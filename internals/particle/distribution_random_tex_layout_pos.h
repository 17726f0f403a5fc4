#pragma once
// A random slice of a texture's slice grid: the column from the first draw,
// the row from the second.  A slice count of 0 is not a valid grid; it gives
// column or row 0.
//
// Main thread only.

#include <cstdint>

#include "distribution/distribution.h"
#include "particle/particle_mesh_types.h"

namespace ParticleMesh {

class DistributionRandomTexLayoutPos : public Distribution<TextureLayoutPos> {
public:
    DistributionRandomTexLayoutPos(uint8_t slicesX, uint8_t slicesY) : slicesX_(slicesX), slicesY_(slicesY) {}
    TextureLayoutPos getValue() const override;
    uint8_t getSlicesX() const { return slicesX_; }
    uint8_t getSlicesY() const { return slicesY_; }

private:
    uint8_t slicesX_;
    uint8_t slicesY_;
};

}  // namespace ParticleMesh
