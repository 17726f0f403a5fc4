/*
 * Vector helpers that rotate by a quaternion, test a point against a convex polygon and draw a
 * random direction. They do not call one another; the first two rest on the small products defined
 * at the top.
 */
#include "math/math.h"

#include <cmath>
#include <cstdlib>

#include "logger/logger.h"
#include "math/random.h"

namespace {

struct Quat {
    float x, y, z, w;
};

// Hamilton product a * b.
Quat hamilton(const Quat& a, const Quat& b)
{
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    return Vector3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

}  // namespace

Vector3 rotateVector(const Vector3& v, const Quaternion& q)
{
    const Quat qq{q.x, q.y, q.z, q.w};
    // The conjugate is the inverse only for a unit quaternion; one of length 2 would also scale
    // the result by 4.
    const Quat conj{-q.x, -q.y, -q.z, q.w};
    const Quat r = hamilton(hamilton(qq, Quat{v.x, v.y, v.z, 0.0f}), conj);
    return Vector3(r.x, r.y, r.z);
}

bool isPointInsideConvexPoly(const Vector3& point, const Vector3* polyVertices, uint32_t numPolyVertices)
{
    DEBUG_CHECK(polyVertices);
    DEBUG_CHECK(numPolyVertices >= 3);
    if (!polyVertices || numPolyVertices < 3)
        return false;

    // The first corner supplies the normal, so the first three vertices must not lie in one line.
    const Vector3 sampleCross = cross(polyVertices[1] - polyVertices[0], polyVertices[2] - polyVertices[1]);
    DEBUG_CHECK(sampleCross != Vector3(0.0f, 0.0f, 0.0f));

    for (uint32_t i = 0; i < numPolyVertices; ++i) {
        const Vector3& a = polyVertices[i];
        const Vector3& b = polyVertices[(i + 1) % numPolyVertices];
        // Inside an edge this points along the normal, whichever way the polygon winds. Zero
        // passes, so boundary points count as inside.
        const Vector3 c = cross(b - a, point - b);
        float d = sampleCross.y * c.y;
        d += sampleCross.z * c.z;
        d += sampleCross.x * c.x;
        if (d < 0.0f)
            return false;
    }
    return true;
}

Vector3 randomUnitVector01()
{
    const double pi = 3.14159265358979323846;
    const float z = static_cast<float>(2.0 * randomInt() / kRandomMax - 1.0);
    const float azimuth = static_cast<float>(2.0 * pi * randomInt() / kRandomMax);
    // Rounding could push the difference below zero, and the root would then be NaN.
    const float r = std::sqrt(std::fmax(0.0f, 1.0f - z * z));
    const Vector3 unit(r * std::cos(azimuth), r * std::sin(azimuth), z);
    // Maps each component from -1..1 to 0..1: (0, 0, 1) becomes (0.5, 0.5, 1).
    return (unit + Vector3(1.0f)) * 0.5f;
}
