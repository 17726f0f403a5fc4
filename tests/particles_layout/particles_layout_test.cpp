// Particle layouts: the block registry, the layout file, validity, the
// exporters and loading effects onto scene nodes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine/scene_node.h"
#include "engine/scene_utils.h"
#include "particle/particle_mesh_modifiers.h"
#include "particles_layout/block_factory.h"
#include "particles_layout/block_functions_arithmetic.h"
#include "particles_layout/block_parameters.h"
#include "particles_layout/block_simulation.h"
#include "particles_layout/particles_layout.h"
#include "particles_layout/particles_layout_exporter_render.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "test_support/source_file.h"
#include "test_support/test_render_system.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Lists the names of the factories registered for one kind of block, in the order the registry
// holds them, so a test can compare both content and order.
template <class Kind>
std::vector<std::wstring> names()
{
    std::vector<std::wstring> list;
    for (auto* factory : BlockFactoryRegistrar<BlockFactory<Kind>>::instance().getFactories())
        list.push_back(factory->getName());
    return list;
}

// Turns a layout into its file text by way of an in-memory document. The tests compare layouts
// through this text and cut pieces out of it to build altered files.
std::string saved(const ParticlesLayout& layout)
{
    TiXmlDocument doc;
    layout.save(&doc);
    TiXmlPrinter printer;
    doc.Accept(&printer);
    return printer.Str();
}

// Returns void because ASSERT_FALSE needs a void function. A parse error ends this helper but not
// the calling test, while an exception thrown by load() passes through to the caller.
void loadText(ParticlesLayout& layout, const std::string& text)
{
    TiXmlDocument doc;
    doc.Parse(text.c_str());
    ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
    layout.load(&doc);
}

// The file of a new layout with the given changes made to its text.
std::string defaultFile(const std::string& from = "", const std::string& to = "")
{
    ParticlesLayout layout;
    std::string text = saved(layout);
    // An empty `from` means the text is wanted unchanged. Otherwise the first match is replaced,
    // and a `from` that does not occur makes replace() throw std::out_of_range, so a stale pattern
    // stops the test instead of quietly testing the default file.
    if (!from.empty())
        text.replace(text.find(from), from.size(), to);
    return text;
}

// Each kind of block has a registry of its own, and lookups match the name exactly within that
// kind.
TEST(BlockRegistryTest, FactoriesByKindInCatalogueOrder)
{
    EXPECT_EQ(names<BlockParameter>(), (std::vector<std::wstring>{L"Float", L"Vector3", L"Spawn Global Position"}));
    EXPECT_EQ(names<BlockFunction>().size(), 14u);
    auto& functions = BlockFactoryRegistrar<BlockFactory<BlockFunction>>::instance();
    LogCapture capture;
    // The trailing space is enough to miss the "Add" factory.
    EXPECT_EQ(functions.getFactoryByName(std::wstring(L"Add ")), nullptr);
    // "Gravity" is registered as a modifier, so the function registry must not find it although
    // the modifier registry does.
    EXPECT_EQ(functions.getFactoryByName(std::wstring(L"Gravity")), nullptr);
    EXPECT_NE(BlockFactoryRegistrar<BlockFactory<BlockModifier>>::instance().getFactoryByName(std::wstring(L"Gravity")),
              nullptr);
    // The reverse lookup goes from a block to the factory that makes its type. It has to tell the
    // vector "Add" from the plain one.
    BlockFunctionAddVector add;
    EXPECT_EQ(functions.getFactoryByBlock<BlockFunction>(&add)->getName(), L"Add (vector)");
    // Registering again must not add a second set: the count stays at 14.
    registerBlockFactories();
    EXPECT_EQ(names<BlockFunction>().size(), 14u);
}

