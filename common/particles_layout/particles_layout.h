#pragma once
// The authored definition of one particle effect: parameter, modifier and
// function blocks, the one generator, terminator and constructor block, the
// connections between them and the world-emitting flag; read from and
// written to particle layout files (root "particles_layout").  Blocks are
// numbered parameters, modifiers, functions, generator, terminator,
// constructor, and connections in the file name blocks by that index.
//
// Loading throws the TiXmlExt exceptions for missing or malformed elements,
// and TiXmlExt::Exception (logged) for an unknown block type, a connection
// naming a connector that does not exist or two connectors that do not fit,
// and a block's own invalid settings.  Main thread only.

#include <tinyxml.h>

#include <vector>

#include "callback/callback.h"
#include "particles_layout/block_editable.h"

class ParticlesLayoutCallback : public Callback<ParticlesLayoutCallback> {
public:
    virtual void onLayoutChanged() = 0;
};

class ParticlesLayout : public CallbackSystem<ParticlesLayoutCallback> {
public:
    // A default generator, terminator and constructor, world-emitting.
    ParticlesLayout();
    ParticlesLayout(const ParticlesLayout&) = delete;
    ParticlesLayout& operator=(const ParticlesLayout&) = delete;
    ~ParticlesLayout();

    // No blocks but new default generator, terminator and constructor.
    void clear();

    uint32_t getNumBlocks() const;
    // Past the constructor: logged, the generator.
    BlockEditable* getBlock(uint32_t index) const;
    // 0 (logged) for a block not in the layout.
    uint32_t getBlockIndex(const Blox::Block* block) const;

    const std::vector<BlockParameter*>& getParameters() const { return parameters_; }
    const std::vector<BlockModifier*>& getModifiers() const { return modifiers_; }
    const std::vector<BlockFunction*>& getFunctions() const { return functions_; }
    BlockGenerator* getGenerator() const { return generator_; }
    BlockTerminator* getTerminator() const { return terminator_; }
    BlockConstructor* getConstructor() const { return constructor_; }
    bool isWorldEmitting() const { return worldEmitting_; }
    void setWorldEmitting(bool worldEmitting) { worldEmitting_ = worldEmitting; }

    // Take ownership; parameters and modifiers are placed at (0, 2147483648).
    void addParameter(BlockParameter* block);
    void addModifier(BlockModifier* block);
    void addFunction(BlockFunction* block);
    // Deletes a parameter, modifier or function block and notifies; the
    // generator, terminator and constructor stay.
    void removeBlock(Blox::Block* block);
    void notifyLayoutChanged();

    // Every modifier's outputs connected, and every input upstream of the
    // modifiers, the terminator and the constructor connected, without
    // cycles.
    bool isValid() const;
    // The most blocks one value read by a modifier, the terminator or the
    // constructor is computed through, per particle: functions compute their
    // inputs anew on every read, so a block that feeds two inputs of the
    // block below counts twice.  Saturates at kEvaluationCostLimit; a block
    // met again while its own inputs are followed (a cycle) counts once.
    uint64_t getEvaluationCost() const;
    static constexpr uint64_t kEvaluationCostLimit = uint64_t(1) << 40;

    void load(const TiXmlNode* node);
    void save(TiXmlNode* node) const;

private:
    template <class T>
    void removeBlockTyped(T* block, std::vector<T*>& list);

    std::vector<BlockParameter*> parameters_;
    std::vector<BlockModifier*> modifiers_;
    std::vector<BlockFunction*> functions_;
    BlockGenerator* generator_ = nullptr;
    BlockTerminator* terminator_ = nullptr;
    BlockConstructor* constructor_ = nullptr;
    bool worldEmitting_ = true;
};
