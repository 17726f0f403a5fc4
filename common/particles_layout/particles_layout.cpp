/*
 * Owns the blocks of a particle effect and edits, checks, measures, loads and saves the graph they
 * form. Parameters, modifiers and functions are in lists, while the generator, terminator and
 * constructor are single pointers; all are raw pointers that the layout deletes. getBlock gives
 * them one common numbering, which saved connections use, so load creates every block before it
 * connects any. isValid and getEvaluationCost both start at the modifiers, terminator and
 * constructor and follow inputs upstream, stopping at parameters.
 */
#include "particles_layout/particles_layout.h"

#include <algorithm>
#include <map>
#include <memory>
#include <unordered_map>

#include "particles_layout/block_factory.h"
#include "particles_layout/block_simulation.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// A new block of the kind named by the element's "type", loaded from the
// element; an unknown type is a load failure.
template <class Kind>
std::unique_ptr<Kind> loadBlock(const TiXmlElement* element)
{
    const std::wstring type = TiXmlExt::readAttrChecked<std::wstring>(element, "type");
    BlockFactory<Kind>* factory = BlockFactoryRegistrar<BlockFactory<Kind>>::instance().getFactoryByName(type);
    if (!factory) {
        LOG_MESSAGE(3, "%s: unknown block type \"%s\"", TiXmlExt::getNodePath(element).c_str(),
                    narrowText(type).c_str());
        throw TiXmlExt::Exception();
    }
    // The unique_ptr frees the block if its load throws. Callers take ownership with release.
    std::unique_ptr<Kind> block(factory->createBlock());
    block->load(element);
    return block;
}

// Appends in file order, which fixes the indices that connections refer to. Each block joins the
// list before the next is read, so when a later one fails the earlier ones already belong to the
// layout.
template <class Kind>
void loadBlocks(const TiXmlElement* layout, const char* listName, const char* blockName, std::vector<Kind*>& list)
{
    const TiXmlElement* container = TiXmlExt::getFirstChildChecked(layout, listName);
    for (const TiXmlElement* e = container->FirstChildElement(blockName); e; e = TiXmlExt::nextSameSibling(e))
        list.push_back(loadBlock<Kind>(e).release());
}

// The factory is found from the block itself, and its name becomes the "type" by which loadBlock
// looks the factory up again. Renaming a factory therefore makes older files unreadable.
template <class Kind>
void saveBlock(TiXmlNode* parent, const char* name, const Kind* block)
{
    TiXmlElement* element = TiXmlExt::addElement(parent, name);
    if (BlockFactory<Kind>* factory = BlockFactoryRegistrar<BlockFactory<Kind>>::instance().getFactoryByBlock(block))
        element->SetAttribute("type", narrowText(factory->getName()));
    block->save(element);
}

template <class T>
void deleteAll(std::vector<T*>& list)
{
    for (T* block : list)
        delete block;
    list.clear();
}

}  // namespace

// Going through clear gives a new layout its default generator, terminator and constructor, so the
// other methods use these three without testing for null.
ParticlesLayout::ParticlesLayout()
{
    clear();
}

ParticlesLayout::~ParticlesLayout()
{
    deleteAll(parameters_);
    deleteAll(modifiers_);
    deleteAll(functions_);
    delete generator_;
    delete terminator_;
    delete constructor_;
}

void ParticlesLayout::clear()
{
    deleteAll(parameters_);
    deleteAll(modifiers_);
    deleteAll(functions_);
    // The replacement is created before the old block is deleted, so if new throws the member
    // still points to a live block. The same order is used for the terminator and the constructor.
    BlockGenerator* oldGenerator = generator_;
    generator_ = new BlockGeneratorSimple;
    delete oldGenerator;
    BlockTerminator* oldTerminator = terminator_;
    terminator_ = new BlockTerminatorConditional;
    delete oldTerminator;
    BlockConstructor* oldConstructor = constructor_;
    constructor_ = new BlockConstructorGeneric;
    delete oldConstructor;
}

