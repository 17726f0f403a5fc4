#pragma once
// The modifiers of the particle layouts, each one pass over the live
// particles per step with dt taken to single precision once:
//  - LinearAddition: value := input + speed * dt;
//  - Gravity: velocity := input + gravity * dt (the offset computed once);
//  - VelocityMove: position := position + velocity * dt, each product a float.
// The terminator ParticleTerminatorLess removes every particle whose first
// value is below its second (strictly; NaN keeps it).  A missing input or
// output is a failed debug check (not for LinearAddition) and the pass is
// skipped.
//
// Main thread only.

#include "math/math_types.h"
#include "particle/particle_function.h"
#include "particle/particle_generator.h"
#include "particle/particle_parameter_typed.h"

class ParticleModifierLinearAddition : public ParticleModifier {
public:
    ParticleModifierLinearAddition() = default;
    ParticleModifierLinearAddition(const ParticleFunctionOutput<float>* valueInput,
                                   ParticleStorageTyped<float>* valueOutput, float speed)
        : valueInput_(valueInput), valueOutput_(valueOutput), speed_(speed)
    {
    }
    float getSpeed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }

protected:
    void modifyParticlesImpl(ParticleEmitter& emitter, double dt) override;

private:
    const ParticleFunctionOutput<float>* valueInput_ = nullptr;
    ParticleStorageTyped<float>* valueOutput_ = nullptr;
    float speed_ = 1.0f;
};

class ParticleModifierGravity : public ParticleModifier {
public:
    ParticleModifierGravity() = default;
    ParticleModifierGravity(const ParticleFunctionOutput<Vector3>* velocityInput,
                            ParticleStorageTyped<Vector3>* velocityOutput, const Vector3& gravity)
        : velocityInput_(velocityInput), velocityOutput_(velocityOutput), gravity_(gravity)
    {
    }
    Vector3 getGravity() const { return gravity_; }
    void setGravity(const Vector3& gravity) { gravity_ = gravity; }

protected:
    void modifyParticlesImpl(ParticleEmitter& emitter, double dt) override;

private:
    const ParticleFunctionOutput<Vector3>* velocityInput_ = nullptr;
    ParticleStorageTyped<Vector3>* velocityOutput_ = nullptr;
    Vector3 gravity_{0.0f, -9.8f, 0.0f};
};

class ParticleModifierVelocityMove : public ParticleModifier {
public:
    ParticleModifierVelocityMove() = default;
    ParticleModifierVelocityMove(const ParticleFunctionOutput<Vector3>* positionInput,
                                 const ParticleFunctionOutput<Vector3>* velocityInput,
                                 ParticleStorageTyped<Vector3>* positionOutput)
        : positionInput_(positionInput), velocityInput_(velocityInput), positionOutput_(positionOutput)
    {
    }

protected:
    void modifyParticlesImpl(ParticleEmitter& emitter, double dt) override;

private:
    const ParticleFunctionOutput<Vector3>* positionInput_ = nullptr;
    const ParticleFunctionOutput<Vector3>* velocityInput_ = nullptr;
    ParticleStorageTyped<Vector3>* positionOutput_ = nullptr;
};

class ParticleTerminatorLess : public ParticleTerminator {
public:
    ParticleTerminatorLess() = default;
    ParticleTerminatorLess(const ParticleFunctionOutput<float>* param1, const ParticleFunctionOutput<float>* param2)
        : param1_(param1), param2_(param2)
    {
    }
    void terminateParticles(ParticleEmitter& emitter, double dt) override;

private:
    const ParticleFunctionOutput<float>* param1_ = nullptr;
    const ParticleFunctionOutput<float>* param2_ = nullptr;
};
