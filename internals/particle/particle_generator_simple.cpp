/*
 * Turns elapsed time into bursts. A cycle start draws the interval, burst size and phase; each
 * step adds dt, and once the interval is used up the burst goes out and the next pair is drawn.
 * Surplus time carries over into the next interval.
 */
#include "particle/particle_generator_simple.h"

namespace {

constexpr double kMinInterval = 0.0001;

}  // namespace

ParticleGeneratorSimple::ParticleGeneratorSimple()
    : ParticleGeneratorSimple(IntrusivePtr<Distribution<float>>(new DistributionFixed<float>(0.0f)),
                              IntrusivePtr<Distribution<double>>(new DistributionFixed<double>(0.1)),
                              IntrusivePtr<Distribution<unsigned int>>(new DistributionFixed<unsigned int>(1u)))
{
}

ParticleGeneratorSimple::ParticleGeneratorSimple(const IntrusivePtr<Distribution<float>>& phase,
                                                 const IntrusivePtr<Distribution<double>>& time,
                                                 const IntrusivePtr<Distribution<unsigned int>>& burst)
    : phaseDistribution_(phase), timeDistribution_(time), burstDistribution_(burst)
{
    // The enabled flag starts out true, so a new generator gets no switch-on call that would start
    // its first cycle.
    startCycle();
}

// A copy starts a cycle of its own over the shared distributions.
ParticleGeneratorSimple::ParticleGeneratorSimple(const ParticleGeneratorSimple& other)
    : ParticleGeneratorSimple(other.phaseDistribution_, other.timeDistribution_, other.burstDistribution_)
{
}

void ParticleGeneratorSimple::startCycle()
{
    nextTime_ = timeDistribution_ ? timeDistribution_->getValue() : 0.0;
    nextBurst_ = burstDistribution_ ? burstDistribution_->getValue() : 0u;
    // Needs nextTime_ drawn first. Phase 0.5 with an interval of 0.2 counts 0.1 s as elapsed, so
    // the first burst comes 0.1 s later.
    accumulatedTime_ = double(phaseDistribution_ ? phaseDistribution_->getValue() : 0.0f) * nextTime_;
}

void ParticleGeneratorSimple::onEnabledChanged(bool enabled)
{
    if (enabled)
        startCycle();
}

void ParticleGeneratorSimple::generateParticlesImpl(ParticleEmitter& emitter, double dt)
{
    if (nextTime_ < kMinInterval)
        return;
    accumulatedTime_ += dt;
    if (accumulatedTime_ < nextTime_)
        return;
    // One long step can emit several bursts: 0.25 s accumulated at a fixed interval of 0.1 gives
    // two and leaves 0.05. The minimum also ends the loop on a drawn interval of 0, which would
    // never use up the time.
    while (nextTime_ >= kMinInterval) {
        accumulatedTime_ -= nextTime_;
        emitter.burstParticles(nextBurst_);
        nextTime_ = timeDistribution_ ? timeDistribution_->getValue() : 0.0;
        nextBurst_ = burstDistribution_ ? burstDistribution_->getValue() : 0u;
        if (nextTime_ > accumulatedTime_)
            break;
    }
}
