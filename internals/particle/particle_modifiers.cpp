/*
 * Steps particle values by walking the live particles, reading value sources and writing storages.
 * Where source and storage are the same channel, a pass accumulates from step to step. The
 * terminator compares two sources and erases while it iterates.
 */
#include "particle/particle_modifiers.h"

#include "logger/logger.h"

void ParticleModifierLinearAddition::modifyParticlesImpl(ParticleEmitter& emitter, double dt)
{
    if (!valueInput_ || !valueOutput_)
        return;
    // Speed 2 and a dt of 0.5 add 1 to each value; a negative speed counts down, as for a
    // remaining lifetime.
    const float step = speed_ * static_cast<float>(dt);
    for (ParticleIterator it(emitter); it.isValid(); ++it)
        valueOutput_->setValue(it, valueInput_->getValue(it) + step);
}

void ParticleModifierGravity::modifyParticlesImpl(ParticleEmitter& emitter, double dt)
{
    DEBUG_CHECK(velocityInput_ && velocityOutput_);
    if (!velocityInput_ || !velocityOutput_)
        return;
    const float t = static_cast<float>(dt);
    const Vector3 offset(gravity_.x * t, gravity_.y * t, gravity_.z * t);
    for (ParticleIterator it(emitter); it.isValid(); ++it)
        velocityOutput_->setValue(it, velocityInput_->getValue(it) + offset);
}

void ParticleModifierVelocityMove::modifyParticlesImpl(ParticleEmitter& emitter, double dt)
{
    DEBUG_CHECK(positionInput_ && velocityInput_ && positionOutput_);
    if (!positionInput_ || !velocityInput_ || !positionOutput_)
        return;
    const float t = static_cast<float>(dt);
    for (ParticleIterator it(emitter); it.isValid(); ++it) {
        // Both inputs are read before the write, so the output may be the position channel itself.
        const Vector3 position = positionInput_->getValue(it);
        const Vector3 velocity = velocityInput_->getValue(it);
        const float dx = velocity.x * t;
        const float dy = velocity.y * t;
        const float dz = velocity.z * t;
        positionOutput_->setValue(it, Vector3(position.x + dx, position.y + dy, position.z + dz));
    }
}

void ParticleTerminatorLess::terminateParticles(ParticleEmitter& emitter, double)
{
    DEBUG_CHECK(param1_ && param2_);
    if (!param1_ || !param2_)
        return;
    // The loop header has no increment because eraseParticle returns the iterator to continue
    // from; advancing after an erase as well would skip a particle.
    for (ParticleIterator it(emitter); it.isValid();) {
        const float a = param1_->getValue(it);
        const float b = param2_->getValue(it);
        if (a < b)
            it = emitter.eraseParticle(it);
        else
            ++it;
    }
}
