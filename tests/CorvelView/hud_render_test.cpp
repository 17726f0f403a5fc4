// The level HUD and the game cursor drawn on the device from the sample
// content, as a level's render stage draws them (the HUD, then the cursor
// last), and read back: the HUD's buttons at the bottom, the pointer's
// picture placed by its hot spot, the held item under it, then the HUD slid
// away behind the two cinema bars.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine_dx/scene2d_render_fixture.h"

namespace {

constexpr uint32_t kGrey = 0xFF808080u;

// The level's drawing order for what this test shows: a grey level, the
// HUD, the cursor last.
class HudStage : public RenderStage {
public:
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, kGrey, 1.0f);
        THudView::Render();
        TCursorView::Render();
    }
};

// Whether the pixel is within `tolerance` of the colour in each channel.
bool near(uint32_t pixel, uint32_t colour, int tolerance = 12)
{
    for (int shift : {0, 8, 16}) {
        const int a = int((pixel >> shift) & 0xFF);
        const int b = int((colour >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return false;
    }
    return true;
}

class HudRenderTest : public Scene2dRenderFixture {
protected:
    void SetUp() override
    {
        Scene2dRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        FontMan::initialize();
        LuaFsmMan::initialize();
        StringBase::initialize();
        TFonts::Initialize();
        TInventoryModel::Initialize();
        gRenderWnd = window_;
        TCorvelModel& model = TCorvelGame::Instance().GetModel();
        model.RequestState(GameState::Level, 0);
        model.SwitchToRequestedState();
        window_->addRenderStage(new HudStage());
        THudView::Initialize();
        TCursorView::Initialize();
    }
    void TearDown() override
    {
        if (window_)
            window_->clearRenderStages();
        TCursorView::Shutdown();
        THudView::Shutdown();
        gRenderWnd = nullptr;
        TInventoryModel::Shutdown();
        TFonts::Shutdown();
        StringBase::shutdown();
        LuaFsmMan::shutdown();
        FontMan::shutdown();
        Scene2dRenderFixture::TearDown();
        ResetPlaceholderLog();
    }
    // One game frame with the pointer at (x, y): HUD, then cursor.
    void step(int32_t x, int32_t y, double dt)
    {
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        THudView::SetInput(6, x, y);
        THudView::Update(dt);
        TCursorView::Update(dt);
    }
};

TEST_F(HudRenderTest, TheHudShowsWithThePointerAtItsHotSpotThenSlidesBehindTheCinemaBars)
{
    step(300, 300, 0.02);
    step(300, 300, 0.02);
    d3d9test::Image image = frame("hud_level");
    // The trophies button's face, beside its cup.
    EXPECT_TRUE(near(image.pixel(955, 725), 0xFF826E1Eu)) << std::hex << image.pixel(955, 725);
    // The idle arrow's tip at the pointer: its amber body 4 right of and 12
    // below the picture's corner, which lies one pixel up and left of the
    // pointer (the hot spot); the level shows beside it.
    EXPECT_TRUE(near(image.pixel(303, 311), 0xFFFF9614u)) << std::hex << image.pixel(303, 311);
    EXPECT_TRUE(near(image.pixel(330, 300), kGrey));
    EXPECT_TRUE(near(image.pixel(512, 40), kGrey)) << "no cinema bar yet";

    // A held item hangs centred under the pointer.
    TCursorView::SetHeldItem("key");
    step(600, 400, 0.02);
    image = frame("hud_held_item");
    EXPECT_FALSE(near(image.pixel(600, 400), kGrey, 4)) << std::hex << image.pixel(600, 400);
    EXPECT_TRUE(near(image.pixel(303, 311), kGrey)) << "the pointer moved on";

    // Half a second after the slide began: the bars in, the HUD gone below.
    TCursorView::DropHeldItem();
    THudView::SlideInventoryClosed();
    step(600, 400, 0.25);
    step(600, 400, 0.25);
    image = frame("hud_cinema_bars");
    for (int y : {0, 48, 95, 672, 700, 767})
        EXPECT_TRUE(near(image.pixel(512, y), 0xFF000000u)) << "y " << y << ": " << std::hex << image.pixel(512, y);
    EXPECT_TRUE(near(image.pixel(512, 100), kGrey));
    EXPECT_TRUE(near(image.pixel(512, 660), kGrey));
}

}  // namespace
