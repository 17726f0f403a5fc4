/*
 * Checks how material descriptions in XML are parsed and how the material manager loads, reloads
 * and replaces them. The parser tests pass strings straight in and tell two kinds of failure
 * apart: soft ones, where create returns null and the constructor throws an int, and hard ones,
 * where a TiXmlExt exception comes out. The manager tests write files into a sandbox: after a
 * failed first load the caller gets the default material, and after a failed reload the held
 * material keeps its content. The last tests read the engine's own files.
 */
#include "engine/material_xml.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/resource_update_listener.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// Uses the constructor, so a soft failure arrives here as a thrown int. The text is passed with
// its byte count.
IntrusivePtr<MaterialXml> parse(const std::string& text, const char* name = "materials/test")
{
    return IntrusivePtr<MaterialXml>(
        new MaterialXml(name, reinterpret_cast<const uint8_t*>(text.data()), uint32_t(text.size())));
}

// Calls the function that the manager tests register as the loader for "mat". It returns a raw
// pointer; the tests here use it for texts that fail, so there is no material to release.
Material* create(const std::string& text)
{
    return MaterialXml::create("materials/test", reinterpret_cast<const uint8_t*>(text.data()),
                               uint32_t(text.size()));
}

// Without child elements the material is opaque: group 1, with depth test and depth write on. The
// constant and the alpha test are absent rather than present with default values.
TEST(MaterialXml, EmptyMaterialTakesTheDefaults)
{
    auto m = parse("<material/>");
    EXPECT_EQ(m->getRenderGroup(), 1u);
    EXPECT_EQ(m->getNumPasses(), 1u);
    EXPECT_FALSE(m->isAfterTranslucent());
    EXPECT_FALSE(m->getConstant());
    EXPECT_TRUE(m->getSamplers().empty());
    EXPECT_FALSE(m->getAlphaBlend().enabled);
    // The two blend factors have defaults even while blending is off. The separate alpha factor
    // has none and stays unset.
    EXPECT_EQ(m->getAlphaBlend().source, MaterialXml::BF_SrcAlpha);
    EXPECT_EQ(m->getAlphaBlend().destination, MaterialXml::BF_InvSrcAlpha);
    EXPECT_FALSE(m->getAlphaBlend().alphaSource);
    EXPECT_TRUE(m->getZTest());
    EXPECT_TRUE(m->getZWrite());
    EXPECT_FALSE(m->getAlphaTest());
    EXPECT_FALSE(m->getCulling());
    EXPECT_EQ(m->getName().getGroupName(), "materials/test");
}

