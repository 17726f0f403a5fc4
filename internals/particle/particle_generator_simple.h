#pragma once
// The generator of the particle layouts: bursts of a drawn size at drawn
// intervals.  A cycle starts at construction and at every switch-on: draw
// the interval, the burst size, then the phase, the fraction of the first
// interval that counts as already elapsed.  An interval drawn below 0.0001
// silences the generator until it is switched off and on.
//
// Main thread only.

#include "distribution/distribution.h"
#include "particle/particle_generator.h"

class ParticleGeneratorSimple : public ParticleGenerator {
public:
    // Phase 0, one particle every 0.1 s.
    ParticleGeneratorSimple();
    ParticleGeneratorSimple(const IntrusivePtr<Distribution<float>>& phase,
                            const IntrusivePtr<Distribution<double>>& time,
                            const IntrusivePtr<Distribution<unsigned int>>& burst);
    ParticleGeneratorSimple(const ParticleGeneratorSimple& other);

    const IntrusivePtr<Distribution<float>>& getPhaseDistribution() const { return phaseDistribution_; }
    const IntrusivePtr<Distribution<double>>& getTimeDistribution() const { return timeDistribution_; }
    const IntrusivePtr<Distribution<unsigned int>>& getBurstDistribution() const { return burstDistribution_; }
    double getNextTime() const { return nextTime_; }
    double getAccumulatedTime() const { return accumulatedTime_; }
    unsigned int getNextBurst() const { return nextBurst_; }

protected:
    void generateParticlesImpl(ParticleEmitter& emitter, double dt) override;
    void onEnabledChanged(bool enabled) override;

private:
    void startCycle();

    IntrusivePtr<Distribution<float>> phaseDistribution_;
    IntrusivePtr<Distribution<double>> timeDistribution_;
    IntrusivePtr<Distribution<unsigned int>> burstDistribution_;
    double nextTime_ = 0.0;
    double accumulatedTime_ = 0.0;
    unsigned int nextBurst_ = 0;
};