// Covers a flag that may be absent from the file and a list element that may not.
TEST(ParticlesLayoutTest, WorldEmittingAndRequiredElements)
{
    struct Case {
        const char* element;
        bool expected;
    } cases[] = {{"", true}, {"<world_emitting value=\"0\" />", false}, {"<world_emitting value=\"5\" />", true}};
    // The flag is first set to the opposite of what is expected, so a load() that left it alone
    // would fail. An absent element has to give true, 0 gives false, and another number such as 5
    // counts as true.
    for (const Case& c : cases) {
        ParticlesLayout layout;
        layout.setWorldEmitting(!c.expected);
        loadText(layout, defaultFile("<world_emitting value=\"1\" />", c.element));
        EXPECT_EQ(layout.isWorldEmitting(), c.expected) << c.element;
    }
    ParticlesLayout layout;
    LogCapture capture;
    TiXmlDocument doc;
    // An empty list still needs its element: with "<modifiers />" cut out, load() throws and logs
    // the name of the tag.
    doc.Parse(defaultFile("<modifiers />", "").c_str());
    EXPECT_THROW(layout.load(&doc), TiXmlExt::ElementException);
    EXPECT_TRUE(capture.contains("absent tag \"modifiers\"", 3));
}

// Blocks share one run of indices, with the generator, terminator and constructor after the added
// ones. Two parameters, three modifiers and one function take 0 to 5, so the three fixed blocks
// are 6, 7 and 8. Connections in a layout file refer to blocks by these indices.
TEST(ParticlesLayoutTest, FlatIndicesAndClampedPositions)
{
    ParticlesLayout layout;
    layout.addParameter(new BlockParameterTyped<float>);
    layout.addParameter(new BlockParameterTyped<Vector3>);
    for (int i = 0; i < 3; ++i)
        layout.addModifier(new BlockModifierLinearAddition);
    layout.addFunction(new BlockFunctionAdd);
    EXPECT_EQ(layout.getBlockIndex(layout.getGenerator()), 6u);
    EXPECT_EQ(layout.getBlockIndex(layout.getTerminator()), 7u);
    EXPECT_EQ(layout.getBlockIndex(layout.getConstructor()), 8u);
    // Blocks added by the layout sit at 2147483648.0: written clamped.
    EXPECT_NE(saved(layout).find("<position x=\"0\" y=\"2147483647\" />"), std::string::npos);
    // The generator is a fixed part of a layout, so asking to remove it changes nothing: six added
    // blocks and three fixed ones still make 9.
    layout.removeBlock(layout.getGenerator());
    EXPECT_EQ(layout.getNumBlocks(), 9u);
}

// The round trip compares one saved text with another, not with the sample file, so spacing and
// number formatting in the hand-kept file do not matter. What must hold is that saving, loading
// and saving again loses nothing.
TEST(ParticlesLayoutTest, SampleEffectsLoadValidAndRoundTrip)
{
    for (const char* name : {"sparks", "dust", "glow", "trail"}) {
        const std::string text = sourceFile(std::string("content/particles/") + name + ".psysl");
        // An empty text means the sample could not be read; stopping here keeps that apart from a
        // layout fault.
        ASSERT_FALSE(text.empty()) << name;
        ParticlesLayout layout;
        loadText(layout, text);
        EXPECT_TRUE(layout.isValid()) << name;
        const std::string first = saved(layout);
        // A fresh layout is used so that nothing left from the first load can hide a value missing
        // from the saved text.
        ParticlesLayout again;
        loadText(again, first);
        EXPECT_EQ(saved(again), first) << name;
    }
}