// The group follows from two elements: aftertranslucent gives 3 whether or not there is blending,
// otherwise enabled blending gives 2, and the rest is 1. The second case has both and gives 3. The
// last case gives 1 because its aftertranslucent sits in a second root element, which is not read.
TEST(MaterialXml, RenderGroups)
{
    const struct {
        const char* text;
        uint32_t group;
    } cases[] = {
        {"<material><alphablend enabled=\"1\" srcfactor=\"one\" destfactor=\"one\"/></material>", 2},
        {"<material><aftertranslucent/><alphablend enabled=\"1\" srcfactor=\"one\" "
         "destfactor=\"one\"/></material>",
         3},
        {"<material><aftertranslucent/></material>", 3},
        {"<material><alphablend enabled=\"0\"/></material>", 1},  // no factors needed
        // Other elements and attributes are ignored; only the first "material" counts.
        {"<?xml version=\"1.0\"?><!-- c --><material foo=\"1\"><bar/></material>"
         "<material><aftertranslucent/></material>",
         1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parse(c.text)->getRenderGroup(), c.group) << c.text;
}

// Many values here differ from the defaults, such as ztest 0 and mip "none", so an element that
// was skipped would show up as a default value.
TEST(MaterialXml, ReadsEveryElement)
{
    auto m = parse(R"(<material>
        <constant type="texanimfactor"><texanimfactor channel="1"/></constant>
        <samplers>
            <sampler channel="1">
                <texcoordindex channel="0"/>
                <combine color="interpolate"/>
                <args>
                    <color arg0="texture" arg1="previous" arg2="constant"/>
                    <alpha arg1="color"/>
                </args>
                <texture id="textureDiffuse">
                    <address u="clamp" v="wrap"/>
                    <filter min="point" max="linear" mip="none"/>
                    <framebias bias="2"/>
                </texture>
            </sampler>
            <sampler channel="0">
                <combine/>
                <texture id="mask"/>
            </sampler>
        </samplers>
        <alphablend enabled="1" srcfactor="destcolor" destfactor="zero"
                    alpha_srcfactor="one" alpha_destfactor="srccolor"/>
        <ztest enabled="0"/>
        <zwrite enabled="0"/>
        <alphatest enabled="1" func="greater" ref="300"/>
        <culling enabled="1"/>
    </material>)");

    ASSERT_TRUE(m->getConstant());
    EXPECT_EQ(m->getConstant()->type, MaterialXml::CT_TexAnimFactor);
    // The data is held in a std::any, so the type asked for must be the one stored for this
    // constant type; with another type the cast throws and the test fails.
    EXPECT_EQ(std::any_cast<MaterialXml::ConstantTexAnimFactor>(m->getConstant()->data).channel, 1u);

    // Samplers are found by channel and not by their place in the file: channel 1 is written first
    // and is still read at 1.
    ASSERT_EQ(m->getSamplers().size(), 2u);
    const MaterialXml::Sampler& s1 = m->getSamplers().at(1);
    EXPECT_EQ(s1.texCoordIndex, 0u);
    ASSERT_TRUE(s1.combine);
    EXPECT_EQ(s1.combine->color, MaterialXml::CO_Interpolate);
    // Colour and alpha operations are independent; the one left out stays unset.
    EXPECT_FALSE(s1.combine->alpha);
    ASSERT_TRUE(s1.colorArgs);
    EXPECT_EQ(s1.colorArgs->arg0, MaterialXml::CA_Texture);
    EXPECT_EQ(s1.colorArgs->arg1, MaterialXml::CA_Previous);
    EXPECT_EQ(s1.colorArgs->arg2, MaterialXml::CA_Constant);
    ASSERT_TRUE(s1.alphaArgs);
    // The same holds for single arguments: the file gives arg1 for alpha but no arg0.
    EXPECT_FALSE(s1.alphaArgs->arg0);
    EXPECT_EQ(s1.alphaArgs->arg1, MaterialXml::CA_Color);
    ASSERT_TRUE(s1.texture);
    EXPECT_EQ(s1.texture->id, "textureDiffuse");
    EXPECT_EQ(s1.texture->addressU, MaterialXml::TA_Clamp);
    EXPECT_EQ(s1.texture->addressV, MaterialXml::TA_Wrap);
    EXPECT_EQ(s1.texture->minFilter, MaterialXml::TF_Point);
    EXPECT_EQ(s1.texture->magFilter, MaterialXml::TF_Linear);
    EXPECT_EQ(s1.texture->mipFilter, MaterialXml::MF_None);
    EXPECT_EQ(s1.texture->frameBias, 2u);

    // A texture with only its id keeps the defaults; an empty combine has neither operation.
    const MaterialXml::Sampler& s0 = m->getSamplers().at(0);
    ASSERT_TRUE(s0.combine);
    EXPECT_FALSE(s0.combine->color);
    EXPECT_FALSE(s0.combine->alpha);
    EXPECT_FALSE(s0.colorArgs);
    EXPECT_FALSE(s0.texCoordIndex);
    ASSERT_TRUE(s0.texture);
    EXPECT_EQ(s0.texture->addressU, MaterialXml::TA_Wrap);
    EXPECT_EQ(s0.texture->minFilter, MaterialXml::TF_Linear);
    EXPECT_EQ(s0.texture->mipFilter, MaterialXml::MF_Linear);
    EXPECT_FALSE(s0.texture->frameBias);

    const MaterialXml::AlphaBlend& blend = m->getAlphaBlend();
    EXPECT_TRUE(blend.enabled);
    EXPECT_EQ(blend.source, MaterialXml::BF_DestColor);
    EXPECT_EQ(blend.destination, MaterialXml::BF_Zero);
    // The alpha factors are separate from the colour factors above and may differ from them, as
    // here: one and srccolor against destcolor and zero.
    EXPECT_EQ(blend.alphaSource, MaterialXml::BF_One);
    EXPECT_EQ(blend.alphaDestination, MaterialXml::BF_SrcColor);
    EXPECT_FALSE(m->getZTest());
    EXPECT_FALSE(m->getZWrite());
    ASSERT_TRUE(m->getAlphaTest());
    EXPECT_EQ(m->getAlphaTest()->reference, 44);  // 300 modulo 256
    EXPECT_EQ(m->getAlphaTest()->function, MaterialXml::CF_Greater);
    EXPECT_EQ(m->getCulling(), true);
    // Blending is enabled and there is no aftertranslucent, which makes group 2.
    EXPECT_EQ(m->getRenderGroup(), 2u);
}

// An objectalpha constant has a type but no data. Its child element is still required, as the
// reload through the listener further down shows.
TEST(MaterialXml, SmallerVariants)
{
    auto objectAlpha = parse(R"(<material><constant type="objectalpha"><objectalpha/></constant>
        <alphatest enabled="0"/><culling enabled="0"/></material>)");
    ASSERT_TRUE(objectAlpha->getConstant());
    EXPECT_EQ(objectAlpha->getConstant()->type, MaterialXml::CT_ObjectAlpha);
    EXPECT_FALSE(objectAlpha->getConstant()->data.has_value());
    EXPECT_FALSE(objectAlpha->getAlphaTest());  // disabled: no test, no func needed
    EXPECT_EQ(objectAlpha->getCulling(), false);
}

// Pins the words together with the numbers behind them, so reordering an enum breaks this test
// even if the words still parse. Among the arguments, "texture" is 0 and the numbered ones follow
// one higher than their digit: "texture0" is 1 and "texture7" is 8.
TEST(MaterialXml, KeywordTables)
{
    const std::pair<const char*, uint32_t> args[] = {
        {"texture", 0},   {"texture0", 1}, {"texture1", 2}, {"texture2", 3},
        {"texture3", 4},  {"texture4", 5}, {"texture5", 6}, {"texture6", 7},
        {"texture7", 8},  {"constant", 9}, {"color", 10},   {"previous", 11},
    };
    for (const auto& a : args) {
        MaterialXml::CombineArg value;
        // The assertion stops the test before value, declared without an initial value, is read.
        ASSERT_TRUE(MaterialXml::fromWord(a.first, value)) << a.first;
        EXPECT_EQ(uint32_t(value), a.second) << a.first;
    }
    const std::pair<const char*, uint32_t> ops[] = {
        {"replace", 0}, {"modulate", 1}, {"add", 2}, {"subtract", 3}, {"interpolate", 4}};
    for (const auto& o : ops) {
        MaterialXml::CombineOp value;
        ASSERT_TRUE(MaterialXml::fromWord(o.first, value)) << o.first;
        EXPECT_EQ(uint32_t(value), o.second);
    }
    const std::pair<const char*, uint32_t> factors[] = {{"srcalpha", 0}, {"invsrcalpha", 1},
                                                        {"one", 2},      {"srccolor", 3},
                                                        {"destcolor", 4}, {"zero", 5}};
    for (const auto& f : factors) {
        MaterialXml::BlendFactor value;
        ASSERT_TRUE(MaterialXml::fromWord(f.first, value)) << f.first;
        EXPECT_EQ(uint32_t(value), f.second);
    }
    // The type of the second argument picks the word table. The same word can be known in one and
    // unknown in another: "none" is a mip filter here, but is refused as a texture filter at the
    // end.
    MaterialXml::MipFilter mip;
    EXPECT_TRUE(MaterialXml::fromWord("none", mip));
    EXPECT_EQ(mip, MaterialXml::MF_None);
    MaterialXml::CompareFunc func;
    EXPECT_TRUE(MaterialXml::fromWord("less", func));
    EXPECT_EQ(func, MaterialXml::CF_Less);
    MaterialXml::ConstantType type;
    EXPECT_TRUE(MaterialXml::fromWord("objectalpha", type));
    EXPECT_EQ(type, MaterialXml::CT_ObjectAlpha);
    // Matched exactly, case-sensitive.
    MaterialXml::TextureAddress address;
    EXPECT_FALSE(MaterialXml::fromWord("Clamp", address));
    EXPECT_FALSE(MaterialXml::fromWord("clamp ", address));
    MaterialXml::TextureFilter filter;
    EXPECT_FALSE(MaterialXml::fromWord("none", filter));
}

// The soft failures are a text that cannot be read as XML, a wrong root element and an unknown
// word in an attribute that takes a keyword. The factor "ONE" belongs here because keywords are
// case-sensitive, and "equal" because it is not among the compare functions.
TEST(MaterialXml, SoftFailuresGiveNoMaterial)
{
    const char* cases[] = {
        "",
        "this is not XML",
        "<materials/>",
        R"(<material><samplers><sampler channel="0"><texture id="t">
             <filter min="linear" max="linear" mip="cubic"/></texture></sampler></samplers></material>)",
        R"(<material><alphablend enabled="1" srcfactor="one" destfactor="ONE"/></material>)",
        R"(<material><samplers><sampler channel="0"><combine color="blend"/></sampler></samplers></material>)",
        R"(<material><alphatest enabled="1" func="equal" ref="1"/></material>)",
    };
    for (const char* text : cases) {
        LogCapture log;
        EXPECT_EQ(create(text), nullptr) << text;
        EXPECT_THROW(parse(text), int) << text;
    }
    // Nesting deep enough to exhaust the stack inside TinyXML is refused
    // before parsing.
    std::string nested = "<material>";
    // The elements are also left unclosed, so a null result alone would not show why the text was
    // refused. The report checked below ties it to the depth: 100000 levels against a limit of
    // 256.
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    LogCapture log;
    EXPECT_EQ(create(nested.c_str()), nullptr);
    EXPECT_TRUE(log.contains("elements nested deeper than 256", 3));
    // A text ending in a lone lead byte stays within its bytes.
    EXPECT_EQ(create("\xEF\xBB\xBF<m>\xF0"), nullptr);
}

