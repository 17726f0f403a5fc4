#pragma once
// A channel that remembers, for every particle, where the emitter's node was
// in the world when the particle was born.  Read-only: particles keep their
// birth position.
//
// Main thread only.

#include <vector>

#include "math/math_types.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

class ParticleParameterSpawnGlobalPosition : public ParticleParameter,
                                             public ParticleFunctionOutput<Vector3> {
public:
    // The emitter whose world position is recorded; adding the parameter to
    // it sizes the channel.
    explicit ParticleParameterSpawnGlobalPosition(const ParticleEmitter& emitter) : emitter_(&emitter) {}

    // Stores the emitter's current world position for every new particle.
    void initParticles(const ParticleIterator& range) override;
    void resize(uint32_t capacity) override { positions_.resize(capacity); }
    // Not supported: logged, nothing stored.
    virtual void setValue(const ParticleIterator& particle, const Vector3& value);
    Vector3 getValue(const ParticleIterator& particle) const override
    {
        return positions_[particle.getIndex()];
    }

private:
    const ParticleEmitter* emitter_;
    std::vector<Vector3> positions_;
};
