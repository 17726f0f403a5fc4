// A placed-picture record drawn on the device and read back: the sample
// disc's picture lies with its top-left corner at the record's (x, y).

#include "CorvelView/SceneSprite/scene_sprite.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <string>

#include "engine/render_stage.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/scripted_display.h"
#include "platform/d3d9/d3d9_test.h"
#include "test_support/physfs_sandbox.h"

namespace {

constexpr uint32_t kBlack = 0xFF000000u;
// The sample disc's colour; it covers the texels within 30 of (31.5, 31.5).
constexpr uint32_t kDiscColour = 0xFFE6B428u;

class SceneStage : public RenderStage {
public:
    explicit SceneStage(SceneOrtho* scene) : scene_(scene) {}
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kBlack, 1.0f);
        scene_->render();
    }

private:
    SceneOrtho* scene_;
};

class SceneSpriteRenderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        scriptSingleModeAdapter(1024, 768);
        RenderSystemDX::initialize(L"Sprite records", 0, 0, 1024, 768);
        system_ = RenderSystemDX::instance();
        ASSERT_NE(system_->getDevice(), nullptr);
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        window_ = system_->getWindow(0);
        scene_ = new Scene2d(*window_, "", true);
        window_->addRenderStage(new SceneStage(scene_));
    }
    void TearDown() override
    {
        if (window_)
            window_->clearRenderStages();
        delete scene_;
        if (system_) {
            TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
            RenderSystemDX::shutdown();
        }
        d3d9test::clearScriptedAdapters();
    }

    d3d9test::Image frame(const std::string& name)
    {
        scene_->update(0.0);
        system_->update(0.0);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(system_->getDevice(), image));
        if (const char* bin = std::getenv("CORVEL_BINARY_DIR"))
            d3d9test::writePng(std::string(bin) + "/tests/" + name + ".png", image);
        return image;
    }

    PhysFsSandbox fs_;
    RenderSystemDX* system_ = nullptr;
    RenderWnd* window_ = nullptr;
    Scene2d* scene_ = nullptr;
};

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
