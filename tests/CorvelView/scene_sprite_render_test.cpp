// A placed-picture record drawn on the device and read back: the sample
// disc's picture lies with its top-left corner at the record's (x, y).

#include "CorvelView/SceneSprite/scene_sprite.h"

#include "engine_dx/scene2d_render_fixture.h"

namespace {

// The sample disc's colour; it covers the texels within 30 of (31.5, 31.5).
constexpr uint32_t kDiscColour = 0xFFE6B428u;

using SceneSpriteRenderTest = Scene2dRenderFixture;

TEST_F(SceneSpriteRenderTest, TheTopLeftCornerOfTheDrawnPictureIsAtXY)
{
    TSceneSprite disc;
    disc.Create("samples/disc.png", 300, 200, 0, scene_);
    TSceneSprite released;
    released.Create("samples/disc.png", 600, 200, 0, scene_);
    released.Release();

    const d3d9test::Image image = frame("scene_sprite_disc");
    ASSERT_EQ(image.width, 1024);
    struct Probe {
        int x, y;
        uint32_t colour;
    } const probes[] = {
        // The disc's widest row (picture row 31) runs from column 2 to 61,
        // its widest column (31) from row 2 to 61.
        {300 + 2, 200 + 31, kDiscColour},  {300 + 1, 200 + 31, kBlack},   {300 + 61, 200 + 31, kDiscColour},
        {300 + 62, 200 + 31, kBlack},      {300 + 31, 200 + 2, kDiscColour}, {300 + 31, 200 + 1, kBlack},
        {300 + 31, 200 + 61, kDiscColour}, {300 + 31, 200 + 62, kBlack},  {300 + 32, 200 + 32, kDiscColour},
        // The clear corners show what lies under them.
        {300, 200, kBlack},                {363, 263, kBlack},
        // The released record's sprite is gone.
        {600 + 32, 200 + 32, kBlack},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(image.pixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
    EXPECT_TRUE(disc.HitTest(332, 232));
    EXPECT_FALSE(disc.HitTest(301, 201));
}

}  // namespace
