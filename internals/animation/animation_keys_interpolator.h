#pragma once
// The interpolators of key-frame animations: a step (every value type), a
// straight line and a uniform Catmull-Rom spline (float and Vector3), and a
// zoom-aware line (ZoomValue: the object's position moves straight while its
// scale changes linearly).  Each is one shared, stateless instance.
//
// With k the cursor's key index, "prev" is the key before k (the last key
// for k = 0 when cyclic) and "next" the key k when it exists; the segment
// factor is the time in the segment over next's relative time, 1 when that
// is 0 or less.  Every interpolator needs at least one key (the animation
// answers without keys itself).

#include "animation/animation_keys.h"

namespace animation_detail {

template <class T, class Key>
float segmentFactor(const AnimationKeysCursor& cursor, const Key& next)
{
    if (next.relativeTime <= 0.0)
        return 1.0f;
    return static_cast<float>(cursor.keyTime / next.relativeTime);
}

// The two ends of the cursor's segment.  When only one exists its value is
// the answer (`only`); otherwise both are set and the factor is checked.
template <class T>
bool segmentEnds(const AnimationKeys<T>& animation, const AnimationKeysCursor& cursor,
                 const typename AnimationKeys<T>::Key*& prev, const typename AnimationKeys<T>::Key*& next,
                 float& factor, T& only)
{
    const uint32_t k = cursor.keyIndex;
    prev = animation.getPrevKey(k);
    next = k < animation.getNumKeys() ? &animation.getKey(k) : nullptr;
    if (!prev) {
        DEBUG_CHECK(next);
        only = next ? next->value : animation.getKey(0).value;
        return false;
    }
    if (!next) {
        only = prev->value;
        return false;
    }
    factor = segmentFactor<T>(cursor, *next);
    DEBUG_CHECK(factor >= 0.f && factor <= 1.f);
    return true;
}

}  // namespace animation_detail

template <class T>
class AnimationKeysInterpolatorConst : public AnimationKeysInterpolator<T> {
public:
    static const AnimationKeysInterpolatorConst& instance()
    {
        static const AnimationKeysInterpolatorConst interpolator;
        return interpolator;
    }

    T computeValue(const AnimationKeys<T>& animation, const AnimationKeysCursor& cursor) const override
    {
        const uint32_t k = cursor.keyIndex;
        if (k > 0)
            return animation.getKey(k - 1).value;
        if (const auto* prev = animation.getPrevKey(0))
            return prev->value;
        return animation.getKey(0).value;
    }
};

// Float and Vector3.
template <class T>
class AnimationKeysInterpolatorLinear : public AnimationKeysInterpolator<T> {
public:
    static const AnimationKeysInterpolatorLinear& instance()
    {
        static const AnimationKeysInterpolatorLinear interpolator;
        return interpolator;
    }

    T computeValue(const AnimationKeys<T>& animation, const AnimationKeysCursor& cursor) const override
    {
        const typename AnimationKeys<T>::Key* prev = nullptr;
        const typename AnimationKeys<T>::Key* next = nullptr;
        float f = 0.0f;
        T only{};
        if (!animation_detail::segmentEnds(animation, cursor, prev, next, f, only))
            return only;
        return prev->value * (1.0f - f) + next->value * f;
    }
};

// Float and Vector3, uniform Catmull-Rom through four keys.
template <class T>
class AnimationKeysInterpolatorCatmullRom : public AnimationKeysInterpolator<T> {
public:
    static const AnimationKeysInterpolatorCatmullRom& instance()
    {
        static const AnimationKeysInterpolatorCatmullRom interpolator;
        return interpolator;
    }

    T computeValue(const AnimationKeys<T>& animation, const AnimationKeysCursor& cursor) const override
    {
        const uint32_t i1 = animation.getPrevOrSameKeyIndex(cursor.keyIndex);
        const uint32_t i2 = animation.getNextOrSameKeyIndex(i1);
        const uint32_t i0 = animation.getPrevOrSameKeyIndex(i1);
        const uint32_t i3 = animation.getNextOrSameKeyIndex(i2);
        const double span = animation.getKey(i2).relativeTime;
        float t = 1.0f;
        if (span > 0.0) {
            t = static_cast<float>(cursor.keyTime / span);
            DEBUG_CHECK(t >= 0.0f && t <= 1.0f);
        }
        const T& p0 = animation.getKey(i0).value;
        const T& p1 = animation.getKey(i1).value;
        const T& p2 = animation.getKey(i2).value;
        const T& p3 = animation.getKey(i3).value;
        const float t2 = t * t;
        const float t3 = t2 * t;
        return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
                (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
               0.5f;
    }
};

// ZoomValue.
class AnimationKeysInterpolatorLinear2dZoom : public AnimationKeysInterpolator<ZoomValue> {
public:
    static const AnimationKeysInterpolatorLinear2dZoom& instance()
    {
        static const AnimationKeysInterpolatorLinear2dZoom interpolator;
        return interpolator;
    }

    ZoomValue computeValue(const AnimationKeys<ZoomValue>& animation,
                           const AnimationKeysCursor& cursor) const override
    {
        const AnimationKeys<ZoomValue>::Key* prev = nullptr;
        const AnimationKeys<ZoomValue>::Key* next = nullptr;
        float f = 0.0f;
        ZoomValue only;
        if (!animation_detail::segmentEnds(animation, cursor, prev, next, f, only))
            return only;
        const ZoomValue& a = prev->value;
        const ZoomValue& b = next->value;
        ZoomValue value;
        value.localAnchor = a.localAnchor * (1.0f - f) + b.localAnchor * f;
        const Vector3 localPosition = a.calcObjectLocalPosition() * (1.0f - f) + b.calcObjectLocalPosition() * f;
        value.scale = (1.0f - f) * a.scale + f * b.scale;
        value.parentAnchor = Vector2(localPosition.x, localPosition.y) + value.localAnchor * value.scale;
        const Vector3 d = value.calcObjectLocalPosition() - localPosition;
        DEBUG_CHECK(d.x * d.x + d.y * d.y + d.z * d.z < 1e-3f);
        return value;
    }
};
