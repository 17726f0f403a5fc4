#pragma once
// Splits a vector source into three float sources.  Each output evaluates the
// input again, so a random input gives x, y and z from three draws.
//
// Main thread only.

#include <optional>

#include "math/math_types.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

// A float source that calls a member function of an object.
template <class T, class Owner>
class ParticleFunctionOutputMethod : public ParticleFunctionOutput<T> {
public:
    using Method = T (Owner::*)(const ParticleIterator&) const;
    ParticleFunctionOutputMethod(const Owner* owner, Method method) : owner_(owner), method_(method) {}
    T getValue(const ParticleIterator& particle) const override { return (owner_->*method_)(particle); }

private:
    const Owner* owner_;
    Method method_;
};

class ParticleFunctionSplit : public ParticleFunction {
public:
    explicit ParticleFunctionSplit(const ParticleFunctionOutput<Vector3>* input = nullptr);
    ParticleFunctionSplit(const ParticleFunctionSplit&) = delete;
    ParticleFunctionSplit& operator=(const ParticleFunctionSplit&) = delete;

    float getX(const ParticleIterator& particle) const;
    float getY(const ParticleIterator& particle) const;
    float getZ(const ParticleIterator& particle) const;

    const ParticleFunctionOutput<float>* getOutputX() const { return &*outputX_; }
    const ParticleFunctionOutput<float>* getOutputY() const { return &*outputY_; }
    const ParticleFunctionOutput<float>* getOutputZ() const { return &*outputZ_; }

private:
    const ParticleFunctionOutput<Vector3>* input_;
    // Destroyed z, y, x.
    std::optional<ParticleFunctionOutputMethod<float, ParticleFunctionSplit>> outputX_;
    std::optional<ParticleFunctionOutputMethod<float, ParticleFunctionSplit>> outputY_;
    std::optional<ParticleFunctionOutputMethod<float, ParticleFunctionSplit>> outputZ_;
};
