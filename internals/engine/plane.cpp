/*
 * Measures points and boxes against planes and finds the point three planes share. The results
 * rest on the signed value normal . p + d, which grows with the length of the normal; only its
 * sign matters to classify.
 */
#include "engine/plane.h"

#include "engine/mesh.h"

namespace {

// Summed from z to x, in single precision.
float dot3(const Vector3& a, const Vector3& b)
{
    return (a.z * b.z + a.y * b.y) + a.x * b.x;
}

// Determinant of the 3 x 3 matrix with the given rows.
float determinant(const Vector3& r0, const Vector3& r1, const Vector3& r2)
{
    return r0.x * (r1.y * r2.z - r1.z * r2.y) - r0.y * (r1.x * r2.z - r1.z * r2.x) +
           r0.z * (r1.x * r2.y - r1.y * r2.x);
}

}  // namespace

// Solving normal . point + d = 0 for d: normal (0, 0, 2) through (0, 0, 3) gives d = -6.
Plane::Plane(const Vector3& planeNormal, const Vector3& point)
    : normal(planeNormal), d(-dot3(planeNormal, point))
{
}

// d reads the member normal, which is ready because it is declared before d. Swapping the points b
// and c flips the positive side.
Plane::Plane(const Vector3& a, const Vector3& b, const Vector3& c)
    : normal(glm::cross(b - a, c - a)), d(-dot3(normal, a))
{
}

float Plane::distance(const Vector3& point) const
{
    return dot3(normal, point) + d;
}

int32_t Plane::classify(const Aabb& box) const
{
    // The near corner has the smallest signed value in the box and the far corner the largest, so
    // two tests replace eight. For normal (1, 0, 0) and d = -5, a box with x from 6 to 8 gives 1
    // at the near corner and returns 1; with x from 5 to 8 it gives 0 and 3 and returns 0.
    Vector3 nearCorner, farCorner;
    for (int i = 0; i < 3; ++i) {
        if (normal[i] > 0.0f) {
            nearCorner[i] = box.min[i];
            farCorner[i] = box.max[i];
        } else {
            nearCorner[i] = box.max[i];
            farCorner[i] = box.min[i];
        }
    }
    if (distance(nearCorner) > 0.0f)
        return 1;
    if (distance(farCorner) < 0.0f)
        return -1;
    return 0;
}

Vector3 Plane::intersect(const Plane& p1, const Plane& p2, const Plane& p3)
{
    const Vector3& n1 = p1.normal;
    const Vector3& n2 = p2.normal;
    const Vector3& n3 = p3.normal;
    const float det = determinant(n1, n2, n3);
    // The planes x = 1, y = 2 and z = 3 have d = -1, -2 and -3, so the right-hand side is (1, 2,
    // 3), the determinant 1 and the point (1, 2, 3).
    const Vector3 rhs(-p1.d, -p2.d, -p3.d);
    // Cramer's rule: column i of the normals' matrix replaced by the right-hand side.
    const float x = determinant(Vector3(rhs.x, n1.y, n1.z), Vector3(rhs.y, n2.y, n2.z),
                                Vector3(rhs.z, n3.y, n3.z));
    const float y = determinant(Vector3(n1.x, rhs.x, n1.z), Vector3(n2.x, rhs.y, n2.z),
                                Vector3(n3.x, rhs.z, n3.z));
    const float z = determinant(Vector3(n1.x, n1.y, rhs.x), Vector3(n2.x, n2.y, rhs.y),
                                Vector3(n3.x, n3.y, rhs.z));
    return Vector3(x / det, y / det, z / det);
}

bool Plane::intersect(const Plane& p1, const Plane& p2, const Plane& p3, Vector3& point)
{
    // Only an exact zero is refused; nearly parallel planes still give a point, which may lie very
    // far away.
    if (determinant(p1.normal, p2.normal, p3.normal) == 0.0f)
        return false;
    point = intersect(p1, p2, p3);
    return true;
}
