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
    if (auto* parameter = dynamic_cast<BlockParameter*>(block)) {
        parameters_.emplace_back(parameter->exportBlock(*this));
    } else if (auto* modifier = dynamic_cast<BlockModifier*>(block)) {
        modifiers_.emplace_back(modifier->exportBlock(*this));
    } else if (auto* generator = dynamic_cast<BlockGenerator*>(block)) {
        DEBUG_CHECK(!generator_);
        generator_.reset(generator->exportBlock(*this));
    } else if (auto* terminator = dynamic_cast<BlockTerminator*>(block)) {
        DEBUG_CHECK(!terminator_);
        terminator_.reset(terminator->exportBlock(*this));
    } else if (auto* function = dynamic_cast<BlockFunction*>(block)) {
        functions_.emplace_back(function->exportBlock(*this));
    } else if (auto* constructor = dynamic_cast<BlockConstructor*>(block)) {
        constructor->exportBlock(*this);
    } else {
        DEBUG_NOENTRY;
    }
    exporting_.erase(block);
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
    return std::move(emitter_);
}