// Each text here is well-formed XML that parses, so the failure has to come from load() checking
// types, indices and ranges. Every case must both throw and log its reason.
TEST(ParticlesLayoutTest, BadFilesFailToLoad)
{
    const std::string floatBlock = "<parameters><parameter type=\"Float\"><position x=\"0\" y=\"0\" /><name value=\"\" />"
                                   "<burstCollective value=\"0\" /><distribution type=\"fixed\"><fixed value=\"0\" />"
                                   "</distribution></parameter></parameters>";
    std::string mismatched = defaultFile("<parameters />", floatBlock);
    // With one parameter as block 0, the generator is 1, the terminator 2 and the constructor 3,
    // so input_block 3 is the constructor. The 15 is the length of "<connections />". In the case
    // without parameters the numbers shift down by one, and block 1 is the terminator, which has
    // inputs 0 and 1 but no input 2.
    mismatched.replace(mismatched.find("<connections />"), 15,
                       "<connections><connection input_block=\"3\" input_index=\"0\" output_block=\"0\" "
                       "output_index=\"0\" /></connections>");
    struct Case {
        std::string text;
        const char* logged;
    } cases[] = {
        {defaultFile("<functions />", "<functions><function type=\"Add \"><position x=\"0\" y=\"0\" /></function></functions>"),
         "unknown block type \"Add \""},
        {defaultFile("<connections />", "<connections><connection input_block=\"1\" input_index=\"2\" output_block=\"0\" "
                                        "output_index=\"0\" /></connections>"),
         "no input 2 of block 1"},
        // The constructor's "position" (a vector) from a float parameter.
        {mismatched, "does not fit"},
        {defaultFile("<slice_tex x=\"4\"", "<slice_tex x=\"0\""), "slice grid 0 x 4"},
        {defaultFile("<slice_tex x=\"4\"", "<slice_tex x=\"256\""), "slice grid 256 x 4"},
    };
    // Layout and capture are made anew for each case, so a message logged by an earlier file
    // cannot satisfy a later check.
    for (const Case& c : cases) {
        ParticlesLayout layout;
        LogCapture capture;
        TiXmlDocument doc;
        doc.Parse(c.text.c_str());
        EXPECT_THROW(layout.load(&doc), TiXmlExt::Exception) << c.logged;
        EXPECT_TRUE(capture.contains(c.logged, 3)) << c.logged;
    }
}

// A layout the render exporter accepts: a vector and a float parameter feed
// the terminator and the constructor.
struct WiredLayout {
    // Connects every input that validity asks for, so a test can start from a valid layout and
    // change one thing. Constructor inputs 0 and 2 take vectors, 1, 3 and 4 take floats, and both
    // terminator inputs take floats.
    WiredLayout()
    {
        position = new BlockParameterTyped<Vector3>;
        value = new BlockParameterTyped<float>;
        layout.addParameter(position);
        layout.addParameter(value);
        BlockConstructor* c = layout.getConstructor();
        c->getInput(0)->connect(position->getOutput(0));
        c->getInput(2)->connect(position->getOutput(0));
        for (uint32_t i : {1u, 3u, 4u})
            c->getInput(i)->connect(value->getOutput(0));
        layout.getTerminator()->getInput(0)->connect(value->getOutput(0));
        layout.getTerminator()->getInput(1)->connect(value->getOutput(0));
    }
    ParticlesLayout layout;
    // Plain pointers kept so tests can wire further blocks to these two parameters. The blocks are
    // handed to the layout, and nothing here deletes them.
    BlockParameterTyped<Vector3>* position;
    BlockParameterTyped<float>* value;
};

// Gives the exporter tests a render system to create meshes with. GoogleTest builds a new fixture
// for every test, so the instance is set again each time and points at a member that lives as long
// as the test body.
class ExporterTest : public ::testing::Test {
protected:
    void SetUp() override { RenderSystem::setInstance(&system_); }
    struct System : TestRenderSystem {
        DynamicMesh* createDynamicMesh(MeshPrimitiveType type) override { return new DynamicMesh(type); }
    } system_;
};

