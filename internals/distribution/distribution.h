#pragma once
// Sources of values of one type, asked for a value every time one is needed:
// a fixed value or a uniform draw between two bounds.  Distributions are
// immutable and shared by reference count between the blocks of a particle
// layout and the runtime objects exported from them.  Random draws come from
// the game's random source (math/random.h): u = value / 32767.
//
// Main thread only (the random source is shared).

#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"
#include "math/random.h"

template <class T>
class Distribution : public virtual IntrusivePtrBase {
public:
    // A new draw on every call.
    virtual T getValue() const = 0;
};

namespace distribution_detail {

// What a default fixed distribution holds: zero, the zero vector, the
// identity quaternion.
template <class T>
inline T zero()
{
    return T{};
}

template <>
inline Quaternion zero<Quaternion>()
{
    return quaternionIdentity();
}

}  // namespace distribution_detail

template <class T>
class DistributionFixed : public Distribution<T> {
public:
    DistributionFixed() : value_(distribution_detail::zero<T>()) {}
    explicit DistributionFixed(const T& value) : value_(value) {}
    T getValue() const override { return value_; }
    const T& getFixedValue() const { return value_; }

private:
    T value_;
};

// (1 - u) * from + u * to with one draw u; for unsigned integers the sum is
// truncated, so `to` comes only when u is exactly 1.  Vectors use one u for all
// three components.
template <class T>
class DistributionRandomRange : public Distribution<T> {
public:
    DistributionRandomRange(const T& from, const T& to) : from_(from), to_(to) {}
    T getValue() const override
    {
        const float u = randomUnit();
        return interpolate(u);
    }
    const T& getFrom() const { return from_; }
    const T& getTo() const { return to_; }

private:
    T interpolate(float u) const;

    T from_;
    T to_;
};

template <>
inline float DistributionRandomRange<float>::interpolate(float u) const
{
    return (1.0f - u) * from_ + u * to_;
}

template <>
inline double DistributionRandomRange<double>::interpolate(float u) const
{
    return (1.0 - double(u)) * from_ + double(u) * to_;
}

template <>
inline unsigned int DistributionRandomRange<unsigned int>::interpolate(float u) const
{
    const float value = (1.0f - u) * float(from_) + u * float(to_);
    return static_cast<unsigned int>(value);
}

template <>
inline Vector3 DistributionRandomRange<Vector3>::interpolate(float u) const
{
    return (1.0f - u) * from_ + u * to_;
}
