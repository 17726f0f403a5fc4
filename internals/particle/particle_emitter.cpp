/*
 * Keeps each particle slot on one of two singly linked lists, live or free, which share the
 * nextIndices_ array, so birth and death relink indices without moving parameter data. A burst
 * takes slots from the free head, pushes them onto the live head and hands that new run to the
 * parameters to initialise. Erasing needs the slot's predecessor, which the iterator carries along
 * its walk. In an update, newborns are already in the live list when the modifiers run.
 */
#include "particle/particle_emitter.h"

#include <cmath>
#include <stdexcept>

#include "logger/logger.h"
#include "particle/particle_function.h"
#include "particle/particle_generator.h"

ParticleIterator::ParticleIterator(const ParticleEmitter& emitter)
    : emitter_(&emitter), index_(emitter.getFirstParticle()), prevIndex_(kParticleNone),
      endIndex_(kParticleNone)
{
}

ParticleIterator& ParticleIterator::operator++()
{
    DEBUG_CHECK(*this);
    // At the end index_ may be kParticleNone, which must not be used to index nextIndices_.
    if (!isValid())
        return *this;
    prevIndex_ = index_;
    index_ = emitter_->getNextIndex(index_);
    return *this;
}

ParticleEmitter::ParticleEmitter(uint32_t particlesReserved)
{
    DEBUG_CHECK(particlesReserved > 0);
    nextIndices_.resize(particlesReserved);
    // Chains all slots as free in rising order: 3 reserved slots hold 1, 2, kParticleNone.
    for (uint32_t i = 0; i < particlesReserved; ++i)
        nextIndices_[i] = i + 1 < particlesReserved ? i + 1 : kParticleNone;
    firstFree_ = particlesReserved > 0 ? 0 : kParticleNone;
}

ParticleEmitter::~ParticleEmitter()
{
    nextIndices_.clear();
    terminator_.reset();
    functions_.clear();
    modifiers_.clear();
    generator_.reset();
    parameters_.clear();
}

void ParticleEmitter::setGenerator(ParticleGenerator* generator)
{
    generator_.reset(generator);
}

void ParticleEmitter::setTerminator(ParticleTerminator* terminator)
{
    terminator_.reset(terminator);
}

void ParticleEmitter::addModifier(ParticleModifier* modifier)
{
    if (!modifier)
        throw std::invalid_argument("Null pointer in 'push_back()'");
    modifiers_.emplace_back(modifier);
}

void ParticleEmitter::addFunction(ParticleFunction* function)
{
    if (!function)
        throw std::invalid_argument("Null pointer in 'push_back()'");
    functions_.emplace_back(function);
}

void ParticleEmitter::addParameter(ParticleParameter* parameter)
{
    if (!parameter)
        throw std::invalid_argument("Null pointer in 'push_back()'");
    parameters_.emplace_back(parameter);
    // A parameter added after the pool has grown still gets an entry for every slot; particles
    // already alive are not initialised in it here.
    parameter->resize(getCapacity());
}

void ParticleEmitter::burstParticles(uint32_t count)
{
    const uint32_t oldCapacity = getCapacity();
    // Summed in 64 bits so a huge count cannot wrap. Equality also grows the pool, so the loop
    // below never runs out of free slots: capacity 10 with 6 alive and a burst of 4 grows to
    // floor(14 * 1.33) + 1 = 19.
    if (uint64_t(count) + numParticles_ >= oldCapacity) {
        const double grown = std::floor(double(uint64_t(count) + oldCapacity) * double(1.33f)) + 1.0;
        // Compared as a double before the cast, because the value can exceed what uint32_t holds.
        if (grown > double(kMaxParticlesPerEmitter)) {
            // A looping effect draws its burst again and again: once is enough.
            if (!burstRefused_)
                LOG_MESSAGE(3,
                            "ParticleEmitter: burst of %u particles refused, the emitter cannot grow beyond %u "
                            "particles",
                            count, kMaxParticlesPerEmitter);
            burstRefused_ = true;
            return;
        }
        const uint32_t newCapacity = static_cast<uint32_t>(grown);
        nextIndices_.resize(newCapacity);
        // The new slots go ahead of the remaining free ones: growing from 10 to 19 links 10 to 18
        // in order, and 18 leads to the old free head.
        for (uint32_t i = oldCapacity; i + 1 < newCapacity; ++i)
            nextIndices_[i] = i + 1;
        nextIndices_[newCapacity - 1] = firstFree_;
        firstFree_ = oldCapacity;
        // Must precede initParticles below, which is given slots from the enlarged range.
        for (auto& parameter : parameters_)
            parameter->resize(newCapacity);
        LOG_MESSAGE(7, "ParticleEmitter: expanding emitter. Size = %d particles",
                    static_cast<int>(newCapacity));
    }
    // Newborns are pushed in front of this slot, so it ends the range passed to the parameters; a
    // count of 0 makes that range empty.
    const uint32_t oldHead = firstParticle_;
    for (uint32_t n = 0; n < count; ++n) {
        const uint32_t slot = firstFree_;
        firstFree_ = nextIndices_[slot];
        nextIndices_[slot] = firstParticle_;
        firstParticle_ = slot;
        ++numParticles_;
    }
    const ParticleIterator range(*this, kParticleNone, firstParticle_, oldHead);
    for (auto& parameter : parameters_)
        parameter->initParticles(range);
}

ParticleIterator ParticleEmitter::eraseParticle(const ParticleIterator& it)
{
    DEBUG_CHECK(it);
    if (!it.isValid())
        return it;
    const uint32_t slot = it.getIndex();
    --numParticles_;
    // Without a predecessor the slot is taken to be the live head, and the returned walk starts at
    // the new head.
    if (it.getPrevIndex() == kParticleNone) {
        firstParticle_ = nextIndices_[slot];
        nextIndices_[slot] = firstFree_;
        firstFree_ = slot;
        return ParticleIterator(*this);
    }
    const uint32_t prev = it.getPrevIndex();
    // The live link is bypassed before the slot's own link is overwritten for the free list;
    // another iterator still on this slot would walk into the free list.
    nextIndices_[prev] = nextIndices_[slot];
    nextIndices_[slot] = firstFree_;
    firstFree_ = slot;
    // Already stands on the next particle with the same predecessor, so a loop must not advance it
    // again after an erase.
    return ParticleIterator(*this, prev, nextIndices_[prev], it.getEndIndex());
}

void ParticleEmitter::update(double dt)
{
    // An emitter still being put together may lack its generator or
    // terminator; the missing part is skipped.
    if (terminator_)
        terminator_->terminateParticles(*this, dt);
    if (generator_)
        generator_->generateParticles(*this, dt);
    for (auto& modifier : modifiers_)
        modifier->modifyParticles(*this, dt);
}
