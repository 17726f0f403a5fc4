/*
 * Wires three float adapters to getX, getY and getZ, so reading an output ends in a new evaluation
 * of the vector input. The adapters point back at this object, which must outlive their users.
 * Without an input each component reads 0.
 */
#include "particle/particle_function_split.h"

#include "logger/logger.h"

ParticleFunctionSplit::ParticleFunctionSplit(const ParticleFunctionOutput<Vector3>* input) : input_(input)
{
    outputX_.emplace(this, &ParticleFunctionSplit::getX);
    outputY_.emplace(this, &ParticleFunctionSplit::getY);
    outputZ_.emplace(this, &ParticleFunctionSplit::getZ);
}

float ParticleFunctionSplit::getX(const ParticleIterator& particle) const
{
    DEBUG_CHECK(input_);
    return input_ ? input_->getValue(particle).x : 0.0f;
}

float ParticleFunctionSplit::getY(const ParticleIterator& particle) const
{
    DEBUG_CHECK(input_);
    return input_ ? input_->getValue(particle).y : 0.0f;
}

float ParticleFunctionSplit::getZ(const ParticleIterator& particle) const
{
    DEBUG_CHECK(input_);
    return input_ ? input_->getValue(particle).z : 0.0f;
}
