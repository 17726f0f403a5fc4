#include "interp/interp_track.h"

#include <cmath>

#include "logger/logger.h"

namespace Interp {

namespace {

// Below this a segment has no length.
constexpr float kMinSpan = 1.1754944e-38f;

// The quadratic Bezier piece (p0, p1, p2) over (time, value) at the time t;
// `fallback` when no parameter in the piece reaches t.
float quadraticAt(const Vector2& p0, const Vector2& p1, const Vector2& p2, float t, float fallback)
{
    const float a = p0.x - 2.0f * p1.x + p2.x;
    const float b = 2.0f * (p1.x - p0.x);
    const float c = p0.x - t;
    float roots[2];
    int numRoots = 0;
    if (std::fabs(a) <= 0.00001f) {
        if (b != 0.0f)
            roots[numRoots++] = -c / b;
    } else {
        const float d = b * b - 4.0f * a * c;
        if (d == 0.0f) {
            roots[numRoots++] = -b / (2.0f * a);
        } else if (d > 0.0f) {
            const float root = std::sqrt(d);
            roots[numRoots++] = (root - b) / (2.0f * a);
            roots[numRoots++] = (-b - root) / (2.0f * a);
        }
    }
    if (numRoots == 0)
        return fallback;
    // Of two roots the one nearer the middle; on a tie the second.
    float s = roots[0];
    if (numRoots == 2 && std::fabs(0.5f - roots[1]) <= std::fabs(0.5f - roots[0]))
        s = roots[1];
    if (!std::isfinite(s))
        return fallback;
    const float r = 1.0f - s;
    return r * r * p0.y + 2.0f * s * r * p1.y + s * s * p2.y;
}

// Slope of a Hermite tangent; a vertical tangent counts as flat.
float slope(float span, const Vector2& tangent)
{
    return tangent.x != 0.0f ? span * tangent.y / tangent.x : 0.0f;
}

}  // namespace

uint32_t Track::addKey(const Key& key)
{
    size_t index = 0;
    while (index < keys_.size() && !(keys_[index].getTime() > key.getTime()))
        ++index;
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(index), key);
    return static_cast<uint32_t>(index);
}

void Track::removeKey(uint32_t index)
{
    if (index < keys_.size())
        keys_.erase(keys_.begin() + index);
}

int32_t Track::findSegment(float time) const
{
    for (size_t i = 0; i + 1 < keys_.size(); ++i)
        if (keys_[i].getTime() <= time && time <= keys_[i + 1].getTime())
            return static_cast<int32_t>(i);
    return -1;
}

float Track::evaluate(float t, bool allowLooping) const
{
    if (keys_.empty())
        return 0.0f;
    const Key& first = keys_.front();
    const Key& last = keys_.back();
    const float span = last.getTime() - first.getTime();
    const bool canLoop = keys_.size() >= 2 && allowLooping;
    if (t < first.getTime()) {
        if (!(canLoop && loopedLeft_))
            return first.getIn();
        // A track whose keys share one time has nothing to repeat.
        if (!(span > 0.0f))
            return first.getOut();
        t = last.getTime() - std::fmod(first.getTime() - t, span);
    }
    if (t >= last.getTime()) {
        if (!(canLoop && loopedRight_))
            return last.getOut();
        if (!(span > 0.0f))
            return first.getOut();
        t = first.getTime() + std::fmod(t - last.getTime(), span);
    }
    const int32_t i = findSegment(t);
    if (i < 0) {
        DEBUG_NOENTRY;  // only a NaN time gets here
        return 0.0f;
    }
    const Key& k0 = keys_[size_t(i)];
    const Key& k1 = keys_[size_t(i) + 1];
    const float length = k1.getTime() - k0.getTime();
    if (length <= kMinSpan)
        return k0.getOut();
    return evaluateSegment(uint32_t(i), (t - k0.getTime()) / length);
}

float Track::evaluateSegment(uint32_t index, float u) const
{
    const Key& k0 = keys_[index];
    const Key& k1 = keys_[index + 1];
    const float span = k1.getTime() - k0.getTime();
    switch (k0.getType()) {
    case KT_Step:
        return k0.getOut();
    case KT_Linear:
        return (1.0f - u) * k0.getOut() + u * k1.getIn();
    case KT_Bezier: {
        // The cubic is replaced by two quadratic pieces meeting halfway
        // between the control points.
        const Vector2 p0(k0.getTime(), k0.getOut());
        const Vector2 p3(k1.getTime(), k1.getIn());
        const Vector2 c0 = p0 + span * k0.getOutTangent();
        const Vector2 c1 = p3 + span * k1.getInTangent();
        const Vector2 m = (c0 + c1) * 0.5f;
        const float t = k0.getTime() + span * u;
        if (m.x > t)
            return quadraticAt(p0, c0, m, t, k0.getOut());
        return quadraticAt(m, c1, p3, t, k0.getOut());
    }
    case KT_Hermite:
    case KT_Hermite2: {
        const float m0 = slope(span, k0.getOutTangent());
        const float m1 = slope(span, k1.getInTangent());
        const float u2 = u * u;
        const float u3 = u2 * u;
        return (2.0f * u3 - 3.0f * u2 + 1.0f) * k0.getOut() + (u3 - 2.0f * u2 + u) * m0 +
               (3.0f * u2 - 2.0f * u3) * k1.getIn() + (u3 - u2) * m1;
    }
    default:
        DEBUG_NOENTRY;
        return 0.0f;
    }
}

}  // namespace Interp