// Mistakes in structure leave create as exceptions: a duplicate channel, a required attribute or
// element that is absent, an unknown constant type, a value that does not convert.
// AttributeException and ElementException tell which kind of part is absent, and the report names
// it. Each block has its own capture, so a message has to come from that block's text.
TEST(MaterialXml, HardFailuresThrowWithTheirMessages)
{
    {
        LogCapture log;
        // The channels are 0, 1, 0: a duplicate is found even when another sampler lies between.
        EXPECT_THROW(create(R"(<material><samplers><sampler channel="0"/><sampler channel="1"/>
                               <sampler channel="0"/></samplers></material>)"),
                     TiXmlExt::Exception);
        EXPECT_TRUE(log.contains("MaterialXml: duplicating sampler channels", 2));
    }
    {
        LogCapture log;
        // A sampler may do without a texture, but a texture element needs its id.
        EXPECT_THROW(create(R"(<material><samplers><sampler channel="0"><texture/></sampler>
                               </samplers></material>)"),
                     TiXmlExt::AttributeException);
        EXPECT_TRUE(log.contains(": absent attribute \"id\"", 3));
    }
    {
        LogCapture log;
        // The constant's type also names a child element that has to be there.
        EXPECT_THROW(create(R"(<material><constant type="texanimfactor"/></material>)"),
                     TiXmlExt::ElementException);
        EXPECT_TRUE(log.contains(": absent tag \"texanimfactor\"", 3));
    }
    {
        LogCapture log;
        // The child element is present, so the type itself is at fault. Unlike an unknown word for
        // a filter, factor or operation, this one is a hard failure.
        EXPECT_THROW(create(R"(<material><constant type="sparkle"><sparkle/></constant></material>)"),
                     TiXmlExt::Exception);
        EXPECT_TRUE(log.contains("MaterialXml: unknown constant type", 2));
    }
    {
        LogCapture log;
        // With blending enabled both factors are required; with enabled="0" neither is, as the
        // render group cases show.
        EXPECT_THROW(create(R"(<material><alphablend enabled="1" srcfactor="one"/></material>)"),
                     TiXmlExt::AttributeException);
        EXPECT_TRUE(log.contains(": absent attribute \"destfactor\"", 3));
    }
    {
        // One separate alpha factor asks for the other.
        LogCapture log;
        EXPECT_THROW(create(R"(<material><alphablend enabled="1" srcfactor="one" destfactor="one"
                               alpha_destfactor="zero"/></material>)"),
                     TiXmlExt::AttributeException);
        EXPECT_TRUE(log.contains(": absent attribute \"alpha_srcfactor\"", 3));
    }
    {
        LogCapture log;
        // An enabled alpha test needs a reference value as well as a function.
        EXPECT_THROW(create(R"(<material><alphatest enabled="1" func="less"/></material>)"),
                     TiXmlExt::AttributeException);
        EXPECT_TRUE(log.contains(": absent attribute \"ref\"", 3));
    }
    {
        // A value that does not convert.
        LogCapture log;
        // Flags are written as 0 or 1 in these files.
        EXPECT_THROW(create(R"(<material><ztest enabled="yes"/></material>)"), TiXmlExt::Exception);
    }
}

