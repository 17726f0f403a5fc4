#include "engine/plane.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/mesh.h"

namespace {

TEST(Plane, ConstructionAndDistance)
{
    const Plane p(Vector3(0, 1, 0), Vector3(0, 2, 0));
    EXPECT_FLOAT_EQ(p.d, -2.0f);
    EXPECT_FLOAT_EQ(p.distance(Vector3(5, 3, 7)), 1.0f);

    // Through three points: normal (b - a) x (c - a), not normalised.
    const Plane q(Vector3(0, 0, 1), Vector3(2, 0, 1), Vector3(0, 3, 1));
    EXPECT_EQ(q.normal, Vector3(0, 0, 6));
    EXPECT_FLOAT_EQ(q.d, -6.0f);
    EXPECT_FLOAT_EQ(q.distance(Vector3(4, 4, 2)), 6.0f);
}

TEST(Plane, ClassifiesBoxes)
{
    const Aabb box(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    const struct {
        Vector3 normal;
        float d;
        int expected;
    } cases[] = {
        {{0, 1, 0}, -2, -1},  // plane y = 2, box below
        {{0, 1, 0}, 2, 1},    // plane y = -2, box above
        {{0, 1, 0}, 0, 0},    // cuts through
        {{0, 1, 0}, -1, 0},   // touches the top face
        {{0, -1, 0}, -2, -1}, // facing down, box on the far side
        {{1, 1, 1}, -3.5f, -1},
        {{1, 1, 1}, -2.5f, 0},  // only the (1, 1, 1) corner is past it
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plane(c.normal, c.d).classify(box), c.expected)
            << c.normal.x << "," << c.normal.y << "," << c.normal.z << " d " << c.d;
}

TEST(Plane, BoxAgainstASetOfPlanes)
{
    const Aabb box(Vector3(-1, -1, -1), Vector3(1, 1, 1));
    EXPECT_EQ(box.classify({}), 1);
    const Plane above(Vector3(0, 1, 0), 2.0f);     // 1
    const Plane cutting(Vector3(1, 0, 0), 0.0f);   // 0
    const Plane below(Vector3(0, 1, 0), -2.0f);    // -1
    EXPECT_EQ(box.classify({above, above}), 1);
    EXPECT_EQ(box.classify({above, cutting}), 0);
    EXPECT_EQ(box.classify({cutting, below, above}), -1);
}

TEST(Plane, ThreePlanesMeetInOnePoint)
{
    const Plane x(Vector3(1, 0, 0), -1.0f), y(Vector3(0, 1, 0), -2.0f), z(Vector3(0, 0, 1), -3.0f);
    EXPECT_EQ(Plane::intersect(x, y, z), Vector3(1, 2, 3));

    // Tilted planes through (1, -2, 0.5).
    const Vector3 point(1, -2, 0.5f);
    const Plane a(Vector3(1, 1, 0), point), b(Vector3(0, 2, -1), point), c(Vector3(3, 0, 1), point);
    const Vector3 met = Plane::intersect(a, b, c);
    EXPECT_NEAR(met.x, 1.0f, 1e-5f);
    EXPECT_NEAR(met.y, -2.0f, 1e-5f);
    EXPECT_NEAR(met.z, 0.5f, 1e-5f);

    // Parallel planes share no single point: reported, the point untouched.
    Vector3 out(7, 7, 7);
    EXPECT_FALSE(Plane::intersect(x, Plane(Vector3(2, 0, 0), 1.0f), z, out));
    EXPECT_EQ(out, Vector3(7, 7, 7));
    EXPECT_TRUE(Plane::intersect(x, y, z, out));
    EXPECT_EQ(out, Vector3(1, 2, 3));
}

}  // namespace
