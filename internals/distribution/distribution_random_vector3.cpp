/*
 * Builds a unit vector from a height and an angle, then scales it; without a length distribution
 * the result is zero.
 */
#include "distribution/distribution_random_vector3.h"

#include <algorithm>
#include <cmath>

Vector3 DistributionRandomVector3::getValue() const
{
    // Equal steps in z cover equal areas of the sphere.
    const float z = 2.0f * randomUnit() - 1.0f;
    const float phi = 6.2831855f * randomUnit();
    const float theta = std::acos(std::clamp(z, -1.0f, 1.0f));
    const Vector3 direction(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
    const float length = length_ ? length_->getValue() : 0.0f;
    return direction * length;
}
