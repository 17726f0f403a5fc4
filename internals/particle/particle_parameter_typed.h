#pragma once
// Typed per-particle channels.  ParticleStorageTyped<T> is the write side of
// a value (what modifiers hold), ParticleFunctionOutput<T> the read side (what
// functions, terminators and mesh modifiers hold); ParticleParameterTyped<T>
// ties both to a parameter the emitter lists.  ParticleParameterTypedSimple<T>
// stores one value per slot and gives new particles values drawn from its
// distribution: one value per burst when burst-collective, else one per
// particle in walk order.
//
// Main thread only.

#include <vector>

#include "distribution/distribution.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

template <class T>
class ParticleStorageTyped {
public:
    virtual ~ParticleStorageTyped() = default;
    virtual void setValue(const ParticleIterator& particle, const T& value) = 0;
};

template <class T>
class ParticleParameterTyped : public ParticleParameter,
                               public ParticleFunctionOutput<T>,
                               public ParticleStorageTyped<T> {
};

template <class T>
class ParticleParameterTypedSimple : public ParticleParameterTyped<T> {
public:
    ParticleParameterTypedSimple(const IntrusivePtr<Distribution<T>>& distribution, bool burstCollective)
        : distribution_(distribution), burstCollective_(burstCollective)
    {
    }
    // A copy shares the distribution.
    ParticleParameterTypedSimple(const ParticleParameterTypedSimple&) = default;

    void initParticles(const ParticleIterator& newParticles) override
    {
        if (!distribution_)
            return;
        if (burstCollective_) {
            // One draw per burst, even an empty one.
            const T value = distribution_->getValue();
            for (ParticleIterator it = newParticles; it.isValid(); ++it)
                values_[it.getIndex()] = value;
            return;
        }
        for (ParticleIterator it = newParticles; it.isValid(); ++it)
            values_[it.getIndex()] = distribution_->getValue();
    }
    // Values of live slots are kept; new slots get T's zero.
    void resize(uint32_t count) override { values_.resize(count); }
    T getValue(const ParticleIterator& particle) const override { return values_[particle.getIndex()]; }
    void setValue(const ParticleIterator& particle, const T& value) override
    {
        values_[particle.getIndex()] = value;
    }

    const IntrusivePtr<Distribution<T>>& getDistribution() const { return distribution_; }
    void setDistribution(const IntrusivePtr<Distribution<T>>& distribution) { distribution_ = distribution; }
    bool isBurstCollective() const { return burstCollective_; }
    void setBurstCollective(bool burstCollective) { burstCollective_ = burstCollective; }
    size_t getNumValues() const { return values_.size(); }

private:
    std::vector<T> values_;
    IntrusivePtr<Distribution<T>> distribution_;
    bool burstCollective_;
};
