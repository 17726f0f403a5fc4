// The level HUD, the item flights and the game cursor drawn on the device
// from the sample content, as a level's render stage draws them (the HUD,
// the flights, then the cursor last), and read back: the HUD's buttons at
// the bottom, the pointer's picture placed by its hot spot, the held item
// under it, the HUD slid away behind the two cinema bars; the open inventory
// bar with a tooltip, the hint list in its frame and an item mid-flight.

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
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/game_globals.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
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
        TInventoryFlyView::Render();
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
        TInventoryFlyView::Initialize();
        TCursorView::Initialize();
    }
    void TearDown() override
    {
        if (window_)
            window_->clearRenderStages();
        TCursorView::Shutdown();
        TInventoryFlyView::Shutdown();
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
        TInventoryFlyView::Update(dt);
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

// The sky-blue rim of the sample items' inventory pictures, a colour the
// HUD lacks, counted in the w x h box at (x, y).
int itemRim(const d3d9test::Image& image, int x0, int y0, int w, int h)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint32_t p = image.pixel(x, y);
            const int r = int((p >> 16) & 0xFF), g = int((p >> 8) & 0xFF), b = int(p & 0xFF);
            count += r <= 150 && g >= 160 && b >= 225;
        }
    return count;
}

int countNear(const d3d9test::Image& image, int x0, int y0, int w, int h, uint32_t colour, int tolerance)
{
    int count = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            count += near(image.pixel(x, y), colour, tolerance);
    return count;
}

TEST_F(HudRenderTest, TheOpenBarShowsItsItemsAndATooltipTheHintListItsFrameAndAnItemFlies)
{
    TInventoryModel::AddItemToInventory("key");
    TInventoryModel::AddItemToInventory("invisi_glue");
    // The pointer at the bottom edge: the panel slides up to y 672, its slot
    // i at (244 + 69 i, 688); then it rests over slot 1.
    for (int i = 0; i < 4; ++i)
        step(700, 752, 0.1);
    step(345, 720, 0.02);
    step(345, 720, 0.02);
    d3d9test::Image image = frame("hud_open_bar");
    EXPECT_GT(itemRim(image, 244, 688, 64, 64), 150) << "no key in the first slot";
    EXPECT_GT(itemRim(image, 313, 688, 64, 64), 150) << "no glue in the second slot";
    EXPECT_EQ(itemRim(image, 382, 688, 64, 64), 0) << "the third slot is empty";
    // Slot 1's tooltip: its cream ground at (159, 600), 270 x 80, and the
    // tooltip font's dark brown letters in the 250 x 40 box at (169, 630).
    EXPECT_GT(countNear(image, 159 + 10, 600 + 4, 250, 20, 0xFFF4E4BCu, 24), 3000);
    EXPECT_GT(countNear(image, 169, 630, 250, 40, 0xFF3A2410u, 40), 40) << "no tooltip text";

    // The hint list: the content's journal offers its hints; the entries and
    // the title stand on the frame's sepia ground from the corner (680, 648)
    // beside the bottle.  Left of x 674 the ground goes on 62 pixels (the
    // close mark's gutter) to the pewter-and-ink border.
    constexpr int left = 680, bottom = 648;
    step(600, 300, 0.5);
    step(600, 300, 0.5);
    TJournalView::Initialize();
    THudView::ResetHintBottle();
    THudView::OnBottleHintClick();
    step(600, 300, 0.02);
    image = frame("hud_hint_list");
    Gui::Widget& root = THudView::GetGui()->getRootWidget();
    ASSERT_NE(root.findChild(Gui::WidgetId("button_hint0"), true), nullptr);
    EXPECT_TRUE(root.findChild(Gui::WidgetId("button_hint0"), true)->isVisible());
    const Gui::Widget* title = root.findChild(Gui::WidgetId("hints_list_title"), true);
    ASSERT_NE(title, nullptr);
    const int top = title->getY();
    EXPECT_LT(top, bottom - 30);
    EXPECT_GT(countNear(image, left - 6, top, 6, bottom - 3 - top, 0xFF3A2622u, 14), 6 * (bottom - 3 - top) * 3 / 4)
        << "no sepia ground left of the list";
    EXPECT_GT(countNear(image, left, top, 200, bottom - 3 - top, 0xFFF4E8C8u, 40), 60) << "no cream letters";
    EXPECT_GT(countNear(image, left - 66, top, 60, bottom - 3 - top, 0xFF3A2622u, 14), 60 * (bottom - 3 - top) * 3 / 4)
        << "no sepia gutter left of the list";
    EXPECT_TRUE(near(image.pixel(left - 76, top + 4), 0xFF18100Eu, 30)) << "no ink border left of the gutter";
    EXPECT_TRUE(near(image.pixel(left - 84, top + 4), kGrey)) << "the frame reaches too far";
    THudView::HideHintList();
    TJournalView::Shutdown();

    // Half a second into its flight the bell is halfway from (700, 200) to
    // 25 px left of slot 3 (the panel is down: y 784).
    TInventoryFlyView::AddFlyingItem("silver_bell", 700, 200);
    const int32_t tx = TInventoryFlyView::GetTargetX(0), ty = TInventoryFlyView::GetTargetY(0);
    EXPECT_EQ(tx, 200 + 44 + 69 * 3 - 25);
    EXPECT_EQ(ty, 784);
    step(600, 300, 0.25);
    step(600, 300, 0.25);
    image = frame("hud_item_flight");
    const int mx = (700 + tx) / 2, my = (200 + ty) / 2;
    EXPECT_GT(itemRim(image, mx - 32, my - 32, 64, 64), 150) << "no bell halfway";
    EXPECT_EQ(itemRim(image, 700 - 32, 200 - 32, 64, 64), 0) << "the bell is still at its start";
}
