/*
 * Gates the per-step work behind the enabled flag; steps taken while disabled never reach the
 * implementation.
 */
#include "particle/particle_generator.h"

void ParticleGenerator::setEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    // Stored before the hook runs, so isEnabled already gives the new state there.
    enabled_ = enabled;
    onEnabledChanged(enabled);
}

void ParticleGenerator::generateParticles(ParticleEmitter& emitter, double dt)
{
    if (enabled_)
        generateParticlesImpl(emitter, dt);
}

void ParticleModifier::modifyParticles(ParticleEmitter& emitter, double dt)
{
    if (enabled_)
        modifyParticlesImpl(emitter, dt);
}
