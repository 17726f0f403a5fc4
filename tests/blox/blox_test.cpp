// Block graphs: connection rules, typed compatibility and connector layout.
#include <gtest/gtest.h>

#include "blox/blox.h"
#include "math/math_types.h"
#include "test_support/log_capture.h"

namespace {

// A function-like block: inputs on the left, outputs on the right.
struct FunctionBlock : Blox::Block {
    FunctionBlock(int inputs, int outputs, bool vectorOutput = false)
    {
        setSize(100, 25);
        for (int i = 0; i < inputs; ++i)
            addTwoSidedInput<float>(L"in");
        for (int i = 0; i < outputs; ++i) {
            if (vectorOutput)
                addTwoSidedOutput<Vector3>(L"out");
            else
                addTwoSidedOutput<float>(L"out");
        }
    }
};

TEST(BloxTest, SingleInputsReplaceMultipleOutputsCollect)
{
    FunctionBlock a(0, 1), b(0, 1), sink(1, 0), c(1, 0), d(1, 0);
    Blox::Input* in = sink.getInput(0);
    in->connect(a.getOutput(0));
    in->connect(b.getOutput(0));
    EXPECT_EQ(in->getNumConnections(), 1u);
    EXPECT_EQ(in->getOutput(0), b.getOutput(0));
    EXPECT_EQ(a.getOutput(0)->getNumConnections(), 0u) << "the replaced output forgets the input";

    Blox::Output* out = a.getOutput(0);
    out->connect(c.getInput(0));
    out->connect(d.getInput(0));
    out->connect(sink.getInput(0));
    out->connect(sink.getInput(0));
    EXPECT_EQ(out->getNumConnections(), 3u);
    EXPECT_EQ(out->getConnection(1), d.getInput(0));
    EXPECT_EQ(b.getOutput(0)->getNumConnections(), 0u);
    {
        FunctionBlock gone(1, 1);
        gone.getInput(0)->connect(b.getOutput(0));
        gone.getOutput(0)->connect(c.getInput(0));
    }
    EXPECT_EQ(b.getOutput(0)->getNumConnections(), 0u) << "a destroyed block leaves no entries behind";
    EXPECT_EQ(c.getInput(0)->getNumConnections(), 0u);
}

TEST(BloxTest, CanConnectChecksDirectionAndTypeOnly)
{
    FunctionBlock floats(1, 1), vectors(0, 1, true), taken(1, 0);
    taken.getInput(0)->connect(floats.getOutput(0));
    Blox::Input* in = taken.getInput(0);
    EXPECT_FALSE(in->canConnect(vectors.getOutput(0)));
    EXPECT_FALSE(in->canConnect(floats.getInput(0)));
    EXPECT_TRUE(in->canConnect(floats.getOutput(0))) << "an existing connection plays no part";
    EXPECT_THROW(in->connect(floats.getInput(0)), std::bad_cast);

    LogCapture capture;
    in->connectOutput(vectors.getOutput(0));
    EXPECT_TRUE(capture.contains("debug check (isOutputConnectionPossible(output))", 1));
    EXPECT_EQ(in->getNumConnections(), 1u) << "connected all the same";
}

TEST(BloxTest, DisconnectRefusesAConnectorOfTheSameKindOrNotConnected)
{
    FunctionBlock a(1, 1), b(1, 1);
    b.getInput(0)->connect(a.getOutput(0));
    LogCapture capture;
    b.getInput(0)->disconnect(a.getInput(0));
    a.getOutput(0)->disconnect(b.getOutput(0));
    a.getOutput(0)->disconnect(a.getInput(0));
    EXPECT_TRUE(capture.contains("Blox: disconnect refused", 3));
    EXPECT_EQ(b.getInput(0)->getNumConnections(), 1u);
    EXPECT_EQ(a.getOutput(0)->getNumConnections(), 1u);
    a.getOutput(0)->disconnect(b.getInput(0));
    EXPECT_EQ(b.getInput(0)->getNumConnections(), 0u);
    EXPECT_EQ(a.getOutput(0)->getNumConnections(), 0u);
}

TEST(BloxTest, LayoutRulesPlaceConnectors)
{
    FunctionBlock three(3, 1);
    EXPECT_EQ(three.getWidth(), 100);
    EXPECT_EQ(three.getHeight(), 50);
    EXPECT_EQ(three.getInput(2)->getYOffset(), 40);
    EXPECT_EQ(three.getOutput(0)->getXOffset(), 100);
    EXPECT_EQ(three.getConnector(3), three.getOutput(0));
    LogCapture capture;
    FunctionBlock other(1, 1);
    EXPECT_EQ(three.getInputIndex(other.getInput(0)), 3u);
    EXPECT_TRUE(capture.contains("debug check (index < inputs_.size())", 1));
}

}  // namespace
