#pragma once
// The runtime of one particle effect: a pool of particle slots linked into a
// live list (newest first) and a free list, the per-particle parameters that
// hold every value of a particle in an array indexed by slot, and the
// generator, modifiers and terminator that run in every step.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/math_types.h"

class ParticleEmitter;
class ParticleFunction;
class ParticleGenerator;
class ParticleModifier;
class ParticleTerminator;

// Ends a list of slots.
constexpr uint32_t kParticleNone = 0xFFFFFFFFu;
// The most particles one emitter holds: far above any effect drawn on a
// screen, and small enough that the pool and its parameters stay within
// memory whatever burst a layout file asks for.
constexpr uint32_t kMaxParticlesPerEmitter = 1u << 20;

// A walk over the live list, or over a run of it.
class ParticleIterator {
public:
    // Every live particle, newest first.
    explicit ParticleIterator(const ParticleEmitter& emitter);
    ParticleIterator(const ParticleEmitter& emitter, uint32_t prevIndex, uint32_t index,
                     uint32_t endIndex)
        : emitter_(&emitter), index_(index), prevIndex_(prevIndex), endIndex_(endIndex)
    {
    }

    bool isValid() const { return index_ != endIndex_; }
    explicit operator bool() const { return isValid(); }
    uint32_t getIndex() const { return index_; }
    uint32_t getPrevIndex() const { return prevIndex_; }
    uint32_t getEndIndex() const { return endIndex_; }
    ParticleIterator& operator++();

private:
    const ParticleEmitter* emitter_;
    uint32_t index_;
    uint32_t prevIndex_;
    uint32_t endIndex_;
};

// One per-particle channel.
class ParticleParameter {
public:
    virtual ~ParticleParameter() = default;
    // The particles of the range were just born.
    virtual void initParticles(const ParticleIterator& range) {}
    // The emitter's capacity changed.
    virtual void resize(uint32_t capacity) {}
};

class ParticleEmitter {
public:
    explicit ParticleEmitter(uint32_t particlesReserved);
    ParticleEmitter(const ParticleEmitter&) = delete;
    ParticleEmitter& operator=(const ParticleEmitter&) = delete;
    // The terminator, functions, modifiers and generator go before the
    // parameters they point into.
    virtual ~ParticleEmitter();

    // Take ownership; the previous one is deleted.
    void setGenerator(ParticleGenerator* generator);
    void setTerminator(ParticleTerminator* terminator);
    // Take ownership; null is refused with std::invalid_argument.
    void addModifier(ParticleModifier* modifier);
    void addFunction(ParticleFunction* function);
    // As above, then the parameter is sized to the capacity.
    void addParameter(ParticleParameter* parameter);

    // Makes `count` new particles at the front of the live list, growing the
    // pool (factor 1.33) when the burst would leave no free slot.  A burst
    // whose grown pool would pass kMaxParticlesPerEmitter is refused (the
    // emitter's first refusal is logged).
    void burstParticles(uint32_t count);
    // Removes the particle and returns the iterator that continues the walk.
    ParticleIterator eraseParticle(const ParticleIterator& it);
    // Terminator, generator, then the modifiers.
    void update(double dt);

    ParticleGenerator* getGenerator() const { return generator_.get(); }
    ParticleTerminator* getTerminator() const { return terminator_.get(); }
    size_t getNumFunctions() const { return functions_.size(); }
    size_t getNumModifiers() const { return modifiers_.size(); }
    size_t getNumParameters() const { return parameters_.size(); }
    ParticleParameter* getParameter(size_t index) const { return parameters_[index].get(); }
    uint32_t getNumParticles() const { return numParticles_; }
    uint32_t getCapacity() const { return static_cast<uint32_t>(nextIndices_.size()); }
    uint32_t getFirstParticle() const { return firstParticle_; }
    uint32_t getFirstFree() const { return firstFree_; }
    uint32_t getNextIndex(uint32_t slot) const { return nextIndices_[slot]; }
    bool isWorldEmitting() const { return worldEmitting_; }
    void setWorldEmitting(bool worldEmitting) { worldEmitting_ = worldEmitting; }
    const Vector3& getWorldPosition() const { return worldPosition_; }
    void setWorldPosition(const Vector3& position) { worldPosition_ = position; }

private:
    std::vector<std::unique_ptr<ParticleParameter>> parameters_;
    std::unique_ptr<ParticleGenerator> generator_;
    std::vector<std::unique_ptr<ParticleModifier>> modifiers_;
    std::vector<std::unique_ptr<ParticleFunction>> functions_;
    std::unique_ptr<ParticleTerminator> terminator_;
    std::vector<uint32_t> nextIndices_;
    uint32_t firstParticle_ = kParticleNone;
    uint32_t firstFree_ = kParticleNone;
    uint32_t numParticles_ = 0;
    bool worldEmitting_ = true;
    bool burstRefused_ = false;
    Vector3 worldPosition_{0.0f, 0.0f, 0.0f};
};
