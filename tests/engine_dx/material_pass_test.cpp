/*
 * Draws small quads through materials parsed from XML and checks either the pixels read back or
 * the device state left behind. A test builds a material, puts a texture instance on the quad's
 * material instance under the hashed id used in the XML, then calls begin, draw and end in that
 * order: begin opens and clears the scene, draw runs the material's steps, and end closes the
 * scene before reading the picture. Draws between one begin and end share the device's state, so
 * their order is part of what the depth and culling tests check. Expected colours are worked out
 * by hand.
 */
#include <gtest/gtest.h>

#include "material_pass_fixture.h"
#include "engine/material.h"
#include "test_support/log_capture.h"
#include "tinyxml_ext/tinyxml_ext.h"

using namespace passtest;

namespace {

// An 8 x 6 picture whose texels all differ: red by column, green by row.
std::vector<uint32_t> pattern(int w, int h, uint32_t alpha = 0xFF)
{
    std::vector<uint32_t> texels;
    // Rows go top first, the order in which TestFrame copies them. Red fits its byte up to x = 8
    // (250) and green up to y = 6 (245); a larger picture would spill into the next channel. At 8
    // x 6 the highest values are 220 and 205.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            texels.push_back((alpha << 24) | (uint32_t(x * 30 + 10) << 16) | (uint32_t(y * 40 + 5) << 8) |
                             uint32_t((x * 7 + y * 13) & 0xFF));
    return texels;
}

std::vector<uint32_t> solid(int w, int h, uint32_t colour)
{
    return std::vector<uint32_t>(size_t(w) * size_t(h), colour);
}

// Shifts of 16, 8 and 0 pick red, green and blue from 0xAARRGGBB: channel(0x806040, 8) is 0x60.
int channel(uint32_t argb, int shift) { return int((argb >> shift) & 0xFF); }

// A one-sampler material around the given stage lines.
std::string samplerMaterial(const std::string& stage, const std::string& rest = "",
                            const std::string& constant = "")
{
    // The constant block goes before the samplers and the rest after them, so a test can add
    // material-wide settings without touching the stage. Coordinate set 0 is named because
    // fillQuads writes just that one set.
    return "<material>" + constant + "<samplers><sampler channel=\"0\"><texcoordindex channel=\"0\"/>" +
           stage + "</sampler></samplers>" + rest + "</material>";
}

// Point filtering without mip levels, with clamped edges, gives each pixel one unmixed texel, so
// colours can be compared exactly. The id has to be the same text that the tests pass to key(), or
// the stage does not find its texture.
const char* kTextureLine =
    "<texture id=\"textureDiffuse\"><address u=\"clamp\" v=\"clamp\"/>"
    "<filter min=\"point\" max=\"point\" mip=\"none\"/></texture>";

}  // namespace

// The quad is as large in pixels as the picture is in texels, and quadCorners shifts it by half a
// pixel, so texel (x, y) must land on pixel (10 + x, 20 + y) without filtering.
TEST_F(MaterialPassTest, QuadTexShowsItsTexturePixelExact)
{
    Material* m = MaterialMan::instance()->loadResource("materials/quad_tex");
    ASSERT_NE(m, nullptr);
    // A failed load gives back the default material and not null, so the null check alone would
    // let a missing file through and the test would then measure the wrong material.
    ASSERT_NE(m, MaterialMan::instance()->getDefaultResource()) << "the file itself must load";
    EXPECT_EQ(m->getRenderGroup(), 2u);
    const int w = 8, h = 6;
    const auto texels = pattern(w, h);
    IntrusivePtr<Texture> tex(texture(w, h, {texels}));
    TestRenderable* r = quad(m, quadCorners(10, 20, w, h, 0, 0xFFFFFFFFu));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    r->material_->setTexture(key("textureDiffuse"), inst.get());

    begin();
    draw(*r);
    const auto image = end("material_pass_quad_tex");
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(image.pixel(10 + x, 20 + y), texels[size_t(y) * w + size_t(x)]) << x << "," << y;
    // Nothing outside the quad.
    for (int x = 9; x <= 10 + w; x += w + 1)
        EXPECT_EQ(image.pixel(x, 22), kClear) << x;
    // The step of h + 1 = 7 visits just y = 19 and y = 26, the rows directly above and below the
    // quad. The column loop before it does the same with x = 9 and x = 18.
    for (int y = 19; y <= 20 + h; y += h + 1)
        EXPECT_EQ(image.pixel(12, y), kClear) << y;
}

