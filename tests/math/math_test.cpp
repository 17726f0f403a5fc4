/*
 * Checks the vector, quaternion and polygon helpers on inputs whose answers can be worked out by
 * hand, and the random direction helper by the spread of many samples. Rotations are compared with
 * known quarter turns, with two turns made one after the other, and with the matrix of the same
 * quaternion. The polygon tests also fix the answers on the border, off the plane, on NaN and on
 * an outline that starts with a straight line, where a check is logged and the answer is still
 * true.
 */
#include "math/math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "test_support/log_capture.h"

namespace {

void expectNear(const Vector3& a, const Vector3& b, float eps = 1e-6f)
{
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A quaternion holds the sine and cosine of half the turn, so 45 degrees here gives the 90 degree
// turns below.
const float s45 = std::sin(3.14159265f / 4.0f);
const float c45 = std::cos(3.14159265f / 4.0f);

TEST(MathHelpers, RotateVectorQuarterTurns)
{
    // Quarter turns about each axis, right-handed.
    expectNear(rotateVector(Vector3(1, 0, 0), quaternion(0, 0, s45, c45)), Vector3(0, 1, 0));
    expectNear(rotateVector(Vector3(0, 1, 0), quaternion(s45, 0, 0, c45)), Vector3(0, 0, 1));
    expectNear(rotateVector(Vector3(0, 0, 1), quaternion(0, s45, 0, c45)), Vector3(1, 0, 0));
    expectNear(rotateVector(Vector3(2, 3, 4), quaternionIdentity()), Vector3(2, 3, 4));
}

TEST(MathHelpers, RotateVectorAgreesWithQuaternionProductAndMatrix)
{
    const Quaternion a = quaternion(0, 0, s45, c45);  // quarter turn about z
    const Quaternion b = quaternion(s45, 0, 0, c45);  // quarter turn about x
    const Vector3 v(1, 2, 3);
    // quatMul(a, b) applies a first.
    expectNear(rotateVector(v, quatMul(a, b)), rotateVector(rotateVector(v, a), b), 1e-5f);
    // Here a takes x to y and b takes y to z; in the other order b would leave x alone and the
    // result would be y.
    expectNear(rotateVector(Vector3(1, 0, 0), quatMul(a, b)), Vector3(0, 0, 1), 1e-6f);
    // The rotation matrix of a quaternion turns row vectors the same way.
    expectNear(rotateVector(v, quatMul(a, b)), transformVector(v, matrixRotation(quatMul(a, b))), 1e-5f);
}

TEST(MathHelpers, PointInsideConvexPolygon)
{
    const std::vector<Vector3> ccw = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // The same square wound the other way: the answer must not depend on the winding.
    const std::vector<Vector3> cw = {{0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0}};
    struct Case {
        Vector3 p;
        bool inside;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 0}, true},   {{1, 0.5f, 0}, true},  {{0, 0, 0}, true},
        {{1.5f, 0.5f, 0}, false},  {{0.5f, -0.1f, 0}, false},
        {{0.5f, 0.5f, 7}, true},   // off the plane, inside every edge's wall
        {{NAN, 0.5f, 0}, true},    // comparisons with NaN never say no
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isPointInsideConvexPoly(c.p, ccw.data(), 4), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
        EXPECT_EQ(isPointInsideConvexPoly(c.p, cw.data(), 4), c.inside) << c.p.x << "," << c.p.y << "," << c.p.z;
    }
}

TEST(MathHelpers, CollinearFirstVerticesReportTheCheck)
{
    const std::vector<Vector3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}};
    LogCapture log;
    EXPECT_TRUE(isPointInsideConvexPoly(Vector3(5, 5, 0), line.data(), 4));
    EXPECT_TRUE(log.contains("debug check (sampleCross != Vector3(0.0f, 0.0f, 0.0f)) failed", 1));
}

TEST(MathHelpers, RandomUnitVector01LiesOnTheHalfSphere)
{
    std::srand(7);
    // Each bound starts at the opposite end of 0 to 1, so that samples can only pull it outwards.
    Vector3 lo(1), hi(0);
    for (int i = 0; i < 2000; ++i) {
        const Vector3 v = randomUnitVector01();
        EXPECT_NEAR(glm::length(v - Vector3(0.5f)), 0.5f, 1e-5f);
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Spread over the whole sphere, not just a corner of it.
    for (int k = 0; k < 3; ++k) {
        EXPECT_LT(lo[k], 0.05f);
        EXPECT_GT(hi[k], 0.95f);
    }
}

}  // namespace