// Validity is judged by following inputs back from the blocks that must be fed, and a modifier
// must also have its result used.
TEST_F(ExporterTest, ValidityFollowsInputsUpstreamAndRejectsCycles)
{
    WiredLayout wired;
    EXPECT_TRUE(wired.layout.isValid());
    auto* add = new BlockFunctionAdd;
    auto* sub = new BlockFunctionSub;
    wired.layout.addFunction(add);
    wired.layout.addFunction(sub);
    add->getInput(0)->connect(sub->getOutput(0));
    add->getInput(1)->connect(wired.value->getOutput(0));
    sub->getInput(0)->connect(add->getOutput(0));
    sub->getInput(1)->connect(wired.value->getOutput(0));
    // Closes the picture for the walk: the constructor reads add, add reads sub, and sub reads add
    // again.
    wired.layout.getConstructor()->getInput(1)->connect(add->getOutput(0));
    EXPECT_FALSE(wired.layout.isValid()) << "a cycle";
    // Connecting an input that already has a source replaces that source. This breaks the cycle
    // without touching the other links.
    sub->getInput(0)->connect(wired.value->getOutput(0));
    EXPECT_TRUE(wired.layout.isValid());
    auto* gravity = new BlockModifierGravity;
    wired.layout.addModifier(gravity);
    // The modifier's input is fed, so its unconnected output is the one thing left that can make
    // the layout invalid.
    gravity->getInput(0)->connect(wired.position->getOutput(0));
    EXPECT_FALSE(wired.layout.isValid()) << "the modifier writes nowhere";
}

// Guards both depth and repeated work. A check that recursed per block could exhaust the stack at
// 20000 levels, and since each block reads the one before twice, a walk that did not remember
// visited blocks would follow 2^20000 paths.
TEST_F(ExporterTest, ValidityOfAVeryLongChainOfBlocks)
{
    WiredLayout wired;
    Blox::Output* upstream = wired.value->getOutput(0);
    for (int i = 0; i < 20000; ++i) {
        auto* add = new BlockFunctionAdd;
        wired.layout.addFunction(add);
        add->getInput(0)->connect(upstream);
        add->getInput(1)->connect(upstream);
        upstream = add->getOutput(0);
    }
    wired.layout.getConstructor()->getInput(1)->connect(upstream);
    EXPECT_TRUE(wired.layout.isValid());
    // The first function added is the start of the chain, so this link makes a cycle through all
    // 20000 blocks.
    wired.layout.getFunctions()[0]->getInput(0)->connect(upstream);
    EXPECT_FALSE(wired.layout.isValid()) << "the chain's end feeds its start";
}