// The pointer comparison shows that a missing file yields the one shared default object, so code
// that loads by name can draw with the result without a null check.
TEST_F(MaterialPassTest, DefaultMaterialIsLoadedAndStandsInForMissingFiles)
{
    Material* def = MaterialMan::instance()->getDefaultResource();
    ASSERT_NE(def, nullptr);
    EXPECT_NE(dynamic_cast<MaterialXmlDX*>(def), nullptr);
    LogCapture log;
    EXPECT_EQ(MaterialMan::instance()->loadResource("materials/no_such_material"), def);
}

// The source counts by its alpha and the background by the remainder, so white at alpha 128 lifts
// each channel by 128/255 of its distance to 0xFF.
TEST_F(MaterialPassTest, AlphaBlendingMixesWithWhatIsBehind)
{
    Material* m = MaterialMan::instance()->loadResource("materials/quad_tex");
    // Half-transparent white over the clear colour.
    IntrusivePtr<Texture> tex(texture(4, 4, {solid(4, 4, 0x80FFFFFFu)}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    TestRenderable* r = quad(m, quadCorners(0, 0, 4, 4, 0, 0xFFFFFFFFu));
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    begin();
    draw(*r);
    const auto image = end("material_pass_blend");
    const uint32_t p = image.pixel(1, 1);
    // 0x20 + (0xFF - 0x20) * 128 / 255 = 0x8F (rounding allowed).
    EXPECT_NEAR(channel(p, 16), 0x20 + (0xFF - 0x20) * 128 / 255, 1);
    // Green: 48 + 207 * 128 / 255 = 48 + 103 = 0x97; blue in the same way: 64 + 95 = 0x9F. The
    // integer division cuts off nearly a whole step (103.9 becomes 103), hence the tolerance of 1.
    EXPECT_NEAR(channel(p, 8), 0x30 + (0xFF - 0x30) * 128 / 255, 1);
    EXPECT_NEAR(channel(p, 0), 0x40 + (0xFF - 0x40) * 128 / 255, 1);
}

TEST_F(MaterialPassTest, AlphaTestGreaterThan128KeepsOnlyHigherAlpha)
{
    // Alpha is replaced by the texture's own, so the value tested is exactly the texel's and the
    // vertex alpha has no part in it.
    IntrusivePtr<Material> m(material(samplerMaterial(
        std::string("<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"texture\"/>"
                    "<alpha arg0=\"texture\"/></args>") + kTextureLine,
        "<alphatest enabled=\"1\" func=\"greater\" ref=\"128\"/>")));
    ASSERT_NE(m, nullptr);
    // Columns of alpha 127, 128, 129, 255.
    std::vector<uint32_t> texels;
    // Both rows are the same, so the column alone decides the alpha and any row may be read back.
    for (int y = 0; y < 2; ++y)
        for (uint32_t a : {127u, 128u, 129u, 255u})
            texels.push_back((a << 24) | 0x00FF0000u);
    IntrusivePtr<Texture> tex(texture(4, 2, {texels}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    TestRenderable* r = quad(m.get(), quadCorners(0, 0, 4, 2, 0, 0xFFFFFFFFu));
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    begin();
    draw(*r);
    const auto image = end("material_pass_alpha_test");
    // Column 1 holds exactly 128 and is dropped too, because the comparison is strict. The values
    // on either side of the reference would expose an off-by-one or a swapped function.
    EXPECT_EQ(image.pixel(0, 0), kClear);
    EXPECT_EQ(image.pixel(1, 0), kClear);
    // The mask leaves alpha out of the comparison. Full red at alpha 129 also shows that this
    // material does not blend: mixed with the clear colour, red would be lower.
    EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(image.pixel(3, 1) & 0xFFFFFFu, 0xFF0000u);
}

TEST_F(MaterialPassTest, DepthTestHidesFartherQuadsOnlyWhenEnabled)
{
    // The stage outputs the vertex colour alone, so these quads need no texture and each pixel
    // names the quad that won it.
    const std::string colourOnly =
        "<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"color\"/><alpha arg0=\"color\"/></args>";
    IntrusivePtr<Material> tested(material(samplerMaterial(colourOnly, "<ztest enabled=\"1\"/>")));
    IntrusivePtr<Material> untested(material(samplerMaterial(colourOnly, "<ztest enabled=\"0\"/>")));
    ASSERT_TRUE(tested && untested);
    // Near red first, then far green over it (z grows away from the viewer).
    TestRenderable* nearQuad = quad(tested.get(), quadCorners(0, 0, 20, 20, -5, 0xFFFF0000u));
    TestRenderable* farTested = quad(tested.get(), quadCorners(10, 0, 20, 20, 5, 0xFF00FF00u));
    // Each pair overlaps in columns 10 to 19. Column 15 therefore shows which quad won, while
    // column 25 belongs to the far quad alone.
    TestRenderable* farUntested = quad(untested.get(), quadCorners(10, 30, 20, 20, 5, 0xFF00FF00u));
    TestRenderable* nearBelow = quad(tested.get(), quadCorners(0, 30, 20, 20, -5, 0xFFFF0000u));
    begin();
    // In each pair the near quad must be drawn first. Drawn last, it would cover the far one with
    // or without a depth test and the two cases would look the same.
    draw(*nearQuad);
    draw(*farTested);
    draw(*nearBelow);
    draw(*farUntested);
    const auto image = end("material_pass_depth");
    EXPECT_EQ(image.pixel(15, 5), 0xFFFF0000u) << "hidden behind the near quad";
    // This pixel has nothing in front of it, so it shows that the far quad was drawn and lost just
    // its covered part.
    EXPECT_EQ(image.pixel(25, 5), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(15, 35), 0xFF00FF00u) << "drawn over without the test";
}

TEST_F(MaterialPassTest, CullingDropsCounterClockwiseQuadsAndCarriesOver)
{
    const std::string colourOnly =
        "<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"color\"/><alpha arg0=\"color\"/></args>";
    IntrusivePtr<Material> culling(material(samplerMaterial(colourOnly, "<culling enabled=\"1\"/>")));
    IntrusivePtr<Material> noCulling(material(samplerMaterial(colourOnly, "<culling enabled=\"0\"/>")));
    // With no culling element the material leaves the device's cull mode alone, so its result
    // depends on the material drawn before it.
    IntrusivePtr<Material> unsaid(material(samplerMaterial(colourOnly)));
    ASSERT_TRUE(culling && noCulling && unsaid);
    TestRenderable* cw = quad(culling.get(), quadCorners(0, 0, 10, 10, 0, 0xFFFF0000u), true);
    TestRenderable* ccw = quad(culling.get(), quadCorners(20, 0, 10, 10, 0, 0xFFFF0000u), false);
    TestRenderable* ccwAfter = quad(unsaid.get(), quadCorners(40, 0, 10, 10, 0, 0xFFFF0000u), false);
    TestRenderable* ccwOff = quad(noCulling.get(), quadCorners(60, 0, 10, 10, 0, 0xFFFF0000u), false);
    TestRenderable* ccwAfterOff = quad(unsaid.get(), quadCorners(80, 0, 10, 10, 0, 0xFFFF0000u), false);
    begin();
    // The order carries the test: the unsaid material is drawn once after culling was switched on
    // and once after it was switched off, with the same winding both times. Moving either draw
    // changes which mode it inherits.
    draw(*cw);
    draw(*ccw);
    draw(*ccwAfter);
    draw(*ccwOff);
    draw(*ccwAfterOff);
    const auto image = end("material_pass_culling");
    EXPECT_EQ(image.pixel(5, 5), 0xFFFF0000u) << "clockwise is the front";
    EXPECT_EQ(image.pixel(25, 5), kClear) << "counter-clockwise is culled";
    EXPECT_EQ(image.pixel(45, 5), kClear) << "a material without culling keeps the last mode";
    EXPECT_EQ(image.pixel(65, 5), 0xFFFF0000u);
    EXPECT_EQ(image.pixel(85, 5), 0xFFFF0000u);
}

TEST_F(MaterialPassTest, TextureFactorCarriesTheConstants)
{
    // The stage shows the texture factor itself.
    const std::string factorStage =
        "<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"constant\"/>"
        "<alpha arg0=\"constant\"/></args>";
    // Without a constant block the factor is opaque white, which leaves a colour unchanged when
    // multiplied by it.
    IntrusivePtr<Material> none(material(samplerMaterial(factorStage)));
    IntrusivePtr<Material> objectAlpha(material(samplerMaterial(
        factorStage, "", "<constant type=\"objectalpha\"><objectalpha/></constant>")));
    // Sampler 1 is there to hold the texture whose animation the constant reads, which is why both
    // name channel 1. It passes the previous result on, so the picture still shows the factor put
    // out by sampler 0.
    IntrusivePtr<Material> animFactor(material(
        "<material><constant type=\"texanimfactor\"><texanimfactor channel=\"1\"/></constant>"
        "<samplers><sampler channel=\"0\"><texcoordindex channel=\"0\"/>" + factorStage +
        "</sampler><sampler channel=\"1\"><combine color=\"replace\" alpha=\"replace\"/>"
        "<args><color arg0=\"previous\"/><alpha arg0=\"previous\"/></args>"
        "<texture id=\"textureDiffuse\"/></sampler></samplers></material>"));
    ASSERT_TRUE(none && objectAlpha && animFactor);

    TestRenderable* plain = quad(none.get(), quadCorners(0, 0, 4, 4, 0, 0xFFFFFFFFu));
    TestRenderable* halfAlpha = quad(objectAlpha.get(), quadCorners(10, 0, 4, 4, 0, 0xFFFFFFFFu));
    halfAlpha->setAlphaBase(0.5f);
    halfAlpha->setAlphaAddition(1.0f);
    TestRenderable* animated = quad(animFactor.get(), quadCorners(20, 0, 4, 4, 0, 0xFFFFFFFFu));
    // Two frames of duration 1.0, advanced by 0.25, stand a quarter of the way through the first.
    // The texels are black so that they could not pass for the grey expected from the factor.
    IntrusivePtr<Texture> tex(texture(2, 2, {solid(2, 2, 0xFF000000u), solid(2, 2, 0xFF000000u)}, 1.0));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    inst->handleUpdate(0.25);
    ASSERT_FLOAT_EQ(inst->getAnimFactor(), 0.25f);
    animated->material_->setTexture(key("textureDiffuse"), inst.get());

    begin();
    DWORD factor = 0;
    draw(*plain);
    // The state has to be read after each draw, because the next draw writes its own factor over
    // it.
    device_->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    EXPECT_EQ(factor, 0xFFFFFFFFu);
    draw(*halfAlpha);
    device_->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    // 0.5 * 255 = 127.5 is cut, not rounded, to 127 = 0x7F, and that byte fills all four channels.
    // The animation factor goes the same way: 0.25 * 255 = 63.75 becomes 0x3F.
    EXPECT_EQ(factor, 0x7F7F7F7Fu);
    draw(*animated);
    device_->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    EXPECT_EQ(factor, 0x3F3F3F3Fu);
    const auto image = end("material_pass_constants");
    EXPECT_EQ(image.pixel(1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(image.pixel(11, 1), 0xFF7F7F7Fu);
    EXPECT_EQ(image.pixel(21, 1), 0xFF3F3F3Fu);
}

// Calls the computation directly, with no scene and no mesh, since the context needs just the
// renderable that carries the alpha.
TEST_F(MaterialPassTest, ObjectAlphaOutsideZeroToOneIsHeldAtTheEnds)
{
    IntrusivePtr<Material> m(material(
        "<material><constant type=\"objectalpha\"><objectalpha/></constant></material>"));
    auto* mx = dynamic_cast<MaterialXmlDX*>(m.get());
    ASSERT_NE(mx, nullptr);
    TestRenderable r(nullptr, m->createInst());
    RenderContext context;
    context.renderable = &r;
    r.setAlphaBase(2.0f);
    // 2.0 * 255 = 510 would not fit in a byte, so the alpha is limited to 1 before it is packed;
    // likewise -0.5 gives 0 in all four channels.
    EXPECT_EQ(mx->computeTextureFactor(context), 0xFFFFFFFFu);
    r.setAlphaBase(-0.5f);
    EXPECT_EQ(mx->computeTextureFactor(context), 0u);
}

TEST_F(MaterialPassTest, FrameBiasPicksAnotherFrame)
{
    IntrusivePtr<Material> m(material(samplerMaterial(
        std::string("<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"texture\"/>"
                    "<alpha arg0=\"texture\"/></args>") +
        "<texture id=\"textureDiffuse\"><framebias bias=\"1\"/></texture>")));
    ASSERT_NE(m, nullptr);
    IntrusivePtr<Texture> tex(texture(2, 2,
                                      {solid(2, 2, 0xFFFF0000u), solid(2, 2, 0xFF00FF00u),
                                       solid(2, 2, 0xFF0000FFu)},
                                      1.0));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    // The updates add up to 2.5, and with three frames of duration 1.0 that lies in frame 2, the
    // last one. Starting there makes a bias of 1 run past the end.
    inst->handleUpdate(1.5);
    inst->handleUpdate(1.0);
    ASSERT_EQ(inst->getCurrentFrameIndex(), 2u);
    TestRenderable* r = quad(m.get(), quadCorners(0, 0, 4, 4, 0, 0xFFFFFFFFu));
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    begin();
    draw(*r);
    const auto image = end("material_pass_frame_bias");
    EXPECT_EQ(image.pixel(1, 1), 0xFFFF0000u) << "frame 2 + bias 1 wraps to frame 0";

    // Negative sums count back from the end as the engine has always done.
    EXPECT_EQ(MaterialXmlDX::biasedFrame(2, 1, 3), 0u);
    // 0xFFFFFFFF is -1 when taken as signed. The result is one back from the last index, 2 - 1 =
    // 1, and not the 2 that a plain wrap-around would give; content relying on negative biases
    // depends on this.
    EXPECT_EQ(MaterialXmlDX::biasedFrame(0, 0xFFFFFFFFu, 3), 1u);
    // A positive sum wraps by remainder: 7 % 3 = 1.
    EXPECT_EQ(MaterialXmlDX::biasedFrame(0, 7, 3), 1u);
}

// Runs the material's steps by hand instead of through draw(), because the stage states of
// interest exist just between individualProcess and endRender.
TEST_F(MaterialPassTest, StagesAreOffAfterEndRenderAndWithoutTheirTexture)
{
    IntrusivePtr<Material> m(material(
        "<material><samplers>"
        "<sampler channel=\"0\"><texcoordindex channel=\"1\"/><combine color=\"modulate\" alpha=\"modulate\"/>"
        "<args><color arg0=\"texture\" arg1=\"color\"/><alpha arg0=\"texture\" arg1=\"color\"/></args>"
        "<texture id=\"textureDiffuse\"/></sampler>"
        "<sampler channel=\"1\"><combine color=\"modulate\" alpha=\"modulate\"/>"
        "<args><color arg0=\"texture\" arg1=\"previous\"/></args><texture id=\"textureDetail\"/></sampler>"
        "</samplers></material>"));
    ASSERT_NE(m, nullptr);
    IntrusivePtr<Texture> tex(texture(2, 2, {solid(2, 2, 0xFF00FF00u)}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    IntrusivePtr<Texture> empty(new Texture("no_frames"));
    IntrusivePtr<TextureInst> emptyInst(empty->createInst());

    TestRenderable* r = quad(m.get(), quadCorners(0, 0, 4, 4, 0, 0xFFFF00FFu));
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    // "textureDetail" is not set: stage 1 goes off.
    const Matrix44 world = matrixIdentity();
    RenderContext context;
    context.view = &view_;
    context.renderable = r;
    context.params = r->material_.get();
    context.world = &world;
    begin();
    m->beginRender(&view_);
    m->individualProcess(context);
    DWORD value = 0;
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_MODULATE));
    device_->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 1u);
    // Stage 1 is described in the XML but has no texture on this instance, so both its colour and
    // alpha operations must be off; stage 0 before it keeps working.
    device_->GetTextureStageState(1, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    device_->GetTextureStageState(1, D3DTSS_ALPHAOP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    m->renderPass(0, context);
    m->endRender(&view_);
    // endRender has to leave every stage it used switched off, otherwise a later material with
    // fewer samplers would inherit the second stage.
    for (DWORD stage : {0u, 1u}) {
        device_->GetTextureStageState(stage, D3DTSS_COLOROP, &value);
        EXPECT_EQ(value, DWORD(D3DTOP_DISABLE)) << stage;
        device_->GetTextureStageState(stage, D3DTSS_ALPHAOP, &value);
        EXPECT_EQ(value, DWORD(D3DTOP_DISABLE)) << stage;
    }
    device_->GetTextureStageState(0, D3DTSS_TEXCOORDINDEX, &value);
    EXPECT_EQ(value, 0u) << "the coordinate index goes back to the stage";

    // A texture without frames turns its stage off instead of counting frames:
    // the quad shows its vertex colour.
    r->material_->setTexture(key("textureDiffuse"), emptyInst.get());
    draw(*r);
    device_->GetTextureStageState(0, D3DTSS_COLOROP, &value);
    EXPECT_EQ(value, DWORD(D3DTOP_DISABLE));
    const auto image = end("material_pass_stages_off");
    // Green texels multiplied by magenta vertices give black, so magenta here can come only from a
    // draw that ignored the texture stage.
    EXPECT_EQ(image.pixel(1, 1), 0xFFFF00FFu);
}

// The stage operations with Direct3D's argument order: arg0/arg1 of the file
// are the first and second arguments, arg2 the third (the weight of interpolate).
TEST_F(MaterialPassTest, StageOperationsFollowTheirArgumentOrder)
{
    // Worked per channel: modulate gives red 0x80 * 0x20 / 255 = 16 = 0x10. Add gives 0x80 + 0x20
    // = 0xA0. Subtract takes the second argument from the first and stops at zero, so texture
    // minus colour has blue 0x40 - 0x60 = 0, and swapping the arguments leaves blue alone.
    struct Case {
        const char* op;
        const char* args;
        // Interpolate weights the first argument by the third: with 63 / 255, red is 128 * 0.247 +
        // 32 * 0.753 = 56 = 0x38. In the last case nothing comes before stage 0, so "previous" is
        // the vertex colour: 0x20 * 63 / 255 is about 8.
        uint32_t expected;  // RGB
    };
    // texture 0x806040, vertex colour 0x204060, factor (object alpha 0.25) 0x3F3F3F.
    const Case cases[] = {
        {"replace", "arg0=\"texture\"", 0x806040},
        {"replace", "arg0=\"color\"", 0x204060},
        {"modulate", "arg0=\"texture\" arg1=\"color\"", 0x101818},
        {"add", "arg0=\"texture\" arg1=\"color\"", 0xA0A0A0},
        {"subtract", "arg0=\"texture\" arg1=\"color\"", 0x602000},
        {"subtract", "arg0=\"color\" arg1=\"texture\"", 0x000020},
        {"interpolate", "arg0=\"texture\" arg1=\"color\" arg2=\"constant\"", 0x384858},
        {"modulate", "arg0=\"constant\" arg1=\"previous\"", 0x081018},
    };
    IntrusivePtr<Texture> tex(texture(2, 2, {solid(2, 2, 0xFF806040u)}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    // These plain pointers stay valid because the fixture's renderables_ owns the objects through
    // unique_ptr, so growth of that vector moves the pointers and not the objects.
    std::vector<TestRenderable*> quads;
    std::vector<IntrusivePtr<Material>> materials;
    int x = 0;
    for (const Case& c : cases) {
        // Only the colour operation varies. Alpha comes straight from the opaque texture, so the
        // low object alpha reaches the picture through the "constant" argument alone.
        materials.emplace_back(material(samplerMaterial(
            std::string("<combine color=\"") + c.op + "\" alpha=\"replace\"/><args><color " + c.args +
                "/><alpha arg0=\"texture\"/></args>" + kTextureLine,
            "", "<constant type=\"objectalpha\"><objectalpha/></constant>")));
        ASSERT_NE(materials.back(), nullptr) << c.op;
        TestRenderable* r = quad(materials.back().get(), quadCorners(float(x), 0, 4, 4, 0, 0xFF204060u));
        r->setAlphaBase(0.25f);
        r->material_->setTexture(key("textureDiffuse"), inst.get());
        quads.push_back(r);
        // Four pixels of quad and two of gap. The read-back below relies on the same step of 6 to
        // find case i at x = 6 * i + 1.
        x += 6;
    }
    begin();
    for (TestRenderable* r : quads)
        draw(*r);
    const auto image = end("material_pass_stage_ops");
    for (size_t i = 0; i < std::size(cases); ++i) {
        const uint32_t p = image.pixel(int(i) * 6 + 1, 1);
        for (int shift : {16, 8, 0})
            EXPECT_NEAR(channel(p, shift), channel(cases[i].expected, shift), 1)
                << cases[i].op << " " << cases[i].args << " shift " << shift;
    }
}

// The fixture's textures have a single level, while this filter asks for blending between levels;
// the stage must still sample the level that exists.
TEST_F(MaterialPassTest, OneLevelTextureWithMipFilterIsNotBlack)
{
    IntrusivePtr<Material> m(material(samplerMaterial(
        "<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"texture\"/>"
        "<alpha arg0=\"texture\"/></args>"
        "<texture id=\"textureDiffuse\"><filter min=\"linear\" max=\"linear\" mip=\"linear\"/></texture>")));
    ASSERT_NE(m, nullptr);
    IntrusivePtr<Texture> tex(texture(4, 4, {solid(4, 4, 0xFF3366CCu)}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    // Drawn at half size, so the texture is minified.
    TestRenderable* r = quad(m.get(), quadCorners(0, 0, 2, 2, 0, 0xFFFFFFFFu));
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    begin();
    draw(*r);
    const auto image = end("material_pass_one_level");
    EXPECT_EQ(image.pixel(0, 0), 0xFF3366CCu);
}

// Uses no fixture: parsing a material needs no render system. Callers of create have two kinds of
// failure to handle, a null result and an exception.
TEST(MaterialXmlDXCreate, SoftFailuresGiveNullAndHardOnesPassThrough)
{
    LogCapture log;
    const std::string notXml = "this is not a material";
    EXPECT_EQ(MaterialXmlDX::create("soft", reinterpret_cast<const uint8_t*>(notXml.data()),
                                    uint32_t(notXml.size())),
              nullptr);
    // Well-formed XML with its id in place, so the unknown filter word is the one reason left for
    // the null result.
    const std::string badWord =
        "<material><samplers><sampler channel=\"0\"><texture id=\"t\"><filter min=\"linear\" "
        "max=\"linear\" mip=\"cubic\"/></texture></sampler></samplers></material>";
    EXPECT_EQ(MaterialXmlDX::create("soft", reinterpret_cast<const uint8_t*>(badWord.data()),
                                    uint32_t(badWord.size())),
              nullptr);
    const std::string noId = "<material><samplers><sampler channel=\"0\"><texture/></sampler></samplers></material>";
    // A texture without its id is not turned into null: the exception of the checked attribute
    // read leaves create and reaches the caller.
    EXPECT_THROW(MaterialXmlDX::create("hard", reinterpret_cast<const uint8_t*>(noId.data()),
                                       uint32_t(noId.size())),
                 TiXmlExt::AttributeException);
}

// A material outliving the render system draws nothing and does not reach
// for the system that is gone.
TEST_F(MaterialPassTest, RenderStepsDoNothingOnceTheRenderSystemIsGone)
{
    IntrusivePtr<Material> m(material(samplerMaterial(kTextureLine)));
    ASSERT_NE(m, nullptr);
    IntrusivePtr<MaterialInst> inst(m->createInst());
    // The quads go before the system that made their meshes, the same order as in TearDown. The
    // material and its instance stay alive on purpose.
    renderables_.clear();
    RenderSystemDX::shutdown();
    // With this pointer null, TearDown skips its own shutdown, so the system is not shut down
    // twice.
    system_ = nullptr;
    device_ = nullptr;
    EXPECT_EQ(RenderSystem::instance(), nullptr);

    const Matrix44 world = matrixIdentity();
    RenderContext context;
    context.view = &view_;
    context.params = inst.get();
    context.world = &world;
    m->beginRender(&view_);
    m->individualProcess(context);
    m->renderPass(0, context);
    m->endRender(&view_);  // under the address sanitizer: nothing freed was read
}

TEST_F(MaterialPassTest, StagesReadTheCoordinateSetTheirIndexNames)
{
    IntrusivePtr<Material> m(material(
        "<material><samplers><sampler channel=\"0\"><texcoordindex channel=\"1\"/>"
        "<combine color=\"replace\" alpha=\"replace\"/><args><color arg0=\"texture\"/><alpha arg0=\"texture\"/></args>"
        + std::string(kTextureLine) + "</sampler></samplers></material>"));
    ASSERT_NE(m, nullptr);
    // Left half red, right half blue; set 0 points every corner at the red
    // texel, set 1 maps the whole picture.
    IntrusivePtr<Texture> tex(texture(2, 1, {{0xFFFF0000u, 0xFF0000FFu}}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    // The mesh is filled by hand because fillQuads writes a single coordinate set and this test
    // needs two.
    Mesh* mesh = system_->createStaticMesh(MPT_TriangleList);
    renderables_.emplace_back(new TestRenderable(mesh, m->createInst()));
    TestRenderable* r = renderables_.back().get();
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    const auto corners = quadCorners(0, 0, 8, 4, 0, 0xFFFFFFFFu);
    MeshVertexData* vd = mesh->lockVertices(MLM_Write);
    // No colour flag and two coordinate sets. The format is set first, then the vertex count and
    // each set's dimension, before any array is written.
    vd->setFormat(0, 2);
    vd->setNumVertices(4);
    vd->setTexChannelDimensions(0, 2);
    vd->setTexChannelDimensions(1, 2);
    for (uint32_t i = 0; i < 4; ++i) {
        vd->getPositions()[i] = Vector3(corners[i].x, corners[i].y, 0);
        // u = 0.1 lies inside the left texel, which spans 0 to 0.5. A stage reading set 0 by
        // mistake would paint the whole quad red.
        vd->getTexChannelCoords(0)[2 * i] = 0.1f;
        vd->getTexChannelCoords(0)[2 * i + 1] = 0.5f;
        vd->getTexChannelCoords(1)[2 * i] = corners[i].u;
        vd->getTexChannelCoords(1)[2 * i + 1] = corners[i].v;
    }
    mesh->unlockVertices();
    const uint32_t indices[6] = {0, 1, 2, 0, 2, 3};
    MeshIndexData* id = mesh->lockIndices(MLM_Write);
    id->setIndices(indices, 6, 4);
    mesh->unlockIndices();
    begin();
    draw(*r);
    const auto image = end("material_pass_texcoord_index");
    EXPECT_EQ(image.pixel(1, 1), 0xFFFF0000u);
    // Pixel 6 has its centre at u = 6.5 / 8 = 0.81, in the blue half. Blue can be reached only
    // through set 1, so this is the check that tells the two sets apart; the red pixel alone would
    // fit either.
    EXPECT_EQ(image.pixel(6, 1), 0xFF0000FFu);
}