// Assigning replaces and does not merge. The new text says nothing of blending, depth test, alpha
// test or culling, so these return to their defaults, and the samplers go from channels 0 and 3 to
// channel 1 alone. Were old values kept, the group would still be 2.
TEST(MaterialXml, AssignReplacesTheWholeDescription)
{
    auto held = parse(R"(<material>
        <samplers><sampler channel="0"><texture id="a"/></sampler>
                  <sampler channel="3"><texture id="b"/></sampler></samplers>
        <alphablend enabled="1" srcfactor="one" destfactor="one"/>
        <ztest enabled="0"/><alphatest enabled="1" func="less" ref="8"/><culling enabled="0"/>
        </material>)",
                      "materials/reload");
    IntrusivePtr<MaterialInst> inst(held->createInst());
    ASSERT_EQ(held->getRenderGroup(), 2u);

    auto fresh = parse(R"(<material><samplers><sampler channel="1"><texture id="c"/></sampler>
        </samplers><zwrite enabled="0"/></material>)",
                       "materials/reload");
    EXPECT_EQ(&held->assign(*fresh), held.get());
    EXPECT_EQ(inst->getMaterial()->getRenderGroup(), 1u);
    ASSERT_EQ(held->getSamplers().size(), 1u);
    EXPECT_EQ(held->getSamplers().at(1).texture->id, "c");
    EXPECT_TRUE(held->getZTest());
    EXPECT_FALSE(held->getZWrite());
    EXPECT_FALSE(held->getAlphaTest());
    EXPECT_FALSE(held->getCulling());
    // The holders are still the test's pointer and the instance: the same object was filled with
    // new content.
    EXPECT_EQ(held->getRefCount(), 2);
}

