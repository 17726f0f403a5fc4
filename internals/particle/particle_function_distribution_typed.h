#pragma once
// A source that ignores the particle and returns a new draw of its
// distribution on every call.  Copies share the distribution.
//
// Main thread only.

#include "distribution/distribution.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

template <class T>
class ParticleFunctionDistributionTyped : public ParticleFunction, public ParticleFunctionOutput<T> {
public:
    // A fixed zero.
    ParticleFunctionDistributionTyped() : distribution_(new DistributionFixed<T>()) {}
    ParticleFunctionDistributionTyped(const ParticleFunctionDistributionTyped& other)
        : ParticleFunction(), ParticleFunctionOutput<T>(), distribution_(other.distribution_)
    {
    }
    explicit ParticleFunctionDistributionTyped(const IntrusivePtr<Distribution<T>>& distribution)
        : distribution_(distribution)
    {
    }

    T getValue(const ParticleIterator&) const override { return distribution_->getValue(); }
    const IntrusivePtr<Distribution<T>>& getDistribution() const { return distribution_; }
    void setDistribution(const IntrusivePtr<Distribution<T>>& distribution)
    {
        if (distribution)
            distribution_ = distribution;
    }

private:
    IntrusivePtr<Distribution<T>> distribution_;
};