uint32_t ParticlesLayout::getNumBlocks() const
{
    // The 3 stands for the generator, terminator and constructor, which makes 3 the count of a
    // cleared layout.
    return uint32_t(parameters_.size() + modifiers_.size() + functions_.size()) + 3;
}

// The numbering runs through parameters, modifiers and functions, then generator, terminator and
// constructor. With 2 parameters, 1 modifier and 3 functions, index 4 becomes 2 after the
// parameters and 1 after the modifiers, giving functions_[1]; indices 6, 7 and 8 give the last
// three. Saved files depend on this order. Adding or removing a block shifts the indices after it,
// so they should not be kept across edits.
BlockEditable* ParticlesLayout::getBlock(uint32_t index) const
{
    if (index < parameters_.size())
        return parameters_[index];
    index -= uint32_t(parameters_.size());
    if (index < modifiers_.size())
        return modifiers_[index];
    index -= uint32_t(modifiers_.size());
    if (index < functions_.size())
        return functions_[index];
    index -= uint32_t(functions_.size());
    if (index == 1)
        return terminator_;
    if (index == 2)
        return constructor_;
    DEBUG_CHECK(index == 0);
    return generator_;
}

// The inverse of getBlock, found by comparing addresses. Searching through getBlock itself keeps
// the two numberings in step.
uint32_t ParticlesLayout::getBlockIndex(const Blox::Block* block) const
{
    for (uint32_t i = 0; i < getNumBlocks(); ++i)
        if (getBlock(i) == block)
            return i;
    DEBUG_NOENTRY;
    return 0;
}

// The layout takes ownership: the block is deleted by removeBlock, clear or the destructor. The y
// given here rounds to 2147483648, since a float cannot hold 2147483647 exactly.
void ParticlesLayout::addParameter(BlockParameter* block)
{
    block->setPosition(0.0f, float(2147483647));
    parameters_.push_back(block);
}

void ParticlesLayout::addModifier(BlockModifier* block)
{
    block->setPosition(0.0f, float(2147483647));
    modifiers_.push_back(block);
}

// Also takes ownership, but leaves the block's position as the caller set it.
void ParticlesLayout::addFunction(BlockFunction* block)
{
    functions_.push_back(block);
}

template <class T>
void ParticlesLayout::removeBlockTyped(T* block, std::vector<T*>& list)
{
    // For a block that is not in the list, find returns the end, so the index equals the size and
    // the method returns without deleting or notifying.
    const uint32_t index = uint32_t(std::find(list.begin(), list.end(), block) - list.begin());
    DEBUG_CHECK(index < (uint32_t)list.size());
    if (index >= list.size())
        return;
    // The entry is erased by the index found earlier, so the deleted pointer is not needed again.
    // Listeners are told last, when the list no longer holds the block.
    delete block;
    list.erase(list.begin() + index);
    notifyLayoutChanged();
}

// The block's base class selects the list to search. The generator, terminator and constructor are
// left in place without a message, because the layout needs one of each.
void ParticlesLayout::removeBlock(Blox::Block* block)
{
    if (auto* parameter = dynamic_cast<BlockParameter*>(block))
        removeBlockTyped(parameter, parameters_);
    else if (auto* modifier = dynamic_cast<BlockModifier*>(block))
        removeBlockTyped(modifier, modifiers_);
    else if (auto* function = dynamic_cast<BlockFunction*>(block))
        removeBlockTyped(function, functions_);
    else if (!dynamic_cast<BlockGenerator*>(block) && !dynamic_cast<BlockTerminator*>(block) &&
             !dynamic_cast<BlockConstructor*>(block))
        DEBUG_NOENTRY;
}

void ParticlesLayout::notifyLayoutChanged()
{
    dispatch(&ParticlesLayoutCallback::onLayoutChanged);
}

