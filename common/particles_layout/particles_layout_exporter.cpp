/*
 * Turns the connected blocks of a layout into particle objects, following connections backwards
 * from the generator, the modifiers and the terminator. Each walk runs on an explicit stack and
 * exports a block after the sources and storages it will ask for, so that its exportBlock finds
 * them in outputs_ and storages_ instead of recursing. Exported parameters, modifiers and
 * functions wait in the exporter's own lists until retrieveEmitter moves them into the emitter,
 * which lets a derived class export more blocks first.
 */
#include "particles_layout/particles_layout_exporter.h"

#include "particles_layout/particles_layout.h"

ParticlesLayoutExporter::ParticlesLayoutExporter(const ParticlesLayout& layout)
    : layout_(layout), emitter_(new ParticleEmitter(100))
{
    emitter_->setWorldEmitting(layout.isWorldEmitting());
    initiate(layout.getGenerator());
    for (BlockModifier* modifier : layout.getModifiers())
        initiate(modifier);
    initiate(layout.getTerminator());
    emitter_->setGenerator(generator_.release());
    emitter_->setTerminator(terminator_.release());
}

ParticlesLayoutExporter::~ParticlesLayoutExporter() = default;

void ParticlesLayoutExporter::initiate(Blox::Block* block)
{
    // A block met again during its own export closes a cycle.
    if (!exporting_.insert(block).second) {
        LOG_MESSAGE(3, "ParticlesLayoutExporter: the blocks form a cycle; the block is not exported again");
        return;
    }
    struct Step {
        Blox::Block* block;
        uint32_t next;
    };
    std::vector<Step> path{{block, 0}};
    while (!path.empty()) {
        // The push_back below can reallocate the vector and leave this reference dangling, so step
        // is not touched after it, and its block is copied out before pop_back.
        Step& step = path.back();
        if (Blox::Block* needed = nextNeeded(step.block, step.next)) {
            // A block on the path closes a cycle: its asker finds no source
            // and logs it when it asks.
            if (exporting_.insert(needed).second)
                path.push_back({needed, 0});
            // Pushed or not, step.next has already moved past this connector, so the next turn
            // looks at a new one and a cycle cannot stall the loop.
            continue;
        }
        Blox::Block* ready = step.block;
        path.pop_back();
        if (auto* parameter = dynamic_cast<BlockParameter*>(ready)) {
            parameters_.emplace_back(parameter->exportBlock(*this));
        } else if (auto* modifier = dynamic_cast<BlockModifier*>(ready)) {
            modifiers_.emplace_back(modifier->exportBlock(*this));
        } else if (auto* generator = dynamic_cast<BlockGenerator*>(ready)) {
            DEBUG_CHECK(!generator_);
            generator_.reset(generator->exportBlock(*this));
        } else if (auto* terminator = dynamic_cast<BlockTerminator*>(ready)) {
            DEBUG_CHECK(!terminator_);
            terminator_.reset(terminator->exportBlock(*this));
        } else if (auto* function = dynamic_cast<BlockFunction*>(ready)) {
            functions_.emplace_back(function->exportBlock(*this));
        } else if (auto* constructor = dynamic_cast<BlockConstructor*>(ready)) {
            constructor->exportBlock(*this);
        } else {
            DEBUG_NOENTRY;
        }
        // Erased only now, so that an initiate call made for this same block from inside its
        // exportBlock is stopped by the check at the top.
        exporting_.erase(ready);
    }
}

Blox::Block* ParticlesLayoutExporter::nextNeeded(const Blox::Block* block, uint32_t& next) const
{
    // Parameters ask for nothing, nor does the constructor block (the render
    // exporter asks for its inputs itself).
    if (dynamic_cast<const BlockParameter*>(block) || dynamic_cast<const BlockConstructor*>(block))
        return nullptr;
    const uint32_t storages = dynamic_cast<const BlockModifier*>(block) ? block->getNumOutputs() : 0;
    const uint32_t inputs = block->getNumInputs();
    while (next < storages + inputs) {
        // With 2 storages and 3 inputs, next runs from 0 to 4: outputs 0 and 1, then inputs 2, 1
        // and 0 (index 2 gives 3 - 1 - (2 - 2) = 2).
        const uint32_t index = next++;
        if (index < storages) {
            const Blox::Output* output = block->getOutput(index);
            if (output->getNumConnections() > 0 && storages_.find(output->getInput(0)) == storages_.end())
                return output->getInput(0)->getOwner();
        } else {
            const Blox::Input* input = block->getInput(inputs - 1 - (index - storages));
            if (input->getNumConnections() > 0 && outputs_.find(input->getOutput(0)) == outputs_.end())
                return input->getOutput(0)->getOwner();
        }
    }
    return nullptr;
}

std::unique_ptr<ParticleEmitter> ParticlesLayoutExporter::retrieveEmitter()
{
    DEBUG_CHECK(emitter_.get());
    if (!emitter_)
        return nullptr;
    for (auto& parameter : parameters_)
        emitter_->addParameter(parameter.release());
    for (auto& modifier : modifiers_)
        emitter_->addModifier(modifier.release());
    for (auto& function : functions_)
        emitter_->addFunction(function.release());
    parameters_.clear();
    modifiers_.clear();
    functions_.clear();
    // Moving leaves emitter_ null, so a second call returns at the check above, and getEmitter
    // must not be called any more.
    return std::move(emitter_);
}
