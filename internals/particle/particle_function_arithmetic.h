#pragma once
// Arithmetic particle functions over float and 3-vector sources: Add, Sub,
// Mul (float by float, vector by float), Div, Join (three floats into a
// vector) and Clamp.  Values are computed on every call from the inputs;
// inputs go Y before X, except in float Sub and Div.  A missing input is a
// failed debug check and gives zero.
//
// Main thread only.

#include <type_traits>

#include "logger/logger.h"
#include "math/math_types.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

template <class T>
class ParticleFunctionAdd : public ParticleFunction, public ParticleFunctionOutput<T> {
public:
    ParticleFunctionAdd() = default;
    ParticleFunctionAdd(const ParticleFunctionOutput<T>* x, const ParticleFunctionOutput<T>* y) : inputX_(x), inputY_(y) {}
    T getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_ && inputY_);
        if (!inputX_ || !inputY_)
            return T{};
        const T y = inputY_->getValue(particle);
        const T x = inputX_->getValue(particle);
        return x + y;
    }

private:
    const ParticleFunctionOutput<T>* inputX_ = nullptr;
    const ParticleFunctionOutput<T>* inputY_ = nullptr;
};

template <class T>
class ParticleFunctionSub : public ParticleFunction, public ParticleFunctionOutput<T> {
public:
    ParticleFunctionSub() = default;
    ParticleFunctionSub(const ParticleFunctionOutput<T>* x, const ParticleFunctionOutput<T>* y) : inputX_(x), inputY_(y) {}
    T getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_ && inputY_);
        if (!inputX_ || !inputY_)
            return T{};
        if constexpr (std::is_same_v<T, float>) {
            const T x = inputX_->getValue(particle);
            const T y = inputY_->getValue(particle);
            return x - y;
        } else {
            const T y = inputY_->getValue(particle);
            const T x = inputX_->getValue(particle);
            return x - y;
        }
    }

private:
    const ParticleFunctionOutput<T>* inputX_ = nullptr;
    const ParticleFunctionOutput<T>* inputY_ = nullptr;
};

// X scaled by Y: float by float, or a vector by a float.
template <class X, class Y, class R>
class ParticleFunctionMul : public ParticleFunction, public ParticleFunctionOutput<R> {
public:
    ParticleFunctionMul() = default;
    ParticleFunctionMul(const ParticleFunctionOutput<X>* x, const ParticleFunctionOutput<Y>* y) : inputX_(x), inputY_(y) {}
    R getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_ && inputY_);
        if (!inputX_ || !inputY_)
            return R{};
        const Y y = inputY_->getValue(particle);
        const X x = inputX_->getValue(particle);
        return x * y;
    }

private:
    const ParticleFunctionOutput<X>* inputX_ = nullptr;
    const ParticleFunctionOutput<Y>* inputY_ = nullptr;
};

// X / Y without a check: a zero divisor gives infinity or NaN.
template <class T>
class ParticleFunctionDiv : public ParticleFunction, public ParticleFunctionOutput<T> {
public:
    ParticleFunctionDiv() = default;
    ParticleFunctionDiv(const ParticleFunctionOutput<T>* x, const ParticleFunctionOutput<T>* y) : inputX_(x), inputY_(y) {}
    T getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_ && inputY_);
        if (!inputX_ || !inputY_)
            return T{};
        const T x = inputX_->getValue(particle);
        const T y = inputY_->getValue(particle);
        return x / y;
    }

private:
    const ParticleFunctionOutput<T>* inputX_ = nullptr;
    const ParticleFunctionOutput<T>* inputY_ = nullptr;
};

class ParticleFunctionJoin : public ParticleFunction, public ParticleFunctionOutput<Vector3> {
public:
    ParticleFunctionJoin() = default;
    ParticleFunctionJoin(const ParticleFunctionOutput<float>* x, const ParticleFunctionOutput<float>* y,
                         const ParticleFunctionOutput<float>* z)
        : inputX_(x), inputY_(y), inputZ_(z)
    {
    }
    Vector3 getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_ && inputY_ && inputZ_);
        if (!inputX_ || !inputY_ || !inputZ_)
            return Vector3(0.0f);
        const float x = inputX_->getValue(particle);
        const float y = inputY_->getValue(particle);
        const float z = inputZ_->getValue(particle);
        return Vector3(x, y, z);
    }

private:
    const ParticleFunctionOutput<float>* inputX_ = nullptr;
    const ParticleFunctionOutput<float>* inputY_ = nullptr;
    const ParticleFunctionOutput<float>* inputZ_ = nullptr;
};

// X limited to [minimum, maximum]; a minimum above the maximum always wins.
class ParticleFunctionClamp : public ParticleFunction, public ParticleFunctionOutput<float> {
public:
    ParticleFunctionClamp() = default;
    ParticleFunctionClamp(const ParticleFunctionOutput<float>* x, float minimum, float maximum)
        : inputX_(x), min_(minimum), max_(maximum)
    {
    }
    float getValue(const ParticleIterator& particle) const override
    {
        DEBUG_CHECK(inputX_);
        if (!inputX_)
            return 0.0f;
        const float x = inputX_->getValue(particle);
        const float m = max_ > x ? x : max_;
        return min_ < m ? m : min_;
    }
    float getMin() const { return min_; }
    float getMax() const { return max_; }

private:
    const ParticleFunctionOutput<float>* inputX_ = nullptr;
    float min_ = 0.0f;
    float max_ = 0.0f;
};
