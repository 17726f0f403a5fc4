#pragma once
// Small vector helpers on top of the math types.

#include <cstdint>

#include "math/math_types.h"

// v rotated by the unit quaternion q: the vector part of q * (v, 0) * conj(q)
// (Hamilton product).  q is not normalised here.
Vector3 rotateVector(const Vector3& v, const Quaternion& q);

// Whether the point lies inside the convex polygon or on its border.  The
// first three vertices fix the winding the other edges are compared with, so
// either winding works; a point off the polygon's plane is judged by the side
// of each edge's wall it lies on.
bool isPointInsideConvexPoly(const Vector3& point, const Vector3* polyVertices, uint32_t numPolyVertices);

// A random point on the sphere of radius 0.5 around (0.5, 0.5, 0.5), from the
// game's random source (math/random.h).
Vector3 randomUnitVector01();
