#pragma once
// Block graphs: blocks own typed inputs and outputs, and an output connects
// to inputs of the same payload type.  Both sides of a connection list each
// other once; a single-connection connector replaces its connection when a
// new one is made.  Destroying a block breaks all its connections.  Every
// block and connector also carries its editor geometry (position, size,
// connector placement), which nothing here reads.  Making, finding and
// breaking one connection costs constant amortised time however many
// connections the two connectors hold.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "blox/connection_list.h"

namespace Blox {

class Block;
class Input;
class Output;

class Connector {
public:
    Connector(Block* owner, int side, std::wstring name, int xOffset, int yOffset)
        : owner_(owner), side_(side), name_(std::move(name)), xOffset_(xOffset), yOffset_(yOffset)
    {
    }
    Connector(const Connector&) = delete;
    Connector& operator=(const Connector&) = delete;
    virtual ~Connector() = default;

    virtual uint32_t getNumConnections() const = 0;
    virtual Connector* getConnection(uint32_t index) const = 0;
    // Whether the other connector is of the other direction and type.
    virtual bool canConnect(Connector* other) = 0;
    virtual void connect(Connector* other) = 0;
    // Breaks the connection with the other connector; one that is not of the
    // other direction or not connected here is refused (logged).
    virtual void disconnect(Connector* other) = 0;

    Block* getOwner() const { return owner_; }
    int getSide() const { return side_; }
    const std::wstring& getName() const { return name_; }
    int getXOffset() const { return xOffset_; }
    int getYOffset() const { return yOffset_; }

private:
    Block* owner_;
    int side_;
    std::wstring name_;
    int xOffset_;
    int yOffset_;
};

// What an output sees of an input, and the reverse.
class InputForOutput {
public:
    virtual ~InputForOutput() = default;
    virtual bool acceptsOutput(const Output* output) const = 0;
    virtual void onConnectionMade(Output* output) = 0;
    virtual void onConnectionBroken(Output* output) = 0;
};

class OutputForInput {
public:
    virtual ~OutputForInput() = default;
    virtual bool acceptsInput(const Input* input) const = 0;
    virtual void onConnectionMade(Input* input) = 0;
    virtual void onConnectionBroken(Input* input) = 0;
};

class Input : public Connector, public InputForOutput {
public:
    Input(Block* owner, int side, std::wstring name, int xOffset, int yOffset, bool multiple)
        : Connector(owner, side, std::move(name), xOffset, yOffset), multiple_(multiple)
    {
    }
    ~Input() override { breakAllConnections(); }

    uint32_t getNumConnections() const override { return static_cast<uint32_t>(connections_.size()); }
    Connector* getConnection(uint32_t index) const override;
    Output* getOutput(uint32_t index) const { return connections_.at(index); }
    bool canConnect(Connector* other) override;
    // Throws std::bad_cast for a connector that is not an output.
    void connect(Connector* other) override;
    void disconnect(Connector* other) override;

    bool hasConnectionWith(const Output* output) const;
    bool isOutputConnectionPossible(const Output* output) const;
    // Connects even an incompatible output (logged).
    void connectOutput(Output* output);
    void breakConnection(Output* output);
    void breakAllConnections();
    bool isMultiple() const { return multiple_; }

    void onConnectionMade(Output* output) override;
    void onConnectionBroken(Output* output) override;

private:
    ConnectionList<Output> connections_;
    bool multiple_;
};

class Output : public Connector, public OutputForInput {
public:
    Output(Block* owner, int side, std::wstring name, int xOffset, int yOffset, bool multiple)
        : Connector(owner, side, std::move(name), xOffset, yOffset), multiple_(multiple)
    {
    }
    ~Output() override { breakAllConnections(); }

    uint32_t getNumConnections() const override { return static_cast<uint32_t>(connections_.size()); }
    Connector* getConnection(uint32_t index) const override;
    Input* getInput(uint32_t index) const { return connections_.at(index); }
    bool canConnect(Connector* other) override;
    void connect(Connector* other) override;
    void disconnect(Connector* other) override;

