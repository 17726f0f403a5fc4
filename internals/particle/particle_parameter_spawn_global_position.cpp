/*
 * Records the emitter's world position at birth, read once per call so that all particles of one
 * range share it.
 */
#include "particle/particle_parameter_spawn_global_position.h"

#include "logger/logger.h"

void ParticleParameterSpawnGlobalPosition::initParticles(const ParticleIterator& range)
{
    const Vector3 position = emitter_->getWorldPosition();
    for (ParticleIterator it = range; it.isValid(); ++it)
        positions_[it.getIndex()] = position;
}

void ParticleParameterSpawnGlobalPosition::setValue(const ParticleIterator&, const Vector3&)
{
    DEBUG_NOENTRY;
}
