#pragma once
// The read side of per-particle values.  ParticleFunction is what the emitter
// owns and deletes; ParticleFunctionOutput<T> is the typed value source that
// modifiers, terminators, mesh modifiers and other functions read with the
// iterator of the particle they work on.  A typed parameter is a value source
// too, so a reader cannot tell a stored channel from a computed value.
//
// Main thread only; a source and everything it reads belong to one emitter.

class ParticleIterator;

class ParticleFunction {
public:
    virtual ~ParticleFunction() = default;
};

template <class T>
class ParticleFunctionOutput {
public:
    virtual ~ParticleFunctionOutput() = default;
    // The value for the particle; computed again on every call.
    virtual T getValue(const ParticleIterator& particle) const = 0;
};