// The material manager over a sandbox, with the plain described-material loader.
class MaterialManTest : public ::testing::Test {
protected:
    // The order matters: the update listener is started before the manager, and the loader is
    // registered before the first load, which needs it for the .mat file. The default material has
    // to load on its own merit, as there is no default yet to replace it; the assertion catches a
    // null before it is installed.
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        fs_.write("engine/materials/default.mat", "<material><ztest enabled=\"0\"/></material>");
        ResourceUpdateListener::initialize();
        MaterialMan::initialize();
        man_ = MaterialMan::instance();
        man_->registerLoader("mat", MaterialXml::create, nullptr);
        Material* fallback = man_->loadResource("engine/materials/default");
        ASSERT_NE(fallback, nullptr);
        man_->setDefaultResource(fallback);
    }
    // Undoes SetUp in reverse. Smart pointers in a test body are gone by now, since its locals are
    // destroyed before TearDown runs.
    void TearDown() override
    {
        MaterialMan::shutdown();
        ResourceUpdateListener::shutdown();
    }
    // Gives access to the parsed fields behind the manager's plain Material pointer, and null if
    // the material is of another class.
    static const MaterialXml* described(Material* m) { return dynamic_cast<const MaterialXml*>(m); }

    // As a member it is built before SetUp and destroyed after TearDown, so the manager shuts down
    // while its files still exist.
    PhysFsSandbox fs_;
    MaterialMan* man_ = nullptr;
};

// The unknown mip word makes the loader return null. The manager reports this twice, once for the
// loader and once for the resource, and hands out the default. The name is not entered as a
// resource, so hasResource is false although the caller received a material.
TEST_F(MaterialManTest, SoftFailureGivesTheDefaultMaterial)
{
    fs_.write("materials/badmip.mat", R"(<material><samplers><sampler channel="0">
        <texture id="t"><filter min="linear" max="linear" mip="trilinear"/></texture>
        </sampler></samplers></material>)");
    LogCapture log;
    EXPECT_EQ(man_->loadResource("materials/badmip"), man_->getDefaultResource());
    EXPECT_TRUE(log.contains("MaterialMan: loadMemFunc_ failed!", 2));
    EXPECT_TRUE(log.contains("MaterialMan: resource \"materials/badmip\" load failed. Replacing with default", 2));
    EXPECT_FALSE(man_->hasResource("materials/badmip"));
}

// The exceptions that create lets out end inside the manager: the caller gets the default, just as
// after a soft failure. The report differs, naming the exception's type for the duplicate channel
// and saying that a value does not convert for "yes".
TEST_F(MaterialManTest, HardFailureIsAFailedLoadReportedWithItsType)
{
    fs_.write("materials/dup.mat",
              R"(<material><samplers><sampler channel="2"/><sampler channel="2"/></samplers></material>)");
    fs_.write("materials/yes.mat", R"(<material><ztest enabled="yes"/></material>)");
    LogCapture log;
    EXPECT_EQ(man_->loadResource("materials/dup"), man_->getDefaultResource());
    EXPECT_TRUE(log.contains("MaterialMan: resource \"/materials/dup.mat\" failed to load (TiXmlExt::", 2));
    EXPECT_FALSE(man_->hasResource("materials/dup"));
    EXPECT_EQ(man_->loadResource("materials/yes"), man_->getDefaultResource());
    EXPECT_TRUE(log.contains("MaterialMan: resource \"/materials/yes.mat\" holds a value that does not convert", 2));
}