// True when every input reached from the modifiers, terminator and constructor is connected, no
// cycle is met, and those starting blocks have all their outputs connected. A function that none
// of them reads is not visited, so a stray unfinished one does not make the layout invalid.
bool ParticlesLayout::isValid() const
{
    // Each block is examined once; meeting a block again while its own
    // inputs are being followed is a cycle.  The walk keeps its own stack,
    // so a long chain of blocks cannot exhaust the thread's.
    enum class State { Examining, Done };
    std::map<const Blox::Block*, State> states;
    bool valid = true;
    struct Step {
        const Blox::Block* block;
        uint32_t nextInput;
    };
    std::vector<Step> path;
    // If A reads B and B reads A, A is still Examining when B's input leads back to it, so the
    // layout is invalid. If two blocks both read C, the second finds C Done and simply moves on.
    const auto enter = [&](const Blox::Block* block) {
        const auto found = states.find(block);
        if (found != states.end()) {
            if (found->second == State::Examining)
                valid = false;
            return;
        }
        states[block] = State::Examining;
        path.push_back({block, 0});
    };
    const auto examine = [&](const Blox::Block* root) {
        enter(root);
        while (!path.empty()) {
            Step& step = path.back();
            const Blox::Block* block = step.block;
            // Inputs of a parameter are not followed. A modifier may thus read a velocity and
            // write it back to the same parameter without counting as a cycle.
            if (!dynamic_cast<const BlockParameter*>(block) && step.nextInput < block->getNumInputs()) {
                // nextInput advances before enter is called, because enter may grow path and move
                // its elements, leaving the step reference dangling. Nothing may use step after
                // that call.
                const Blox::Input* input = block->getInput(step.nextInput++);
                const uint32_t numConnections = input->getNumConnections();
                if (numConnections == 0) {
                    // The walk continues after a failure. The flag is never set back to true, so
                    // the remaining blocks cannot hide it.
                    valid = false;
                    continue;
                }
                DEBUG_CHECK(numConnections == 1);
                enter(input->getOutput(0)->getOwner());
                continue;
            }
            states[block] = State::Done;
            path.pop_back();
        }
    };
    // Only these blocks must use every output: an upstream block may leave
    // some unused (a split read for x and z only).
    const auto outputsLeadSomewhere = [](const Blox::Block* block) {
        for (uint32_t i = 0; i < block->getNumOutputs(); ++i)
            if (block->getOutput(i)->getNumConnections() == 0)
                return false;
        return true;
    };
    // Results add up through valid, and a block without outputs passes the output test. Blocks
    // examined for an earlier root stay Done, so shared inputs are not walked again.
    for (const BlockModifier* modifier : modifiers_) {
        examine(modifier);
        valid = outputsLeadSomewhere(modifier) && valid;
    }
    examine(terminator_);
    valid = outputsLeadSomewhere(terminator_) && valid;
    examine(constructor_);
    valid = outputsLeadSomewhere(constructor_) && valid;
    return valid;
}

