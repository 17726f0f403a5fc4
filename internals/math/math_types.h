#pragma once
// The engine's math types over GLM, with the engine's own conventions:
//  - Matrix44 is row-major for row vectors: a point p maps to p * M, the
//    translation lives in the fourth row, and m[r][c] is row r, column c.
//    Its 16 floats are laid out exactly as a Direct3D matrix.
//  - mul(a, b) is the product a * b in that convention: a applies first.
//  - Quaternions are (x, y, z, w); quatMul(a, b) applies a first.
// GLM's own operator* on matrices and quaternions follows the column-vector
// convention; engine code uses the functions below instead.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix44 = glm::mat4;

inline Quaternion quaternionIdentity()
{
    return Quaternion(1.0f, 0.0f, 0.0f, 0.0f);  // GLM's constructor takes w first
}

inline Quaternion quaternion(float x, float y, float z, float w)
{
    return Quaternion(w, x, y, z);
}

// a then b.
inline Quaternion quatMul(const Quaternion& a, const Quaternion& b)
{
    return b * a;
}

inline Matrix44 matrixIdentity()
{
    return Matrix44(1.0f);
}

// a then b: (p * a) * b == p * mul(a, b).
inline Matrix44 mul(const Matrix44& a, const Matrix44& b)
{
    Matrix44 r(0.0f);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k)
                s += a[i][k] * b[k][j];
            r[i][j] = s;
        }
    return r;
}

inline Vector4 transform(const Vector4& p, const Matrix44& m)
{
    Vector4 r;
    for (int c = 0; c < 4; ++c)
        r[c] = p.x * m[0][c] + p.y * m[1][c] + p.z * m[2][c] + p.w * m[3][c];
    return r;
}

// p * M with w = 1, without the division by w.
inline Vector3 transformPoint(const Vector3& p, const Matrix44& m)
{
    return Vector3(transform(Vector4(p, 1.0f), m));
}

// p * M with w = 0 (directions).
inline Vector3 transformVector(const Vector3& v, const Matrix44& m)
{
    return Vector3(transform(Vector4(v, 0.0f), m));
}

inline Matrix44 matrixTranslation(const Vector3& t)
{
    Matrix44 m(1.0f);
    m[3][0] = t.x;
    m[3][1] = t.y;
    m[3][2] = t.z;
    return m;
}

inline Matrix44 matrixScaling(const Vector3& s)
{
    Matrix44 m(1.0f);
    m[0][0] = s.x;
    m[1][1] = s.y;
    m[2][2] = s.z;
    return m;
}

// The rotation matrix of a unit quaternion, for row vectors: p * M rotates p by q.
inline Matrix44 matrixRotation(const Quaternion& q)
{
    // glm::mat4_cast gives the column-vector matrix; its transpose is the
    // row-vector one, and GLM stores columns where we keep rows.
    Matrix44 c = glm::mat4_cast(q);
    Matrix44 m;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k)
            m[r][k] = c[r][k];
    return m;
}

inline Matrix44 matrixInverse(const Matrix44& m)
{
    return glm::inverse(m);
}

inline Matrix44 matrixTranspose(const Matrix44& m)
{
    return glm::transpose(m);
}

// Raw floats in Direct3D order (row-major).
inline const float* matrixData(const Matrix44& m)
{
    return &m[0][0];
}
