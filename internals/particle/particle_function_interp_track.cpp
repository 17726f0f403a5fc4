/*
 * Feeds an input source's value to one track for a float or three for a vector; a missing input
 * gives zero.
 */
#include "particle/particle_function_interp_track.h"

#include "logger/logger.h"

float ParticleFunctionInterpTrack::getValue(const ParticleIterator& particle) const
{
    DEBUG_CHECK(inputX_);
    if (!inputX_)
        return 0.0f;
    return track_.evaluate(inputX_->getValue(particle), true);
}

Vector3 ParticleFunctionInterpTrack3::getValue(const ParticleIterator& particle) const
{
    DEBUG_CHECK(inputX_);
    if (!inputX_)
        return Vector3(0.0f);
    // The input is read again for each axis, so a random source can give each track a different
    // position.
    const float x = trackX_.evaluate(inputX_->getValue(particle), true);
    const float y = trackY_.evaluate(inputX_->getValue(particle), true);
    const float z = trackZ_.evaluate(inputX_->getValue(particle), true);
    return Vector3(x, y, z);
}