// Returns the cost of the most expensive single input read, or 0 if nothing is connected. A block
// costs 1 plus the cost of each connected input, and a shared source counts once per read. An Add
// of two parameters costs 1+1+1 = 3, and an Add reading that result on both inputs costs 1+3+3 =
// 7.
uint64_t ParticlesLayout::getEvaluationCost() const
{
    // Each block's cost is found once, on a stack of our own; a parameter is
    // read from its storage and costs 1.
    std::unordered_map<const Blox::Block*, uint64_t> costs;
    struct Step {
        const Blox::Block* block;
        uint32_t nextInput;
        uint64_t cost;
    };
    std::vector<Step> path;
    const auto costOf = [&](const Blox::Block* root) {
        const auto known = costs.find(root);
        if (known != costs.end())
            return known->second;
        // The provisional cost of 1 marks the block as seen before its inputs are followed. In a
        // cycle the walk finds this entry and adds 1 instead of going round forever, so the method
        // also ends on layouts that isValid rejects.
        costs.emplace(root, 1);
        path.push_back({root, 0, 1});
        while (!path.empty()) {
            Step& step = path.back();
            const Blox::Block* block = step.block;
            if (!dynamic_cast<const BlockParameter*>(block) && step.nextInput < block->getNumInputs()) {
                const Blox::Input* input = block->getInput(step.nextInput++);
                if (input->getNumConnections() == 0)
                    continue;
                const Blox::Block* upstream = input->getOutput(0)->getOwner();
                const auto found = costs.find(upstream);
                if (found != costs.end()) {
                    // Capped at every addition, because costs can double at each level: ten Adds
                    // in a row, each feeding both inputs of the next, already reach 2047 from one
                    // parameter.
                    step.cost = std::min(step.cost + found->second, kEvaluationCostLimit);
                    continue;
                }
                costs.emplace(upstream, 1);
                path.push_back({upstream, 0, 1});
                continue;
            }
            // Copied out because pop_back destroys the step. The finished cost replaces the
            // provisional 1 and is then added to the block that was waiting for it, now on top of
            // the stack.
            const uint64_t cost = step.cost;
            costs[block] = cost;
            path.pop_back();
            if (!path.empty())
                path.back().cost = std::min(path.back().cost + cost, kEvaluationCostLimit);
        }
        return costs[root];
    };
    uint64_t most = 0;
    // Takes the maximum over the inputs, not their sum, and leaves out the reading block itself.
    const auto readsOf = [&](const Blox::Block* reader) {
        for (uint32_t i = 0; i < reader->getNumInputs(); ++i) {
            const Blox::Input* input = reader->getInput(i);
            if (input->getNumConnections() > 0)
                most = std::max(most, costOf(input->getOutput(0)->getOwner()));
        }
    };
    for (const BlockModifier* modifier : modifiers_)
        readsOf(modifier);
    readsOf(terminator_);
    readsOf(constructor_);
    return most;
}

// Replaces the whole layout. Since clear runs first, a failure does not bring back the old
// content: what was read so far remains, and listeners are not notified.
void ParticlesLayout::load(const TiXmlNode* node)
{
    clear();
    const TiXmlElement* layout = TiXmlExt::getFirstChildChecked(node, "particles_layout");
    if (const TiXmlElement* world = layout->FirstChildElement("world_emitting"))
        worldEmitting_ = TiXmlExt::readAttrChecked<int>(world, "value") != 0;
    else
        worldEmitting_ = true;
    loadBlocks(layout, "parameters", "parameter", parameters_);
    loadBlocks(layout, "modifiers", "modifier", modifiers_);
    loadBlocks(layout, "functions", "function", functions_);
    // The new block is fully loaded before the default one is deleted, so a throw leaves
    // generator_ pointing to a valid block. The terminator and constructor follow the same
    // pattern.
    std::unique_ptr<BlockGenerator> generator =
        loadBlock<BlockGenerator>(TiXmlExt::getFirstChildChecked(layout, "generator"));
    delete generator_;
    generator_ = generator.release();
    std::unique_ptr<BlockTerminator> terminator =
        loadBlock<BlockTerminator>(TiXmlExt::getFirstChildChecked(layout, "terminator"));
    delete terminator_;
    terminator_ = terminator.release();
    std::unique_ptr<BlockConstructor> constructor =
        loadBlock<BlockConstructor>(TiXmlExt::getFirstChildChecked(layout, "constructor"));
    delete constructor_;
    constructor_ = constructor.release();

    const TiXmlElement* connections = TiXmlExt::getFirstChildChecked(layout, "connections");
    for (const TiXmlElement* c = connections->FirstChildElement("connection"); c; c = TiXmlExt::nextSameSibling(c)) {
        const unsigned int inputBlock = TiXmlExt::readAttrChecked<unsigned int>(c, "input_block");
        const unsigned int inputIndex = TiXmlExt::readAttrChecked<unsigned int>(c, "input_index");
        const unsigned int outputBlock = TiXmlExt::readAttrChecked<unsigned int>(c, "output_block");
        const unsigned int outputIndex = TiXmlExt::readAttrChecked<unsigned int>(c, "output_index");
        const BlockEditable* to = getBlock(inputBlock);
        const BlockEditable* from = getBlock(outputBlock);
        // Slot numbers come from the file and are checked before they index anything. For a block
        // with two inputs, 0 and 1 pass and 2 is a load failure.
        if (inputIndex >= to->getNumInputs() || outputIndex >= from->getNumOutputs()) {
            LOG_MESSAGE(3, "%s: no input %u of block %u or no output %u of block %u",
                        TiXmlExt::getNodePath(c).c_str(), inputIndex, inputBlock, outputIndex, outputBlock);
            throw TiXmlExt::Exception();
        }
        Blox::Input* input = to->getInput(inputIndex);
        Blox::Output* output = from->getOutput(outputIndex);
        // Tested before connecting, so a file that joins ends which do not fit is rejected with a
        // message naming both.
        if (!input->canConnect(output)) {
            LOG_MESSAGE(3, "%s: output %u of block %u does not fit input %u of block %u",
                        TiXmlExt::getNodePath(c).c_str(), outputIndex, outputBlock, inputIndex, inputBlock);
            throw TiXmlExt::Exception();
        }
        input->connect(output);
    }
    notifyLayoutChanged();
}

