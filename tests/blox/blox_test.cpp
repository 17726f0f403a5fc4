// Block graphs: connection rules, typed compatibility and connector layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blox/blox.h"
#include "math/math_types.h"
#include "test_support/log_capture.h"

namespace {

// A function-like block: inputs on the left, outputs on the right.
struct FunctionBlock : Blox::Block {
    // vectorOutput turns the outputs to Vector3 and leaves the inputs float, which gives a type
    // mismatch to test with. The size set here is only a start: with three inputs the layout test
    // finds a height of 50.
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

// A single input holds one connection, so a second connect drops the first on both sides, while an
// output keeps adding inputs in the order they came.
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
    // This takes the sink's input away from b, which is why b ends with no connections. The
    // repeated connect is not listed again, so the three entries are c, d and sink.
    out->connect(sink.getInput(0));
    out->connect(sink.getInput(0));
    EXPECT_EQ(out->getNumConnections(), 3u);
    EXPECT_EQ(out->getConnection(1), d.getInput(0));
    EXPECT_EQ(b.getOutput(0)->getNumConnections(), 0u);
    {
        // The block dies while connected on both sides. Its output has taken c's single input over
        // from a, and its destruction leaves that input empty instead of giving it back to a.
        FunctionBlock gone(1, 1);
        gone.getInput(0)->connect(b.getOutput(0));
        gone.getOutput(0)->connect(c.getInput(0));
    }
    EXPECT_EQ(b.getOutput(0)->getNumConnections(), 0u) << "a destroyed block leaves no entries behind";
    EXPECT_EQ(c.getInput(0)->getNumConnections(), 0u);
}

// A parameter-like block: one input that keeps several connections.
struct CollectorBlock : Blox::Block {
    CollectorBlock() { addInput(new Blox::InputTyped<float>(this, 1, L"values", 100, 25, true)); }
};

// The order in which the partners of one shared connector are broken away.
enum class BreakOrder { OldestFirst, NewestFirst, Shuffled, EvensThenOdds };

// Returns each index below count exactly once, so a loop over the result breaks every partner and
// ends with empty lists.
std::vector<size_t> breakOrder(BreakOrder order, size_t count)
{
    std::vector<size_t> indices(count);
    for (size_t i = 0; i < count; ++i)
        indices[i] = i;
    switch (order) {
    case BreakOrder::OldestFirst:
        break;
    case BreakOrder::NewestFirst:
        std::reverse(indices.begin(), indices.end());
        break;
    case BreakOrder::Shuffled:
        // The fixed seed repeats the same shuffle on each run, so a failure can be reproduced with
        // the same standard library.
        std::shuffle(indices.begin(), indices.end(), std::mt19937(7));
        break;
    case BreakOrder::EvensThenOdds:
        // The partition is stable, so both halves stay ascending: five indices give 0, 2, 4, 1, 3.
        std::stable_partition(indices.begin(), indices.end(), [](size_t i) { return i % 2 == 0; });
        break;
    }
    return indices;
}

// Both sides of a shared output and of a shared multiple input list exactly
// the partners that are left, oldest first, whatever order the others go
// in, for lists short enough to search and long enough to index; reading by
// index between breaks sees the same order.
TEST(BloxTest, BreakingInAnyOrderKeepsTheOrderOfTheRest)
{
    for (const size_t count : {size_t(3), size_t(40)}) {
        for (const BreakOrder order :
             {BreakOrder::OldestFirst, BreakOrder::NewestFirst, BreakOrder::Shuffled, BreakOrder::EvensThenOdds}) {
            // With readBetween the lists are compared after each break. Without it they are first
            // read when empty, so the removals pile up with no read between them.
            for (const bool readBetween : {false, true}) {
                const std::string trace = "count " + std::to_string(count) + " order " +
                                          std::to_string(int(order)) + (readBetween ? " reading" : "");
                FunctionBlock source(0, 1);
                CollectorBlock collector;
                std::vector<std::unique_ptr<FunctionBlock>> readers, writers;
                for (size_t i = 0; i < count; ++i) {
                    readers.push_back(std::make_unique<FunctionBlock>(1, 0));
                    // Readers connect from their own side and writers from the shared side, so
                    // both directions of connect build the lists. Index i is also the age of the
                    // partner.
                    readers.back()->getInput(0)->connect(source.getOutput(0));
                    writers.push_back(std::make_unique<FunctionBlock>(0, 1));
                    collector.getInput(0)->connect(writers.back()->getOutput(0));
                }
                // The model to compare with: the indices of the partners still connected. It
                // starts ascending and erasing keeps the order, so it always reads oldest first.
                std::vector<size_t> left(count);
                for (size_t i = 0; i < count; ++i)
                    left[i] = i;
                // A failed ASSERT leaves only this lambda, not the test, but it does so before the
                // loop can ask for an entry past the end of a list. The captures are references,
                // so each call sees the current state of left.
                const auto check = [&] {
                    Blox::Output* out = source.getOutput(0);
                    Blox::Input* in = collector.getInput(0);
                    ASSERT_EQ(out->getNumConnections(), left.size()) << trace;
                    ASSERT_EQ(in->getNumConnections(), left.size()) << trace;
                    for (size_t k = 0; k < left.size(); ++k) {
                        EXPECT_EQ(out->getInput(uint32_t(k)), readers[left[k]]->getInput(0)) << trace << " at " << k;
                        EXPECT_EQ(in->getOutput(uint32_t(k)), writers[left[k]]->getOutput(0)) << trace << " at " << k;
                    }
                };
                for (const size_t gone : breakOrder(order, count)) {
                    // Readers go by their block's destruction, writers by a
                    // disconnect from the shared side.
                    Blox::Output* writer = writers[gone]->getOutput(0);
                    readers[gone].reset();
                    collector.getInput(0)->disconnect(writer);
                    EXPECT_EQ(writer->getNumConnections(), 0u) << trace;
                    // The destroyed reader's slot stays as a null pointer so that the other
                    // indices keep their meaning. Its index has to leave the model before check()
                    // runs, because check() dereferences the reader of each index in left.
                    left.erase(std::find(left.begin(), left.end(), gone));
                    if (readBetween || left.empty())
                        check();
                }
                check();
            }
        }
    }
}

// Connecting a pair again, or a partner that was broken away and comes
// back, lists it once: at its old place, resp. as the newest.
TEST(BloxTest, ReconnectingListsAPartnerOnceAndABrokenOneAsTheNewest)
{
    FunctionBlock source(0, 1);
    std::vector<std::unique_ptr<FunctionBlock>> readers;
    for (int i = 0; i < 20; ++i) {
        readers.push_back(std::make_unique<FunctionBlock>(1, 0));
        readers.back()->getInput(0)->connect(source.getOutput(0));
    }
    Blox::Output* out = source.getOutput(0);
    // One pair is repeated from the output's side and another from the input's side, because each
    // side has its own connect that could list a partner twice.
    out->connect(readers[5]->getInput(0));
    readers[12]->getInput(0)->connect(out);
    ASSERT_EQ(out->getNumConnections(), 20u);
    EXPECT_EQ(out->getInput(5), readers[5]->getInput(0));
    EXPECT_EQ(out->getInput(12), readers[12]->getInput(0));
    EXPECT_EQ(readers[5]->getInput(0)->getNumConnections(), 1u);

    // Without 5 and 0 the list reads 1, 2, 3, 4, 6 and on to 19, which is 18 entries. Reader 5
    // then joins at the end, so position 0 holds reader 1, position 4 holds reader 6 and position
    // 18 holds reader 5.
    out->disconnect(readers[5]->getInput(0));
    out->disconnect(readers[0]->getInput(0));
    readers[5]->getInput(0)->connect(out);
    ASSERT_EQ(out->getNumConnections(), 19u);
    EXPECT_EQ(out->getInput(0), readers[1]->getInput(0));
    EXPECT_EQ(out->getInput(4), readers[6]->getInput(0));
    EXPECT_EQ(out->getInput(18), readers[5]->getInput(0));
    EXPECT_TRUE(out->hasConnectionWith(readers[5]->getInput(0)));
    EXPECT_FALSE(out->hasConnectionWith(readers[0]->getInput(0)));

    // A single input moved to another output leaves the first one's list.
    FunctionBlock other(0, 1);
    readers[7]->getInput(0)->connect(other.getOutput(0));
    EXPECT_FALSE(out->hasConnectionWith(readers[7]->getInput(0)));
    EXPECT_EQ(out->getNumConnections(), 18u);
    // With reader 7 gone as well, the list starts 1, 2, 3, 4, 6, 8, which puts reader 8 at
    // position 5.
    EXPECT_EQ(out->getInput(5), readers[8]->getInput(0));

    LogCapture capture;
    // Reader 0 was disconnected above and is still loose. The failed debug check is logged and
    // execution goes on, so the list must come through the call intact.
    readers[0]->getInput(0)->breakConnection(out);
    EXPECT_TRUE(capture.contains("debug check (hasConnectionWith(output))", 1));
    EXPECT_EQ(out->getNumConnections(), 18u) << "an unknown connection changes nothing";

    // The first entry, broken away at the front, comes back as the newest.
    readers[0]->getInput(0)->connect(out);
    ASSERT_EQ(out->getNumConnections(), 19u);
    EXPECT_EQ(out->getInput(18), readers[0]->getInput(0));
    EXPECT_EQ(out->getInput(17), readers[5]->getInput(0));
    EXPECT_TRUE(out->hasConnectionWith(readers[0]->getInput(0)));
}

TEST(BloxTest, CanConnectChecksDirectionAndTypeOnly)
{
    FunctionBlock floats(1, 1), vectors(0, 1, true), taken(1, 0);
    taken.getInput(0)->connect(floats.getOutput(0));
    Blox::Input* in = taken.getInput(0);
    EXPECT_FALSE(in->canConnect(vectors.getOutput(0)));
    EXPECT_FALSE(in->canConnect(floats.getInput(0)));
    EXPECT_TRUE(in->canConnect(floats.getOutput(0))) << "an existing connection plays no part";
    // The two refusals differ: connect throws for a connector of the wrong direction, while
    // connectOutput with a wrong value type fails a debug check and carries on.
    EXPECT_THROW(in->connect(floats.getInput(0)), std::bad_cast);

    LogCapture capture;
    in->connectOutput(vectors.getOutput(0));
    EXPECT_TRUE(capture.contains("debug check (isOutputConnectionPossible(output))", 1));
    // The input is a single one, so the Vector3 output takes the place of the float output and the
    // count stays at one.
    EXPECT_EQ(in->getNumConnections(), 1u) << "connected all the same";
}

TEST(BloxTest, DisconnectRefusesAConnectorOfTheSameKindOrNotConnected)
{
    FunctionBlock a(1, 1), b(1, 1);
    b.getInput(0)->connect(a.getOutput(0));
    LogCapture capture;
    // Three refusals follow: input with input, output with output, and then an input and an output
    // that are not connected to each other. The one real connection has to survive them all, seen
    // from both ends.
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
    // The third input at 40 still lies inside the height of 50, and the output sits at x 100, the
    // right edge of the block.
    EXPECT_EQ(three.getInput(2)->getYOffset(), 40);
    EXPECT_EQ(three.getOutput(0)->getXOffset(), 100);
    // Connectors are numbered through, inputs first, so with three inputs index 3 is the first
    // output.
    EXPECT_EQ(three.getConnector(3), three.getOutput(0));
    LogCapture capture;
    FunctionBlock other(1, 1);
    // An input of another block is not found. The search then returns the number of inputs, 3,
    // which is no valid index, and the debug check reports it.
    EXPECT_EQ(three.getInputIndex(other.getInput(0)), 3u);
    EXPECT_TRUE(capture.contains("debug check (index < inputs_.size())", 1));
}

}  // namespace
