#pragma once
// The active parts of an emitter: the generator decides when particles are
// born and is the switch that starts and stops an effect; modifiers change
// live particles every step; the terminator removes them.

#include "particle/particle_emitter.h"

class ParticleGenerator {
public:
    virtual ~ParticleGenerator() = default;

    // Stores the flag; a change is passed on to onEnabledChanged.  While off
    // the generator emits nothing; live particles go on until they die.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Emits when enabled.
    void generateParticles(ParticleEmitter& emitter, double dt);

protected:
    virtual void generateParticlesImpl(ParticleEmitter& emitter, double dt) = 0;
    virtual void onEnabledChanged(bool enabled) {}

private:
    bool enabled_ = true;
};

class ParticleModifier {
public:
    virtual ~ParticleModifier() = default;

    // Modifies when enabled.
    void modifyParticles(ParticleEmitter& emitter, double dt);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }

protected:
    virtual void modifyParticlesImpl(ParticleEmitter& emitter, double dt) = 0;

private:
    bool enabled_ = true;
};

class ParticleTerminator {
public:
    virtual ~ParticleTerminator() = default;
    virtual void terminateParticles(ParticleEmitter& emitter, double dt) = 0;
};