void ParticlesLayout::save(TiXmlNode* node) const
{
    TiXmlElement* layout = TiXmlExt::addElement(node, "particles_layout");
    TiXmlExt::writeAttr(TiXmlExt::addElement(layout, "world_emitting"), "value", worldEmitting_ ? 1 : 0);
    TiXmlElement* parameters = TiXmlExt::addElement(layout, "parameters");
    for (const BlockParameter* block : parameters_)
        saveBlock(parameters, "parameter", block);
    TiXmlElement* modifiers = TiXmlExt::addElement(layout, "modifiers");
    for (const BlockModifier* block : modifiers_)
        saveBlock(modifiers, "modifier", block);
    TiXmlElement* functions = TiXmlExt::addElement(layout, "functions");
    for (const BlockFunction* block : functions_)
        saveBlock(functions, "function", block);
    saveBlock(layout, "generator", static_cast<const BlockGenerator*>(generator_));
    saveBlock(layout, "terminator", static_cast<const BlockTerminator*>(terminator_));
    saveBlock(layout, "constructor", static_cast<const BlockConstructor*>(constructor_));
    TiXmlElement* connections = TiXmlExt::addElement(layout, "connections");
    // Connections are written from the input side, so each one appears once. The inner loop covers
    // inputs with several connections, and their order is kept. With one parameter and one
    // modifier, a modifier input reading the parameter is saved as input_block 1, output_block 0.
    for (uint32_t b = 0; b < getNumBlocks(); ++b) {
        const BlockEditable* block = getBlock(b);
        for (uint32_t i = 0; i < block->getNumInputs(); ++i) {
            const Blox::Input* input = block->getInput(i);
            for (uint32_t c = 0; c < input->getNumConnections(); ++c) {
                const Blox::Output* output = input->getOutput(c);
                TiXmlElement* connection = TiXmlExt::addElement(connections, "connection");
                TiXmlExt::writeAttr(connection, "input_block", b);
                TiXmlExt::writeAttr(connection, "input_index", i);
                TiXmlExt::writeAttr(connection, "output_block", getBlockIndex(output->getOwner()));
                TiXmlExt::writeAttr(connection, "output_index", output->getOwner()->getOutputIndex(output));
            }
        }
    }
}
