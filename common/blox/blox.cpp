/*
 * Links the inputs and outputs of blocks into a graph and sizes the blocks by how many connectors
 * they carry. A link is stored twice, once in the list of each end, so both making and breaking
 * one run a handler on this end and then on the other. Input and Output mirror each other, and
 * either side can start the change. Callers holding plain Connector pointers go through
 * canConnect, connect and disconnect, which find the real kind by dynamic_cast.
 */
#include "blox/blox.h"

#include <algorithm>
#include <typeinfo>

#include "logger/logger.h"

namespace Blox {

Connector* Input::getConnection(uint32_t index) const
{
    return connections_.at(index);
}

bool Input::hasConnectionWith(const Output* output) const
{
    return connections_.contains(output);
}

bool Input::isOutputConnectionPossible(const Output* output) const
{
    // Both ends have a veto. Output runs the same two tests, so the answer does not depend on
    // which end is asked.
    return output->acceptsInput(this) && acceptsOutput(output);
}

bool Input::canConnect(Connector* other)
{
    auto* output = dynamic_cast<Output*>(other);
    // A null pointer or another input fails the cast and gives false.
    return output && isOutputConnectionPossible(output);
}

void Input::connect(Connector* other)
{
    // The reference cast throws std::bad_cast when other is not an output, so ask canConnect
    // first.
    connectOutput(&dynamic_cast<Output&>(*other));
}

void Input::disconnect(Connector* other)
{
    auto* output = dynamic_cast<Output*>(other);
    if (!output || !hasConnectionWith(output)) {
        LOG_MESSAGE(3, "Blox: disconnect refused, the connector is not an output connected to this input");
        return;
    }
    breakConnection(output);
}

void Input::connectOutput(Output* output)
{
    DEBUG_CHECK(isOutputConnectionPossible(output));
    onConnectionMade(output);
    output->onConnectionMade(this);
}

void Input::breakConnection(Output* output)
{
    DEBUG_CHECK(hasConnectionWith(output));
    onConnectionBroken(output);
    output->onConnectionBroken(this);
}

void Input::breakAllConnections()
{
    // Each pass shortens the list, because breakConnection removes the link from both ends; that
    // is what ends the loop.
    while (!connections_.empty())
        breakConnection(connections_.back());
}

void Input::onConnectionMade(Output* output)
{
    // Connecting a linked pair again must leave before the single-link rule below, which would
    // otherwise break that very link.
    if (hasConnectionWith(output))
        return;
    // A single-link input moved from output X to Y first drops X, on X's side too, and then
    // records Y.
    if (!multiple_)
        breakAllConnections();
    connections_.append(output);
}

void Input::onConnectionBroken(Output* output)
{
    if (!connections_.remove(output))
        DEBUG_NOENTRY;
}

Connector* Output::getConnection(uint32_t index) const
{
    return connections_.at(index);
}

bool Output::hasConnectionWith(const Input* input) const
{
    return connections_.contains(input);
}

bool Output::isInputConnectionPossible(const Input* input) const
{
    return input->acceptsOutput(this) && acceptsInput(input);
}

bool Output::canConnect(Connector* other)
{
    auto* input = dynamic_cast<Input*>(other);
    return input && isInputConnectionPossible(input);
}

void Output::connect(Connector* other)
{
    connectInput(&dynamic_cast<Input&>(*other));
}

void Output::disconnect(Connector* other)
{
    auto* input = dynamic_cast<Input*>(other);
    if (!input || !input->hasConnectionWith(this)) {
        LOG_MESSAGE(3, "Blox: disconnect refused, the connector is not an input connected to this output");
        return;
    }
    breakConnection(input);
}

void Output::connectInput(Input* input)
{
    DEBUG_CHECK(isInputConnectionPossible(input));
    onConnectionMade(input);
    input->onConnectionMade(this);
}

void Output::breakConnection(Input* input)
{
    DEBUG_CHECK(hasConnectionWith(input));
    onConnectionBroken(input);
    input->onConnectionBroken(this);
}

void Output::breakAllConnections()
{
    while (!connections_.empty())
        breakConnection(connections_.back());
}

void Output::onConnectionMade(Input* input)
{
    if (hasConnectionWith(input))
        return;
    // An output limited to one link gives up its old input in the same way.
    if (!multiple_)
        breakAllConnections();
    connections_.append(input);
}

void Output::onConnectionBroken(Input* input)
{
    if (!connections_.remove(input))
        DEBUG_NOENTRY;
}

Block::~Block()
{
    // The block owns its connectors.
    for (Input* input : inputs_)
        delete input;
    for (Output* output : outputs_)
        delete output;
}

uint32_t Block::getInputIndex(const Input* input) const
{
    const auto index = uint32_t(std::find(inputs_.begin(), inputs_.end(), input) - inputs_.begin());
    // A connector of another block yields index == size, which this check catches.
    DEBUG_CHECK(index < inputs_.size());
    return index;
}

uint32_t Block::getOutputIndex(const Output* output) const
{
    const auto index = uint32_t(std::find(outputs_.begin(), outputs_.end(), output) - outputs_.begin());
    DEBUG_CHECK(index < outputs_.size());
    return index;
}

Connector* Block::getConnector(uint32_t index) const
{
    // Inputs and outputs share one numbering, inputs first: with 2 inputs, index 3 is outputs_[1].
    // The index must be below the sum of both counts.
    if (index < inputs_.size())
        return inputs_[index];
    return outputs_[index - inputs_.size()];
}

void Block::fitTwoSided()
{
    // The longer column sets the height. Sizes become int before the subtraction so that an empty
    // list gives -1, not a huge unsigned value. With 4 inputs and 2 outputs m is 3 and the height
    // 65.
    const int m = std::max({0, int(inputs_.size()) - 1, int(outputs_.size()) - 1});
    width_ = 100;
    height_ = std::max(25, 20 + 15 * m);
}

void Block::fitStacked()
{
    // All connectors share one column here: 5 give m = 4 and height 80, while up to 3 stay at the
    // minimum of 50.
    const int m = std::max(0, int(getNumConnectors()) - 1);
    width_ = 170;
    height_ = std::max(50, 20 + 15 * m);
}

}  // namespace Blox
