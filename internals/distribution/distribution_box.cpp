/*
 * Interpolates each component with its own draw, in separate statements because argument
 * evaluation order is unspecified.
 */
#include "distribution/distribution_box.h"

Vector3 DistributionBox::getValue() const
{
    const float uz = randomUnit();
    const float uy = randomUnit();
    const float ux = randomUnit();
    return Vector3((1.0f - ux) * from_.x + ux * to_.x, (1.0f - uy) * from_.y + uy * to_.y,
                   (1.0f - uz) * from_.z + uz * to_.z);
}
