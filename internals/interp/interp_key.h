#pragma once
// One key of an interpolation track: the value with which the curve arrives
// (in) and leaves (out), the tangents on both sides, and the interpolation of
// the segment that starts here.

#include <cstdint>

#include "math/math_types.h"

namespace Interp {

enum KeyType : int32_t {
    KT_Step = 0,
    KT_Linear = 1,
    KT_Bezier = 2,
    KT_Hermite = 3,
    KT_Hermite2 = 4,  // behaves as KT_Hermite
};

class Key {
public:
    Key() = default;
    // in = out = value, tangents zero, flags false.
    Key(int32_t type, float time, float value) : type_(type), time_(time), in_(value), out_(value) {}

    int32_t getType() const { return type_; }
    void setType(int32_t type) { type_ = type; }
    bool isCorner() const { return corner_; }
    void setCorner(bool corner) { corner_ = corner; }
    bool isBroken() const { return broken_; }
    void setBroken(bool broken) { broken_ = broken; }
    float getTime() const { return time_; }
    void setTime(float time) { time_ = time; }
    float getIn() const { return in_; }
    void setIn(float value) { in_ = value; }
    float getOut() const { return out_; }
    void setOut(float value) { out_ = value; }
    // x in time units, y in value units; the incoming one normally points back.
    const Vector2& getInTangent() const { return inTangent_; }
    void setInTangent(const Vector2& tangent) { inTangent_ = tangent; }
    const Vector2& getOutTangent() const { return outTangent_; }
    void setOutTangent(const Vector2& tangent) { outTangent_ = tangent; }

private:
    int32_t type_ = KT_Linear;
    bool corner_ = false;
    bool broken_ = false;
    float time_ = 0.0f;
    float in_ = 0.0f;
    float out_ = 0.0f;
    Vector2 inTangent_{0.0f, 0.0f};
    Vector2 outTangent_{0.0f, 0.0f};
};

}  // namespace Interp
