#pragma once
// Turns a particles layout into a ready emitter.  The generator, the
// modifiers in layout order and the terminator are exported; parameter and
// function blocks only when an exported block asks for one of their outputs
// or storages, depth first, each once.  Export happens in the constructor;
// retrieveEmitter hands the emitter, with every exported object, to the
// caller.  Exceptions leave the constructor with everything exported freed.
// A block that is asked for again while its own export runs (a cycle, which
// a valid layout does not have) is not exported twice: the asking input
// gets no source.
//
// The walk keeps its own stack, so a long chain of blocks cannot exhaust the
// thread's: before a block is exported, the blocks its export will ask for
// (a modifier's storages first, then every block's inputs from the last to
// the first, as the blocks ask) are exported in that order, depth first.
//
// Main thread only, during loading.

#include <boost/any.hpp>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "blox/blox.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_function.h"
#include "particle/particle_generator.h"
#include "particle/particle_parameter_typed.h"

class BlockEditable;
class ParticlesLayout;

class ParticlesLayoutExporter {
public:
    explicit ParticlesLayoutExporter(const ParticlesLayout& layout);
    ParticlesLayoutExporter(const ParticlesLayoutExporter&) = delete;
    ParticlesLayoutExporter& operator=(const ParticlesLayoutExporter&) = delete;
    ~ParticlesLayoutExporter();

    // Exports the block, after the blocks its export asks for, and files the
    // result by its kind.
    void initiate(Blox::Block* block);

    // The source feeding the input, exporting its block first when needed.
    template <class T>
    const ParticleFunctionOutput<T>* getOutput(const Blox::Input& input);
    // The storage of the parameter the storage output is connected to.
    template <class T>
    ParticleStorageTyped<T>* getStorage(const Blox::Output& output);
    // What one of the exporting block's outputs stands for; the first
    // registration stays.
    template <class T>
    void setOutput(const Blox::Output* output, const ParticleFunctionOutput<T>* source);
    template <class T>
    void setStorage(const Blox::Input* input, ParticleStorageTyped<T>* storage);

    // The emitter under construction, for blocks that build on it.
    ParticleEmitter& getEmitter() { return *emitter_; }
    // Hands the exported parameters, modifiers and functions to the emitter,
    // in export order, and releases it; empty once retrieved.
    std::unique_ptr<ParticleEmitter> retrieveEmitter();

protected:
    const ParticlesLayout& layout_;

private:
    // The owner of the next connector, from `next` on, whose block the
    // export of `block` will ask for and that is not exported yet; `next`
    // moves past it.  Null when none is left.
    Blox::Block* nextNeeded(const Blox::Block* block, uint32_t& next) const;

    std::map<const Blox::Output*, boost::any> outputs_;
    std::map<const Blox::Input*, boost::any> storages_;
    std::vector<std::unique_ptr<ParticleParameter>> parameters_;
    std::vector<std::unique_ptr<ParticleModifier>> modifiers_;
    std::vector<std::unique_ptr<ParticleFunction>> functions_;
    std::unique_ptr<ParticleGenerator> generator_;
    std::unique_ptr<ParticleTerminator> terminator_;
    std::unique_ptr<ParticleEmitter> emitter_;
    // Blocks entered by a walk and not exported yet.
    std::set<const Blox::Block*> exporting_;
};

template <class T>
const ParticleFunctionOutput<T>* ParticlesLayoutExporter::getOutput(const Blox::Input& input)
{
    DEBUG_CHECK(input.getNumConnections() == 1);
    if (input.getNumConnections() == 0)
        return nullptr;
    const Blox::Output* output = input.getOutput(0);
    auto it = outputs_.find(output);
    if (it == outputs_.end()) {
        initiate(output->getOwner());
        it = outputs_.find(output);
    }
    DEBUG_CHECK(it != outputs_.end());
    if (it == outputs_.end())
        return nullptr;
    return boost::any_cast<const ParticleFunctionOutput<T>*>(it->second);
}

template <class T>
ParticleStorageTyped<T>* ParticlesLayoutExporter::getStorage(const Blox::Output& output)
{
    DEBUG_CHECK(output.getNumConnections() == 1);
    if (output.getNumConnections() == 0)
        return nullptr;
    const Blox::Input* input = output.getInput(0);
    auto it = storages_.find(input);
    if (it == storages_.end()) {
        initiate(input->getOwner());
        it = storages_.find(input);
    }
    DEBUG_CHECK(it != storages_.end());
    if (it == storages_.end())
        return nullptr;
    return boost::any_cast<ParticleStorageTyped<T>*>(it->second);
}

template <class T>
void ParticlesLayoutExporter::setOutput(const Blox::Output* output, const ParticleFunctionOutput<T>* source)
{
    const auto it = outputs_.find(output);
    DEBUG_CHECK(it == outputs_.end());
    if (it == outputs_.end())
        outputs_.emplace(output, source);
}

template <class T>
void ParticlesLayoutExporter::setStorage(const Blox::Input* input, ParticleStorageTyped<T>* storage)
{
    const auto it = storages_.find(input);
    DEBUG_CHECK(it == storages_.end());
    if (it == storages_.end())
        storages_.emplace(input, storage);
}
