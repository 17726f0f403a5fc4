/*
 * Builds the matrices a view draws with. Both public set-ups note the projection kind, build the
 * projection and hand it to setup(), which derives the rest from the camera's world matrix. The
 * free builders reduce to two off-centre forms: a field of view becomes a near-plane size, and a
 * size becomes symmetric edges.
 */
#include "engine/view.h"

#include <cmath>

void View::setup(const Matrix44& cameraWorld, const Matrix44& projection, bool sortAlongAxis)
{
    sortAlongAxis_ = sortAlongAxis;
    // Row 2 of the world matrix is the camera's local z axis in world space; any scale in it is
    // kept.
    axis_ = Vector3(cameraWorld[2][0], cameraWorld[2][1], cameraWorld[2][2]);
    viewMatrix_ = matrixInverse(cameraWorld);
    projectionMatrix_ = projection;
    // Row vectors meet the left factor first, so the view comes before the projection.
    viewProjectionMatrix_ = mul(viewMatrix_, projectionMatrix_);
}

void View::setupOrtho(float width, float height, float nearZ, float farZ,
                      const Matrix44& cameraWorld, bool sortAlongAxis)
{
    orthographic_ = true;
    setup(cameraWorld, matrixOrtho(width, height, nearZ, farZ, false, true), sortAlongAxis);
}

void View::setupPerspective(float fovDegrees, float aspect, float nearZ, float farZ,
                            const Matrix44& cameraWorld, bool sortAlongAxis)
{
    orthographic_ = false;
    setup(cameraWorld,
          matrixPerspectiveFov(fovDegrees * 0.017453292f, aspect, nearZ, farZ, false, true),
          sortAlongAxis);
}

Matrix44 matrixOrthoOffCenter(float l, float r, float b, float t, float n, float f,
                              bool rightHanded, bool zeroToOneDepth)
{
    const float s = rightHanded ? -1.0f : 1.0f;
    Matrix44 m(1.0f);
    m[0][0] = 2.0f / (r - l);
    m[1][1] = 2.0f / (t - b);
    m[3][0] = -(r + l) / (r - l);
    m[3][1] = -(t + b) / (t - b);
    // With n = 1, f = 101 and s = 1 this branch gives 0.01 and -0.01, so z = 1 maps to 0 and z =
    // 101 to 1; the other branch maps the same range to -1..1. Equal n and f would divide by zero.
    if (zeroToOneDepth) {
        m[2][2] = s / (f - n);
        m[3][2] = -n / (f - n);
    } else {
        m[2][2] = 2.0f * s / (f - n);
        m[3][2] = -(f + n) / (f - n);
    }
    return m;
}

Matrix44 matrixOrtho(float width, float height, float n, float f, bool rightHanded,
                     bool zeroToOneDepth)
{
    return matrixOrthoOffCenter(-width / 2, width / 2, -height / 2, height / 2, n, f, rightHanded,
                                zeroToOneDepth);
}

Matrix44 matrixPerspectiveOffCenter(float l, float r, float b, float t, float n, float f,
                                    bool rightHanded, bool zeroToOneDepth)
{
    const float s = rightHanded ? -1.0f : 1.0f;
    Matrix44 m(1.0f);
    m[0][0] = 2.0f * n / (r - l);
    m[1][1] = 2.0f * n / (t - b);
    m[2][0] = -s * (r + l) / (r - l);
    m[2][1] = -s * (t + b) / (t - b);
    // Makes w the distance in front of the camera for either handedness; m[3][3] is cleared so
    // that the identity's 1 is not added to it.
    m[2][3] = s;
    m[3][3] = 0.0f;
    if (zeroToOneDepth) {
        m[2][2] = s * f / (f - n);
        m[3][2] = -f * n / (f - n);
    } else {
        m[2][2] = s * (f + n) / (f - n);
        m[3][2] = -2.0f * f * n / (f - n);
    }
    return m;
}

Matrix44 matrixPerspective(float width, float height, float n, float f, bool rightHanded,
                           bool zeroToOneDepth)
{
    return matrixPerspectiveOffCenter(-width / 2, width / 2, -height / 2, height / 2, n, f,
                                      rightHanded, zeroToOneDepth);
}

Matrix44 matrixPerspectiveFov(float fov, float aspect, float n, float f, bool rightHanded,
                              bool zeroToOneDepth)
{
    // fov is the full horizontal angle in radians. With n = 1, 90 degrees and aspect 2, the near
    // plane is 2 wide and 1 high, so x is scaled by 1 and y by 2.
    const float width = 2.0f * n * std::tan(fov / 2.0f);
    return matrixPerspective(width, width / aspect, n, f, rightHanded, zeroToOneDepth);
}
