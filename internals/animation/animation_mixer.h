#pragma once
// Mixers blend the values that several animations give one property in one
// frame.  A typed mixer holds at most maxMixedAnimations weighted values in
// fixed storage, reused every frame (cleared, filled, mixed): mixing
// allocates nothing.  Values are sorted by ascending weight (stable) and
// folded in: acc = blend(acc, v, W / (W + w)), W the weight accumulated
// before v.  Floats and vectors blend linearly, quaternions spherically;
// pictures and zooms do not blend (the lightest value wins).
//
// Main thread only.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "animation/animation.h"
#include "logger/logger.h"

class AnimationMixer {
public:
    virtual ~AnimationMixer() = default;
    // Stores the weight with the instance's current value; an instance of
    // another value type, or a value beyond the storage, is dropped.
    virtual void addAnimation(float weight, const AnimationInst& inst) = 0;
    // Forgets the stored values (the storage stays).
    virtual void clear() = 0;
    virtual bool isEmpty() const = 0;
};

namespace animation_detail {

// Values that do not blend: the first one stays.
template <class T>
T mixLinear(const T& a, const T&, float)
{
    DEBUG_NOENTRY;
    return a;
}

inline float mixLinear(float a, float b, float t)
{
    return (1.0f - t) * a + t * b;
}

inline Vector3 mixLinear(const Vector3& a, const Vector3& b, float t)
{
    return a * (1.0f - t) + b * t;
}

// Spherical, along the shorter arc; nearly equal rotations blend linearly.
inline Quaternion mixLinear(const Quaternion& a, const Quaternion& b0, float t)
{
    Quaternion b = b0;
    float d = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    if (d < 0.0f) {
        b = Quaternion(-b.w, -b.x, -b.y, -b.z);
        d = -d;
    }
    const float angle = std::acos(std::clamp(d, -1.0f, 1.0f));
    const float s = std::sin(angle);
    if (0.0001f > s) {
        const Quaternion q((1.0f - t) * a.w + t * b.w, (1.0f - t) * a.x + t * b.x, (1.0f - t) * a.y + t * b.y,
                           (1.0f - t) * a.z + t * b.z);
        const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
        return length > 0.0f ? Quaternion(q.w / length, q.x / length, q.y / length, q.z / length) : q;
    }
    const float wa = std::sin((1.0f - t) * angle) / s;
    const float wb = std::sin(t * angle) / s;
    return Quaternion(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
}

}  // namespace animation_detail

template <class T>
class AnimationMixerTyped : public AnimationMixer {
public:
    static constexpr uint32_t maxMixedAnimations = 20;

    struct WeightedValue {
        float weight = 0.0f;
        T value{};
    };

    void addAnimation(float weight, const AnimationInst& inst) override
    {
        DEBUG_CHECK(numWeightedValues_ < maxMixedAnimations);
        if (numWeightedValues_ >= maxMixedAnimations)
            return;
        const auto* typed = dynamic_cast<const AnimationTypedInst<T>*>(&inst);
        if (!typed)
            return;
        WeightedValue& slot = weightedValues_[numWeightedValues_++];
        slot.weight = weight;
        slot.value = typed->getCurrentValue();
    }
    void clear() override { numWeightedValues_ = 0; }
    bool isEmpty() const override { return numWeightedValues_ == 0; }

    // The blended value: a single value as it is, whatever its weight; none
    // without values, or when two or more weigh 0 or less in all.
    std::optional<T> mix()
    {
        DEBUG_CHECK(numWeightedValues_ > 0);
        if (numWeightedValues_ == 0)
            return std::nullopt;
        if (numWeightedValues_ == 1)
            return weightedValues_[0].value;
        float total = 0.0f;
        for (uint32_t i = 0; i < numWeightedValues_; ++i)
            total += weightedValues_[i].weight;
        if (!(total > 0.0f))
            return std::nullopt;
        // Insertion sort: stable, and no allocation.
        for (uint32_t i = 1; i < numWeightedValues_; ++i) {
            for (uint32_t j = i; j > 0 && weightedValues_[j].weight < weightedValues_[j - 1].weight; --j)
                std::swap(weightedValues_[j], weightedValues_[j - 1]);
        }
        T acc = weightedValues_[0].value;
        float accumulated = weightedValues_[0].weight;
        for (uint32_t i = 1; i < numWeightedValues_; ++i) {
            const float next = accumulated + weightedValues_[i].weight;
            const float t = next > 0.0f ? accumulated / next : 0.0f;
            acc = animation_detail::mixLinear(acc, weightedValues_[i].value, t);
            accumulated = next;
        }
        return acc;
    }

    uint32_t getNumValues() const { return numWeightedValues_; }

private:
    WeightedValue weightedValues_[maxMixedAnimations];
    uint32_t numWeightedValues_ = 0;
};
