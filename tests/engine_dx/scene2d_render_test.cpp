// 2D scenes drawn on the Direct3D device through a render stage and read back
// from the back buffer: pixel-exact placement, back-to-front blending, depth
// clipping and the quad's texture mapping.
#include "engine_dx/scene2d_render_fixture.h"

namespace {

using Scene2dRenderTest = Scene2dRenderFixture;

TEST_F(Scene2dRenderTest, SpritesCoverExactlyTheirPixelsWithExactlyTheirTexels)
{
    auto red = solid("red", 16, 16, 0xFFFF0000u);
    auto green = solid("green", 16, 8, 0xFF00FF00u);
    // Every texel different, so any shift or filtering shows.
    auto texels = texture("texels", 8, 4, [](uint32_t x, uint32_t y) {
        return 0xFF000000u | ((x * 32 + 16) << 16) | ((y * 64 + 32) << 8) | 0x80u;
    });
    sprite("top left", red.get(), 0, 0);
    sprite("bottom right", green.get(), 1024 - 16, 768 - 8);
    sprite("texels", texels.get(), 300, 200);

    const d3d9test::Image image = frame("scene2d_pixels");
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 768);
    struct Probe {
        int x, y;
        uint32_t colour;
    };
    for (const Probe& p : {Probe{0, 0, 0xFFFF0000u}, Probe{15, 15, 0xFFFF0000u}, Probe{16, 0, kBlack},
                           Probe{0, 16, kBlack}, Probe{1023, 767, 0xFF00FF00u}, Probe{1008, 760, 0xFF00FF00u},
                           Probe{1007, 767, kBlack}, Probe{1023, 759, kBlack}, Probe{299, 200, kBlack},
                           Probe{300, 199, kBlack}, Probe{308, 200, kBlack}, Probe{300, 204, kBlack}})
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    for (uint32_t y = 0; y < 4; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            EXPECT_EQ(image.pixel(int(300 + x), int(200 + y)),
                      0xFF000000u | ((x * 32 + 16) << 16) | ((y * 64 + 32) << 8) | 0x80u)
                << "texel " << x << ", " << y;
}

TEST_F(Scene2dRenderTest, TranslucentSpritesBlendBackToFrontAndOutOfRangeZIsClipped)
{
    auto red = solid("half_red", 64, 64, 0x80FF0000u);
    auto blue = solid("half_blue", 64, 64, 0x800000FFu);
    auto white = solid("white", 32, 32, 0xFFFFFFFFu);
    // Registered first but nearer (z 5): drawn last, on top.
    SceneObject2d* near = sprite("near", red.get(), 100, 100, 5.0f);
    SceneObject2d* far = sprite("far", blue.get(), 100, 100, 10.0f);
    // Equal z: the later in pre-order is drawn on top.
    sprite("tie first", blue.get(), 300, 100, 0.0f);
    sprite("tie second", red.get(), 300, 100, 0.0f);
    // Outside the visible depth range.
    sprite("beyond", white.get(), 500, 100, 600.0f);
    sprite("behind camera", white.get(), 600, 100, -499.0f);
    sprite("far edge", white.get(), 700, 100, 500.0f);
    SceneObject2d* faded = sprite("faded", white.get(), 800, 100, 0.0f);
    faded->setAlphaBase(0.5f);

    d3d9test::Image image = frame("scene2d_blend");
    // Blue over black, then red over that: red 0.5, blue 0.25.
    EXPECT_TRUE(nearColour(image.pixel(120, 120), 0xFF800040u, 2)) << std::hex << image.pixel(120, 120);
    EXPECT_TRUE(nearColour(image.pixel(320, 120), 0xFF800040u, 2)) << std::hex << image.pixel(320, 120);
    EXPECT_EQ(image.pixel(510, 110), kBlack);
    EXPECT_EQ(image.pixel(610, 110), kBlack);
    EXPECT_EQ(image.pixel(710, 110), 0xFFFFFFFFu);
    EXPECT_TRUE(nearColour(image.pixel(810, 110), 0xFF7F7F7Fu, 2)) << std::hex << image.pixel(810, 110);

    // Swapping the depths swaps the order.
    near->setPosition(100, 100, 10.0f);
    far->setPosition(100, 100, 5.0f);
    image = frame("scene2d_blend_swapped");
    EXPECT_TRUE(nearColour(image.pixel(120, 120), 0xFF400080u, 2)) << std::hex << image.pixel(120, 120);
}

TEST_F(Scene2dRenderTest, OpaqueSpritesPivotsFlipsAndHiddenSubtrees)
{
    Material* opaque = MaterialMan::instance()->loadResource("materials/sprite_opaque");
    ASSERT_NE(opaque, MaterialMan::instance()->getDefaultResource());
    ASSERT_EQ(opaque->getRenderGroup(), 1u);
    // Left half red, right half green; translucent texels come out opaque
    // through the opaque material.
    auto halves = texture("halves", 20, 10, [](uint32_t x, uint32_t) { return x < 10 ? 0x40FF0000u : 0xFF00FF00u; });
    SceneObject2d* plain = sprite("plain", halves.get(), 100, 300);
    plain->setMaterial(opaque);
    SceneObject2d* flipped = sprite("flipped", halves.get(), 200, 300);
    flipped->setFlipX(true);
    flipped->setPivot(Vector2(10.0f, 5.0f));
    SceneObject2d* parent = sprite("parent", halves.get(), 300, 300);
    SceneObject2d* child = sprite("child", halves.get(), 0, 0);
    child->detach();
    parent->attachChild(child);
    child->setPosition(0, 20, 0);
    parent->setVisible(false);

    const d3d9test::Image image = frame("scene2d_opaque");
    EXPECT_EQ(image.pixel(100, 300), 0xFFFF0000u) << "no blending";
    EXPECT_EQ(image.pixel(119, 309), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(120, 300), kBlack);
    // Pivot at the centre, mirrored: green now on the left of the node.
    EXPECT_EQ(image.pixel(190, 295), 0xFF00FF00u);
    EXPECT_TRUE(nearColour(image.pixel(209, 304), 0xFF400000u, 2)) << std::hex << image.pixel(209, 304);
    EXPECT_EQ(image.pixel(189, 295), kBlack);
    EXPECT_EQ(image.pixel(210, 295), kBlack);
    // Hidden sprite and its child.
    EXPECT_EQ(image.pixel(305, 305), kBlack);
    EXPECT_EQ(image.pixel(315, 325), kBlack);
}

TEST_F(Scene2dRenderTest, PickFindsTheSpriteUnderTheCursor)
{
    auto ring = texture("ring", 32, 32, [](uint32_t x, uint32_t y) {
        const int dx = int(x) - 16, dy = int(y) - 16;
        return dx * dx + dy * dy < 64 ? 0u : 0xFFFFFFFFu;
    });
    auto solidTex = solid("backdrop", 64, 64, 0xFF808080u);
    SceneObject2d* back = sprite("backdrop", solidTex.get(), 0, 0, 10.0f);
    SceneObject2d* front = sprite("ring", ring.get(), 16, 16, 0.0f);
    frame("scene2d_pick");
    EXPECT_EQ(scene_->pick(20, 20), front);
    EXPECT_EQ(scene_->pick(32, 32), back) << "through the hole";
    EXPECT_EQ(scene_->pick(60, 60), back);
    EXPECT_EQ(scene_->pick(100, 100), nullptr);
}

}  // namespace
