#pragma once
// Track functions: a float source mapped through the function's own copy of
// one track (or three, one per component), looping as each track says.
// Later changes to the track the function was made from do not reach it.
//
// Main thread only.

#include "interp/interp_track.h"
#include "math/math_types.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"

class ParticleFunctionInterpTrack : public ParticleFunction, public ParticleFunctionOutput<float> {
public:
    ParticleFunctionInterpTrack(const ParticleFunctionOutput<float>* x, const Interp::Track& track)
        : track_(track), inputX_(x)
    {
    }
    float getValue(const ParticleIterator& particle) const override;

private:
    Interp::Track track_;
    const ParticleFunctionOutput<float>* inputX_;
};

class ParticleFunctionInterpTrack3 : public ParticleFunction, public ParticleFunctionOutput<Vector3> {
public:
    ParticleFunctionInterpTrack3(const ParticleFunctionOutput<float>* x, const Interp::Track& trackX,
                                 const Interp::Track& trackY, const Interp::Track& trackZ)
        : trackX_(trackX), trackY_(trackY), trackZ_(trackZ), inputX_(x)
    {
    }
    // The input is evaluated once per component, x first.
    Vector3 getValue(const ParticleIterator& particle) const override;

private:
    Interp::Track trackX_;
    Interp::Track trackY_;
    Interp::Track trackZ_;
    const ParticleFunctionOutput<float>* inputX_;
};