// One object goes through the groups 2, 1 and 3 as its file changes, and the instance made at the
// start still points to it.
TEST_F(MaterialManTest, ReloadMovesTheHeldMaterialBetweenGroups)
{
    fs_.write("materials/fx.mat",
              R"(<material><alphablend enabled="1" srcfactor="srcalpha" destfactor="one"/></material>)");
    IntrusivePtr<Material> held(man_->loadResource("materials/fx"));
    IntrusivePtr<MaterialInst> inst(held->createInst());
    ASSERT_EQ(held->getRenderGroup(), 2u);

    fs_.write("materials/fx.mat", "<material/>");
    // The change is announced by hand, with a leading slash and the extension, so this test does
    // not wait for the watcher.
    man_->resourceChanged("/materials/fx.mat");
    EXPECT_EQ(inst->getMaterial(), held.get());
    EXPECT_EQ(held->getRenderGroup(), 1u);

    fs_.write("materials/fx.mat", "<material><aftertranslucent/></material>");
    man_->resourceChanged("/materials/fx.mat");
    EXPECT_EQ(held->getRenderGroup(), 3u);
}

// A reload that throws must leave the held material whole. After three different hard failures in
// a row it still has group 2 and its one sampler, and a good file then replaces its content as
// usual.
TEST_F(MaterialManTest, HardFailureOnReloadIsReportedAndTheMaterialKept)
{
    fs_.write("materials/hot.mat",
              R"(<material><samplers><sampler channel="0"><texture id="textureDiffuse"/></sampler>
                 </samplers><alphablend enabled="1" srcfactor="one" destfactor="one"/></material>)");
    IntrusivePtr<Material> held(man_->loadResource("materials/hot"));
    ASSERT_EQ(held->getRenderGroup(), 2u);

    const char* broken[] = {
        R"(<material><samplers><sampler channel="0"/><sampler channel="0"/></samplers></material>)",
        R"(<material><constant type="texanimfactor"/></material>)",
        R"(<material><samplers><sampler channel="0"><texture/></sampler></samplers></material>)",
    };
    // The content is checked after each broken text, so damage done by one would show before the
    // next is tried.
    for (const char* text : broken) {
        fs_.write("materials/hot.mat", text);
        LogCapture log;
        EXPECT_NO_THROW(man_->resourceChanged("/materials/hot.mat")) << text;
        // A failed reload is reported under the resource name without extension, while a hard
        // failure on first load names the file, as in "/materials/dup.mat".
        EXPECT_TRUE(log.contains("MaterialMan: resource \"/materials/hot\" reload failed; it keeps its content", 2))
            << text;
        EXPECT_EQ(held->getRenderGroup(), 2u);
        ASSERT_EQ(described(held.get())->getSamplers().size(), 1u);
        EXPECT_EQ(described(held.get())->getSamplers().at(0).texture->id, "textureDiffuse");
    }
    // Mended on disk, it reloads again.
    fs_.write("materials/hot.mat", "<material/>");
    man_->resourceChanged("/materials/hot.mat");
    EXPECT_EQ(held->getRenderGroup(), 1u);
}

