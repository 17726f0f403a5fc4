/*
 * Picks a grid cell from the remainders of two random draws.
 */
#include "particle/distribution_random_tex_layout_pos.h"

namespace ParticleMesh {

TextureLayoutPos DistributionRandomTexLayoutPos::getValue() const
{
    // Both draws happen even for a zero count, so the shared sequence always advances by two.
    const int32_t first = randomInt();
    const int32_t second = randomInt();
    TextureLayoutPos pos;
    pos.column_ = slicesX_ ? static_cast<uint8_t>(first % slicesX_) : 0;
    pos.row_ = slicesY_ ? static_cast<uint8_t>(second % slicesY_) : 0;
    return pos;
}

}  // namespace ParticleMesh
