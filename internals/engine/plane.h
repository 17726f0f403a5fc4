#pragma once
// A plane in 3D space: normal . p + d = 0, with the normal's side positive.
// The normal need not be of unit length.

#include <cstdint>

#include "math/math_types.h"

class Aabb;

class Plane {
public:
    Vector3 normal{0.0f, 0.0f, 0.0f};
    float d = 0.0f;

    Plane() = default;
    Plane(const Vector3& planeNormal, float distance) : normal(planeNormal), d(distance) {}
    // The plane through the point.
    Plane(const Vector3& planeNormal, const Vector3& point);
    // The plane through three points; the normal is (b - a) x (c - a), not normalised.
    Plane(const Vector3& a, const Vector3& b, const Vector3& c);

    // normal . point + d (a true distance only for a unit normal).
    float distance(const Vector3& point) const;
    // 1: the box lies wholly on the positive side; -1: wholly on the negative
    // side; 0: the plane cuts or touches it.
    int32_t classify(const Aabb& box) const;

    // The point on all three planes.  False, with the point untouched, when
    // the normals are linearly dependent and there is no single such point.
    static bool intersect(const Plane& p1, const Plane& p2, const Plane& p3, Vector3& point);
    // The same, giving the point; the result is not finite for dependent normals.
    static Vector3 intersect(const Plane& p1, const Plane& p2, const Plane& p3);
};