// The distribution feeds the split, and the split's three outputs feed three constructor inputs. A
// function reached by several routes must still be exported a single time.
TEST_F(ExporterTest, SharedFunctionsOnceChannelsAndMeshModifiersInOrder)
{
    WiredLayout wired;
    auto* distribution = new BlockFunctionDistribVector;
    auto* split = new BlockFunctionSplit;
    wired.layout.addFunction(distribution);
    wired.layout.addFunction(split);
    split->getInput(0)->connect(distribution->getOutput(0));
    wired.layout.getConstructor()->getInput(1)->connect(split->getOutput(0));
    wired.layout.getConstructor()->getInput(3)->connect(split->getOutput(2));
    EXPECT_TRUE(wired.layout.isValid()) << "an upstream block may leave its y unused";
    wired.layout.getConstructor()->getInput(4)->connect(split->getOutput(1));
    ASSERT_TRUE(wired.layout.isValid());
    LogCapture capture;
    ParticlesLayoutExporterRender exporter(wired.layout);
    std::unique_ptr<ParticleMesh::Component> component = exporter.retrieveComponent();
    ParticleEmitter& emitter = *component->getEmitter();
    // The split is reached through three inputs and the distribution through the split, yet the
    // emitter gets two functions.
    EXPECT_EQ(emitter.getNumFunctions(), 2u) << "the split once, the distribution once";
    // The two wired parameters take indices 0 and 1. The exporter adds three channels after them,
    // for the index range, the texture layout position and the rotation, checked below at 2, 3 and
    // 4.
    ASSERT_EQ(emitter.getNumParameters(), 5u);
    EXPECT_NE(dynamic_cast<ParticleParameterTypedSimple<ParticleMesh::IndexRange>*>(emitter.getParameter(2)), nullptr);
    EXPECT_NE(dynamic_cast<ParticleParameterTypedSimple<ParticleMesh::TextureLayoutPos>*>(emitter.getParameter(3)),
              nullptr);
    EXPECT_NE(dynamic_cast<ParticleParameterTypedSimple<Quaternion>*>(emitter.getParameter(4)), nullptr);
    // The order matters as well as the types: the quad builder, for example, comes before the
    // modifiers that map textures, apply colours and rotate.
    const auto& modifiers = component->getMeshModifiers();
    ASSERT_EQ(modifiers.size(), 5u);
    EXPECT_NE(dynamic_cast<ParticleMesh::ModifierComputeBillboardRotation*>(modifiers[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleMesh::ModifierQuadBuilder*>(modifiers[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleMesh::ModifierTexChannelQuadMapper*>(modifiers[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleMesh::ModifierColorApplier*>(modifiers[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<ParticleMesh::ModifierRotateAboutLocalZ*>(modifiers[4].get()), nullptr);
    for (const LoggedLine& line : capture.lines())
        EXPECT_EQ(line.text.find("ParticlesLayoutExporter"), std::string::npos) << line.text;

    // A resource name uses forward slashes and drops the file extension. A dot in a folder name is
    // not an extension, so "fx.d/spark" stays whole.
    EXPECT_EQ(ParticlesLayoutExporterRender::resourceName("fx\\spark.png"), "fx/spark");
    EXPECT_EQ(ParticlesLayoutExporterRender::resourceName("fx.d/spark"), "fx.d/spark");
}

// The recording blocks below write here, since exportBlock() has no parameter to carry a list. It
// must point at a live vector before a layout containing them is exported.
std::vector<std::string>* gExports = nullptr;
struct RecordingFloat : BlockParameterTyped<float> {
    // Notes the call and then lets the base class do the real export, so recording does not alter
    // the result.
    ParticleParameter* exportBlock(ParticlesLayoutExporter& exporter) override
    {
        gExports->push_back("Float");
        return BlockParameterTyped<float>::exportBlock(exporter);
    }
};
struct RecordingDistrib : BlockFunctionDistrib {
    ParticleFunction* exportBlock(ParticlesLayoutExporter& exporter) override
    {
        gExports->push_back("Distribution");
        return BlockFunctionDistrib::exportBlock(exporter);
    }
};

// The order in which blocks are exported is pinned here: "Float" sits on the later input of the
// add and must be recorded before "Distribution" on input 0. The parameters made by WiredLayout
// are plain blocks and leave no entry.
TEST_F(ExporterTest, InputsAreAskedForLastToFirst)
{
    std::vector<std::string> exports;
    gExports = &exports;
    WiredLayout wired;
    auto* x = new RecordingDistrib;
    auto* y = new RecordingFloat;
    auto* add = new BlockFunctionAdd;
    wired.layout.addFunction(x);
    wired.layout.addParameter(y);
    wired.layout.addFunction(add);
    add->getInput(0)->connect(x->getOutput(0));
    add->getInput(1)->connect(y->getOutput(0));
    // Puts the add upstream of the terminator, so the export reaches it and its two recording
    // sources.
    wired.layout.getTerminator()->getInput(0)->connect(add->getOutput(0));
    // Constructing the exporter is what runs the export; the list is checked straight afterwards.
    ParticlesLayoutExporter exporter(wired.layout);
    EXPECT_EQ(exports, (std::vector<std::string>{"Float", "Distribution"}));
    // The vector is local to this test, so the pointer must not outlive it.
    gExports = nullptr;

    // Gravity given by "value".
    TiXmlDocument doc;
    // A single gravity value is a downward strength: 9.81 becomes the vector (0, -9.81, 0). The
    // position keeps its fraction in memory, but saving cuts it to a whole number, so 12.7 is
    // written as 12 and not rounded to 13.
    doc.Parse("<modifier><position x=\"12.7\" y=\"0\" /><gravity value=\"9.81\" /></modifier>");
    BlockModifierGravity gravity;
    gravity.load(doc.RootElement());
    EXPECT_EQ(gravity.getPrototype().getGravity(), Vector3(0, -9.81f, 0));
    EXPECT_EQ(gravity.getX(), 12.7f);
    TiXmlElement written("modifier");
    gravity.save(&written);
    EXPECT_STREQ(written.FirstChildElement("position")->Attribute("x"), "12");
}

// A layout file whose function blocks form one chain of `n` "Add" blocks:
// each fed by the one before and by the float parameter (or, `doubled`, by
// the one before on both inputs); the last feeds the terminator and the
// constructor's size.  Block 0 is a vector parameter, block 1 the float.
std::string chainFile(uint32_t n, bool doubled)
{
    std::string text = defaultFile(
        "<parameters />",
        "<parameters><parameter type=\"Vector3\"><position x=\"0\" y=\"0\" /><name value=\"p\" /><burstCollective "
        "value=\"0\" /><distribution type=\"fixed_vector\"><fixed_vector x=\"0\" y=\"0\" z=\"0\" /></distribution>"
        "</parameter><parameter type=\"Float\"><position x=\"0\" y=\"0\" /><name value=\"v\" /><burstCollective "
        "value=\"0\" /><distribution type=\"fixed\"><fixed value=\"1\" /></distribution></parameter></parameters>");
    std::string functions = "<functions>";
    std::string connections = "<connections>";
    // Appends one link. The output index is fixed at 0 because the blocks used here are read
    // through their first output.
    const auto connect = [&](uint32_t input, uint32_t index, uint32_t output) {
        connections += "<connection input_block=\"" + std::to_string(input) + "\" input_index=\"" +
                       std::to_string(index) + "\" output_block=\"" + std::to_string(output) +
                       "\" output_index=\"0\" />\n";
    };
    for (uint32_t i = 0; i < n; ++i) {
        functions += "<function type=\"Add\"><position x=\"0\" y=\"0\" /></function>\n";
        // Function i is block 2 + i and reads block 1 + i. The first one, block 2, reads the float
        // at block 1; function 3 is block 5 and reads block 4.
        const uint32_t previous = i == 0 ? 1 : 1 + i;
        connect(2 + i, 0, previous);
        connect(2 + i, 1, doubled ? previous : 1);
    }
    // Two parameters and n functions come first, then the generator at n + 2. For n = 64 the last
    // function is block 65, the generator 66, the terminator 67 and the constructor 68.
    const uint32_t last = n + 1, terminator = n + 3, constructor = n + 4;
    connect(terminator, 0, last);
    connect(terminator, 1, 1);
    // Pairs of constructor input and source block: the vector goes to 0 and 2, the chain's end to
    // 1 and the float to 3 and 4, which matches the input types.
    for (const auto& [index, output] : {std::pair<uint32_t, uint32_t>{0, 0}, {1, last}, {2, 0}, {3, 1}, {4, 1}})
        connect(constructor, index, output);
    // 13 and 15 are the lengths of the two empty elements being replaced, and must change with
    // them.
    text.replace(text.find("<functions />"), 13, functions + "</functions>");
    text.replace(text.find("<connections />"), 15, connections + "</connections>");
    return text;
}

// The exporter itself has to cope with any chain length, while the loader sets a limit on what a
// particle may compute.
TEST_F(ExporterTest, AHundredThousandBlocksInOneChainExportWithoutRecursion)
{
    const std::string text = chainFile(100000, false);
    ParticlesLayout layout;
    loadText(layout, text);
    ASSERT_TRUE(layout.isValid());
    // An "Add" costs one plus the cost of both its sources. The first costs 1 + 1 + 1 = 3 and each
    // later one adds 2, giving 2 * 100000 + 1. The terminator and the constructor both read the
    // chain's end, yet the cost is not summed over them.
    EXPECT_EQ(layout.getEvaluationCost(), 200001u) << "each block and its parameter, down the chain";
    LogCapture capture;
    ParticlesLayoutExporterRender exporter(layout);
    std::unique_ptr<ParticleMesh::Component> component = exporter.retrieveComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getEmitter()->getNumFunctions(), 100000u);
    EXPECT_EQ(component->getEmitter()->getNumParameters(), 5u) << "both parameters once, and the three channels";
    EXPECT_FALSE(capture.contains("ParticlesLayoutExporter")) << "no cycle, nothing missing";

    // The game's loader refuses what each particle would compute through
    // that many blocks, and a chain whose blocks each read the one before
    // twice; a chain of a thousand loads.
    PhysFsSandbox sandbox;
    ASSERT_TRUE(sandbox.ok());
    sandbox.write("fx/chain.psysl", text);
    // When both inputs read the previous block the cost goes 1, 3, 7 and so on, roughly doubling
    // per block. After 64 blocks it would pass 64 bits, so it has to stop growing: the message
    // expected below shows 1099511627776, which is 2^40.
    sandbox.write("fx/doubled.psysl", chainFile(64, true));
    // A thousand blocks cost 2 * 1000 + 1 = 2001, under the limit of 4096.
    sandbox.write("fx/short.psysl", chainFile(1000, false));
    struct Case {
        const char* path;
        const char* logged;
    } refused[] = {
        {"fx/chain.psysl", "\"fx/chain.psysl\" computes a particle value through 200001 blocks, more than 4096"},
        {"fx/doubled.psysl", "\"fx/doubled.psysl\" computes a particle value through 1099511627776 blocks"},
    };
    for (const Case& c : refused) {
        // One capture serves the whole test, so it is emptied to tie each message to its own file.
        capture.clear();
        EXPECT_EQ(SceneUtils::loadParticlesComponent(c.path, 0.0), nullptr) << c.path;
        EXPECT_TRUE(capture.contains(c.logged, 3)) << c.path;
    }
    // The returned component belongs to the caller until it is attached to a node, hence the
    // unique_ptr.
    std::unique_ptr<ParticleMesh::Component> shortChain(SceneUtils::loadParticlesComponent("fx/short.psysl", 0.5));
    ASSERT_NE(shortChain, nullptr);
    EXPECT_EQ(shortChain->getEmitter()->getNumFunctions(), 1000u);
}

// The exporter can be given a layout that is not valid. It must finish and still yield a
// component.
TEST_F(ExporterTest, ACycleIsExportedOnceAndLogged)
{
    // The constructor's size comes from an "Add" that reads itself through
    // a second one: each is exported once, and the input that closes the
    // cycle gets no source.
    WiredLayout wired;
    auto* add = new BlockFunctionAdd;
    auto* sub = new BlockFunctionSub;
    wired.layout.addFunction(add);
    wired.layout.addFunction(sub);
    add->getInput(0)->connect(sub->getOutput(0));
    add->getInput(1)->connect(wired.value->getOutput(0));
    sub->getInput(0)->connect(add->getOutput(0));
    sub->getInput(1)->connect(wired.value->getOutput(0));
    wired.layout.getConstructor()->getInput(1)->connect(add->getOutput(0));
    LogCapture capture;
    ParticlesLayoutExporterRender exporter(wired.layout);
    std::unique_ptr<ParticleMesh::Component> component = exporter.retrieveComponent();
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->getEmitter()->getNumFunctions(), 2u);
    size_t cycles = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so the total shows that the cycle
    // was reported once and not per block.
    for (const LoggedLine& line : capture.lines())
        cycles += line.text.find("the blocks form a cycle") != std::string::npos;
    EXPECT_EQ(cycles, 1u);
}

// A failed load returns null and logs the file's path with a reason specific to the stage that
// failed: opening, parsing or checking validity.
TEST_F(ExporterTest, LoadParticlesComponentReportsFailuresAndPresimulates)
{
    PhysFsSandbox sandbox;
    ASSERT_TRUE(sandbox.ok());
    sandbox.write("fx/broken.psysl", "<particles_layout><parameters>");
    // The default file parses and loads, but its terminator and constructor inputs are
    // unconnected, so it fails at the validity check.
    sandbox.write("fx/invalid.psysl", defaultFile());
    std::string deep;
    // A hundred thousand nested elements would be dangerous for a parser that recurses per level.
    // The expected message shows the depth is refused instead.
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    sandbox.write("fx/deep.psysl", deep);
    sandbox.write("fx/sparks.psysl", sourceFile("content/particles/sparks.psysl"));
    struct Case {
        const char* path;
        const char* logged;
    } cases[] = {
        {"fx/missing.psysl", "loadParticlesComponent(): could not open file \"fx/missing.psysl\""},
        {"fx/broken.psysl", "loadParticlesComponent(): could not parse file \"fx/broken.psysl\": "},
        {"fx/invalid.psysl", "loadParticlesComponent(): \"fx/invalid.psysl\" is not a valid layout"},
        {"fx/deep.psysl", "loadParticlesComponent(): could not parse file \"fx/deep.psysl\": nested too deeply"},
    };
    for (const Case& c : cases) {
        LogCapture capture;
        EXPECT_EQ(SceneUtils::loadParticlesComponent(c.path, 0.0), nullptr);
        EXPECT_TRUE(capture.contains(c.logged, 3)) << c.path;
    }

    Scene scene("effects");
    SceneNode* node = SceneNode::create(&scene, Name<SceneNode>("sparks"));
    scene.getRoot()->attachChild(node);
    ParticleMesh::Component* sparks = SceneUtils::loadParticlesComponent("fx/sparks.psysl", 2.0);
    ASSERT_NE(sparks, nullptr);
    node->attachComponent(sparks);
    // No time passes in this update, so the particles counted next can come only from the two
    // seconds given as the start offset.
    scene.update(0.0);
    EXPECT_GT(sparks->getEmitter()->getNumParticles(), 10u) << "two seconds simulated before the first frame";

    // A start offset far beyond any effect's is cut, not run for hours.
    LogCapture capture;
    std::unique_ptr<ParticleMesh::Component> late(SceneUtils::loadParticlesComponent("fx/sparks.psysl", 1e9));
    ASSERT_NE(late, nullptr);
    EXPECT_TRUE(capture.contains("\"fx/sparks.psysl\" starts at 1e+09 seconds", 3));
    // The offset is still pending because this component has never been updated, which lets the
    // cut value be read without running the simulation.
    EXPECT_EQ(*late->getPendingPresimulation(), ParticleMesh::Component::kMaxPresimulation);

    // A burst beyond what an emitter holds is named with its file at load.
    std::string huge = sourceFile("content/particles/sparks.psysl");
    const std::string ordinary = "<to value=\"3\" />";
    // The search must succeed before the replacement, or the huge burst would never reach the
    // file. 4294967000 still fits in 32 unsigned bits, so it tests the emitter's limit and not
    // number parsing.
    const size_t burst = huge.find(ordinary);
    ASSERT_NE(burst, std::string::npos);
    huge.replace(burst, ordinary.size(), "<to value=\"4294967000\" />");
    sandbox.write("fx/huge.psysl", huge);
    capture.clear();
    std::unique_ptr<ParticleMesh::Component> bursting(SceneUtils::loadParticlesComponent("fx/huge.psysl", 0.0));
    // An oversized burst is reported but does not stop the file from loading.
    ASSERT_NE(bursting, nullptr);
    EXPECT_TRUE(capture.contains("\"fx/huge.psysl\" bursts up to 4294967000 particles, an emitter holds 1048576", 3));
    EXPECT_FALSE(capture.contains("bursts up to 3 ")) << "sparks' own bursts are not logged";

    // Switching off goes through the node to the generator of the component attached to it, and
    // takes effect without another scene update.
    SceneUtils::setParticlesEnabled(node, false, 0.0f);
    EXPECT_FALSE(sparks->getEmitter()->getGenerator()->isEnabled());
}

}  // namespace