    bool hasConnectionWith(const Input* input) const;
    bool isInputConnectionPossible(const Input* input) const;
    void connectInput(Input* input);
    void breakConnection(Input* input);
    void breakAllConnections();
    bool isMultiple() const { return multiple_; }

    void onConnectionMade(Input* input) override;
    void onConnectionBroken(Input* input) override;

private:
    ConnectionList<Input> connections_;
    bool multiple_;
};

template <class T>
class OutputTyped;

// Accepts exactly the outputs of the same payload type.
template <class T>
class InputTyped : public Input {
public:
    using Input::Input;
    bool acceptsOutput(const Output* output) const override
    {
        return dynamic_cast<const OutputTyped<T>*>(output) != nullptr;
    }
};

template <class T>
class OutputTyped : public Output {
public:
    using Output::Output;
    bool acceptsInput(const Input* input) const override
    {
        return dynamic_cast<const InputTyped<T>*>(input) != nullptr;
    }
};

// The payload of a connection from a modifier to a parameter block: the
// modifier writes that parameter's values.
template <class T>
struct ParameterInput {};

class Block {
public:
    Block() = default;
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;
    // Inputs first, then outputs, each breaking its connections.
    virtual ~Block();

    float getX() const { return x_; }
    float getY() const { return y_; }
    void setPosition(float x, float y)
    {
        x_ = x;
        y_ = y;
    }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    void setSize(int width, int height)
    {
        width_ = width;
        height_ = height;
    }

    uint32_t getNumInputs() const { return static_cast<uint32_t>(inputs_.size()); }
    uint32_t getNumOutputs() const { return static_cast<uint32_t>(outputs_.size()); }
    Input* getInput(uint32_t index) const { return inputs_[index]; }
    Output* getOutput(uint32_t index) const { return outputs_[index]; }
    // The list size (logged) for a connector of another block.
    uint32_t getInputIndex(const Input* input) const;
    uint32_t getOutputIndex(const Output* output) const;
    uint32_t getNumConnectors() const { return getNumInputs() + getNumOutputs(); }
    // Inputs first, then outputs.
    Connector* getConnector(uint32_t index) const;

    // Take ownership of a connector made for this block.
    void addInput(Input* input) { inputs_.push_back(input); }
    void addOutput(Output* output) { outputs_.push_back(output); }

protected:
    // Function blocks: inputs on the left, outputs (several connections) on
    // the right, 100 wide.
    template <class T>
    InputTyped<T>* addTwoSidedInput(const wchar_t* name);
    template <class T>
    OutputTyped<T>* addTwoSidedOutput(const wchar_t* name);
    // Modifier, terminator and constructor blocks: every connector on the
    // left, one below the other, 170 wide.
    template <class T>
    InputTyped<T>* addStackedInput(const wchar_t* name);
    template <class T>
    OutputTyped<T>* addStackedOutput(const wchar_t* name);

private:
    void fitTwoSided();
    void fitStacked();

    float x_ = 0.0f;
    float y_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    std::vector<Input*> inputs_;
    std::vector<Output*> outputs_;
};

template <class T>
InputTyped<T>* Block::addTwoSidedInput(const wchar_t* name)
{
    auto* input = new InputTyped<T>(this, 0, name, 0, 10 + 15 * int(inputs_.size()), false);
    addInput(input);
    fitTwoSided();
    return input;
}

template <class T>
OutputTyped<T>* Block::addTwoSidedOutput(const wchar_t* name)
{
    auto* output = new OutputTyped<T>(this, 1, name, width_, 10 + 15 * int(outputs_.size()), true);
    addOutput(output);
    fitTwoSided();
    return output;
}

template <class T>
InputTyped<T>* Block::addStackedInput(const wchar_t* name)
{
    auto* input = new InputTyped<T>(this, 0, name, 0, 10 + 15 * int(getNumConnectors()), false);
    addInput(input);
    fitStacked();
    return input;
}

template <class T>
OutputTyped<T>* Block::addStackedOutput(const wchar_t* name)
{
    auto* output = new OutputTyped<T>(this, 0, name, 0, 10 + 15 * int(getNumConnectors()), false);
    addOutput(output);
    fitStacked();
    return output;
}

}  // namespace Blox