// The same kind of failure, this time found by the watcher. The exception must not leave
// handleUpdate, or it would end the frame loop that calls it.
TEST_F(MaterialManTest, HardFailureThroughTheListenerDispatchDoesNotEscape)
{
    fs_.write("materials/watched.mat", "<material><aftertranslucent/></material>");
    // Modification times are set by hand, 100 apart between the two versions, so the change can be
    // told even when both files are written within the same moment.
    fs_.setModTime("materials/watched.mat", 1000000000);
    IntrusivePtr<Material> held(man_->loadResource("materials/watched"));
    ASSERT_EQ(held->getRenderGroup(), 3u);

    fs_.write("materials/watched.mat", R"(<material><constant type="objectalpha"/></material>)");
    fs_.setModTime("materials/watched.mat", 1000000100);
    LogCapture log;
    // The watcher notices within about a second; the frame's update dispatches.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Polls until the report appears or ten seconds have passed. A quick watcher ends the wait
    // early, and if no report comes the expectations below fail instead of the test hanging.
    while (!log.contains("MaterialMan: resource \"/materials/watched\" reload failed; it keeps its content", 2) &&
           std::chrono::steady_clock::now() < deadline) {
        EXPECT_NO_THROW(ResourceUpdateListener::instance()->handleUpdate(0.0));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(log.contains(": absent tag \"objectalpha\"", 3));
    EXPECT_TRUE(log.contains("MaterialMan: resource \"/materials/watched\" reload failed; it keeps its content", 2));
    EXPECT_EQ(held->getRenderGroup(), 3u);
}

// Texts and sprites made every frame ask for their material again and again:
// one that fails is reported once, and loads when its file is mended or made.
TEST_F(MaterialManTest, AFailedMaterialIsReportedOnceAndLoadsWhenItsFileChanges)
{
    // The names cover different causes: a duplicate channel, an unknown blend factor, a text
    // broken off in its first tag and, with "materials/absent", no file at all.
    fs_.write("materials/hard.mat", R"(<material><samplers><sampler channel="0"/><sampler channel="0"/>
        </samplers></material>)");
    fs_.write("materials/soft.mat", "<material><alphablend enabled=\"1\" srcfactor=\"odd\"/></material>");
    fs_.write("materials/cut.mat", "<mater");
    fs_.setModTime("materials/hard.mat", 1000000000);
    fs_.setModTime("materials/soft.mat", 1000000000);
    fs_.setModTime("materials/cut.mat", 1000000000);
    const char* names[] = {"materials/hard", "materials/soft", "materials/cut", "materials/absent"};
    Material* fallback = man_->getDefaultResource();

    for (const char* name : names) {
        // This capture takes the first request, which has to report the failure. A second one
        // covers the 200 rounds after it, which have to stay silent.
        LogCapture first;
        EXPECT_EQ(man_->loadResource(name), fallback) << name;
        EXPECT_TRUE(first.contains(std::string("MaterialMan: resource \"") + name +
                                       "\" load failed. Replacing with default",
                                   2))
            << name;
        LogCapture again;
        for (int frame = 0; frame < 200; ++frame) {
            EXPECT_EQ(man_->loadResource(name), fallback);
            // The requests differ in form and answer: this one takes the name with a leading slash
            // and gives the default, while findOrLoadResource gives null for a failed name.
            EXPECT_EQ(man_->loadNormalizedResource(std::string("/") + name), fallback);
            EXPECT_EQ(man_->findOrLoadResource(name), nullptr);
        }
        // The message reads the first captured line. That is sound because the streamed part is
        // evaluated just when the check fails, and then there is a line.
        EXPECT_TRUE(again.lines().empty()) << name << ": " << again.lines().front().text;
        EXPECT_TRUE(man_->isKnownFailure(name));
    }

    // Live editing mends three files and makes the missing one.
    for (const char* file : {"materials/hard.mat", "materials/soft.mat", "materials/cut.mat"}) {
        fs_.write(file, "<material><aftertranslucent/></material>");
        fs_.setModTime(file, 1000000100);
    }
    fs_.write("materials/absent.mat", "<material><aftertranslucent/></material>");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Asks with findResource and not loadResource, leaving the loading to handleUpdate in the loop
    // below.
    auto allLoaded = [&] {
        for (const char* name : names)
            if (!man_->findResource(std::string("/") + name))
                return false;
        return true;
    };
    while (!allLoaded() && std::chrono::steady_clock::now() < deadline) {
        ResourceUpdateListener::instance()->handleUpdate(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    for (const char* name : names) {
        // Loading the mended file also clears the failure mark; if it stayed, the name could go on
        // giving the default.
        EXPECT_FALSE(man_->isKnownFailure(name)) << name;
        Material* mended = man_->loadResource(name);
        ASSERT_NE(mended, fallback) << name;
        EXPECT_EQ(mended->getRenderGroup(), 3u) << name;
    }
}

// unloadUnused also forgets the known failures, so the next request reads the file again. The file
// is unchanged, so it fails once more, is reported once more and is marked again.
TEST_F(MaterialManTest, AFailedMaterialIsTriedAgainAfterAFlush)
{
    fs_.write("materials/flushed.mat", "<material><ztest enabled=\"maybe\"/></material>");
    EXPECT_EQ(man_->loadResource("materials/flushed"), man_->getDefaultResource());
    man_->unloadUnused();
    EXPECT_FALSE(man_->isKnownFailure("materials/flushed"));
    // Opened after the flush, so the report matched below comes from the second attempt.
    LogCapture log;
    EXPECT_EQ(man_->loadResource("materials/flushed"), man_->getDefaultResource());
    EXPECT_TRUE(log.contains("MaterialMan: resource \"/materials/flushed.mat\" holds a value that does not convert", 2));
    EXPECT_TRUE(man_->isKnownFailure("materials/flushed"));
}

// The engine's own material files, as the manager loads them.
class EngineMaterialsTest : public ::testing::Test {
protected:
    // Mounts the real content directory, so the environment variable is required; the assertion
    // stops before a null is made into a string. PhysicsFS has to be up before the manager reads
    // through it. No default material is installed, and load below asks with findOrLoadResource,
    // which gives null on failure.
    void SetUp() override
    {
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_init(nullptr), 0);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        ResourceUpdateListener::initialize();
        MaterialMan::initialize();
        man_ = MaterialMan::instance();
        man_->registerLoader("mat", MaterialXml::create, nullptr);
    }
    // PhysicsFS goes last, so it is still there while the manager and the listener shut down.
    void TearDown() override
    {
        MaterialMan::shutdown();
        ResourceUpdateListener::shutdown();
        PHYSFS_deinit();
    }
    // The checks in here do not end the test, so the result can be null after a failed load, or
    // when the material is of another class. Callers check the pointer before using it.
    const MaterialXml* load(const char* name)
    {
        LogCapture log;
        Material* m = man_->findOrLoadResource(name);
        EXPECT_NE(m, nullptr) << name;
        EXPECT_FALSE(log.contains("", 2)) << name;
        EXPECT_FALSE(log.contains("", 3)) << name;
        return dynamic_cast<const MaterialXml*>(m);
    }
    MaterialMan* man_ = nullptr;
};

// The description shared by two tests below: one texture multiplied by the colour, in both colour
// and alpha. A failed assertion returns from this function and not from the test, which is enough
// because both callers end with this call.
void expectSpriteMaterial(const MaterialXml* m)
{
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getRenderGroup(), 2u);  // blended, sorted back to front
    ASSERT_EQ(m->getSamplers().size(), 1u);
    const MaterialXml::Sampler& s = m->getSamplers().at(0);
    ASSERT_TRUE(s.texture);
    EXPECT_EQ(s.texture->id, "textureDiffuse");
    ASSERT_TRUE(s.combine);
    EXPECT_EQ(s.combine->color, MaterialXml::CO_Modulate);
    EXPECT_EQ(s.combine->alpha, MaterialXml::CO_Modulate);
    ASSERT_TRUE(s.colorArgs);
    EXPECT_EQ(s.colorArgs->arg0, MaterialXml::CA_Texture);
    EXPECT_EQ(s.colorArgs->arg1, MaterialXml::CA_Color);
    ASSERT_TRUE(s.alphaArgs);
    EXPECT_EQ(s.alphaArgs->arg0, MaterialXml::CA_Texture);
    EXPECT_EQ(s.alphaArgs->arg1, MaterialXml::CA_Color);
    // The usual blend over what is already drawn. A texture alpha of 0.5 times a colour alpha of
    // 0.5 gives 0.25, so the result is a quarter of the picture and three quarters of the
    // background.
    EXPECT_EQ(m->getAlphaBlend().source, MaterialXml::BF_SrcAlpha);
    EXPECT_EQ(m->getAlphaBlend().destination, MaterialXml::BF_InvSrcAlpha);
    // Without depth test and depth write, the drawing order decides what lies on top.
    EXPECT_FALSE(m->getZTest());
    EXPECT_FALSE(m->getZWrite());
    EXPECT_EQ(m->getCulling(), false);
    EXPECT_FALSE(m->getAlphaTest());
    EXPECT_FALSE(m->getConstant());
}

TEST_F(EngineMaterialsTest, SpriteAndTextMaterial)
{
    expectSpriteMaterial(load("materials/quad_tex"));
}

// A material that fails to load is replaced by this one, so its description has to fit textured,
// coloured quads too.
TEST_F(EngineMaterialsTest, DefaultMaterialDrawsLikeASprite)
{
    expectSpriteMaterial(load("engine/materials/default"));
}

// Group 3 comes after the blended materials of group 2, and with the depth test off the lines are
// not hidden by what was drawn before.
TEST_F(EngineMaterialsTest, DebugLinesDrawLastAndOnTop)
{
    const MaterialXml* m = load("engine/materials/debug_renderer_top");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getRenderGroup(), 3u);
    EXPECT_FALSE(m->getZTest());
    EXPECT_FALSE(m->getZWrite());
    EXPECT_EQ(m->getCulling(), false);
    ASSERT_EQ(m->getSamplers().size(), 1u);
    const MaterialXml::Sampler& s = m->getSamplers().at(0);
    // The sampler has no texture: its colour is the constant argument, passed on unchanged by
    // "replace".
    EXPECT_FALSE(s.texture);
    ASSERT_TRUE(s.colorArgs);
    EXPECT_EQ(s.colorArgs->arg0, MaterialXml::CA_Constant);
    EXPECT_EQ(s.combine->color, MaterialXml::CO_Replace);
}

}  // namespace
