// The sample content's five-dollar bill and plague-rat panel on the device:
// the bill's felt table with its scattered mint pieces and the skip bar once
// the glue is found, the whole bill's caption clear of the full skip gauge,
// the glue dragged out of the HUD's inventory bar onto the bill, and the rat
// panel drawn over a level's picture.

#include <gtest/gtest.h>

#include <vector>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/Minigames/five_dollar_bill_piece.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/RatView/rat_view.h"
#include "engine/font_man.h"
#include "engine/render_stage.h"
#include "game_state_render_fixture.h"
#include "test_support/log_capture.h"
#include "test_support/settings_file.h"

namespace {

struct Rgb {
    int r, g, b;
};

Rgb rgb(uint32_t argb)
{
    return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)};
}

bool near(const Rgb& c, const Rgb& want, int tolerance = 30)
{
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

// Pixels of the w x h box at (x0, y0) near the colour.
int count(const d3d9test::Image& image, int x0, int y0, int w, int h, const Rgb& want)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += near(rgb(image.pixel(x, y)), want);
    return n;
}

const Rgb kMint{170, 215, 170};
// The skip button's face while the gauge is still filling (disabled).
const Rgb kSkipFace{70, 70, 70};

class FiveDollarBillRenderTest : public GameStateRenderFixture {
protected:
    FiveDollarBillRenderTest() : GameStateRenderFixture(GameState::Minigame) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        readSettingsFile("<game_settings><current_episode value=\"1\"/></game_settings>");
        gIsEngineRunning = true;
        FontMan::initialize();
        LuaFsmMan::initialize();
        StringBase::initialize();
        TFonts::Initialize();
        TInventoryModel::Initialize();
        // The skip step and the glue's use outlive a built bill.
        TFiveDollarBillController::ResetUsedGlueFlag();
        TFiveDollarBillView::ResetSkipStep();
    }
    void TearDown() override
    {
        leaveState();
        TRatView::Shutdown();
        TFiveDollarBillView::Unload();
        TMiniGamesManager::Shutdown();
        TInventoryModel::Shutdown();
        TGameParameters::Free();
        TFonts::Shutdown();
        StringBase::shutdown();
        LuaFsmMan::shutdown();
        FontMan::shutdown();
        gIsEngineRunning = false;
        GameStateRenderFixture::TearDown();
    }

    // The bill built and opened, with the glue found and in the inventory
    // bar.
    void openTheBillWithTheGlueInTheBar()
    {
        TMiniGamesManager::Initialize();
        TFiveDollarBillView::Load();
        ASSERT_TRUE(TFiveDollarBillView::IsBuilt());
        TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
        TInventoryModel::AddItemToInventory("invisi_glue");
        TMiniGamesManager::GoToPuzzle("pz_five_dollar_bill");
        game().Update(0.0);
        ASSERT_EQ(model().GetCurrentState(), GameState::Minigame);
    }
};

TEST_F(FiveDollarBillRenderTest, TheBillShowsItsPiecesOnTheTableAndTheSkipBarOnceTheGlueIsFound)
{
    ASSERT_NO_FATAL_FAILURE(openTheBillWithTheGlueInTheBar());
    game().Update(0.02);
    const d3d9test::Image image = frame("five_dollar_bill");

    // Each piece's middle is mint paper, wherever it was turned.
    for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i) {
        const TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(i);
        EXPECT_GT(count(image, piece.startX - 10, piece.startY - 10, 20, 20, kMint), 300) << "piece " << i;
    }
    // The bill's place is still empty: the table's felt.
    EXPECT_EQ(count(image, 480, 280, 60, 60, kMint), 0);
    // The skip button's face, between the lower pieces' places.
    EXPECT_GT(count(image, 480, 578, 60, 16, kSkipFace), 400);
}

// The whole bill with its caption asking for the click, the skip gauge
// full: the gauge stands under the caption, never through its words.
TEST_F(FiveDollarBillRenderTest, TheWholeBillsCaptionIsClearOfTheFullSkipGauge)
{
    TMiniGamesManager::Initialize();
    TFiveDollarBillView::Load();
    ASSERT_TRUE(TFiveDollarBillView::IsBuilt());
    for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i) {
        const TFiveDollarBillPiece& piece = *TFiveDollarBillView::GetPiece(i);
        TFiveDollarBillView::SetPiecePlacedRight(i, 1);
        TFiveDollarBillView::SetPieceCurrent(i, 0.0f, 0.0f, 0.0f);
        TFiveDollarBillView::SetPieceStart(i, float(piece.destX), float(piece.destY));
    }
    TFiveDollarBillView::SetSkipStep(20);
    TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
    TMiniGamesManager::GoToPuzzle("pz_five_dollar_bill");
    game().Update(0.0);
    ASSERT_EQ(model().GetCurrentState(), GameState::Minigame);
    game().Update(0.02);
    ASSERT_TRUE(TFiveDollarBillView::IsCompleteCaptionShown());
    const d3d9test::Image image = frame("five_dollar_bill_whole");

    // The gauge's gold, at least 95 redder than it is blue; the caption's
    // cream (255, 230, 176) is at most 79.
    const auto gauge = [&](int x0, int y0, int w, int h) {
        int n = 0;
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                const Rgb c = rgb(image.pixel(x, y));
                n += c.r >= 210 && c.g >= 170 && c.r - c.b >= 90;
            }
        return n;
    };
    // The full bar is 90 x 12.
    EXPECT_GT(gauge(0, 444, 1024, 200), 700) << "no full gauge under the bill";
    // The caption's box: y 444 to 480, across the screen.
    EXPECT_LT(gauge(0, 444, 1024, 38), 20) << "the gauge runs through the caption's words";
    // The caption's words are there.
    EXPECT_GT(count(image, 256, 446, 512, 34, Rgb{255, 230, 176}), 200);
}

struct Point {
    int x, y;
};

// One frame with the pointer moved to the point, after a left press or
// release there when asked.
enum class Button { Held, Press, Release };
void frameAt(TCorvelGame& game, RenderWnd& window, Point p, Button button = Button::Held)
{
    window.notifyMouseMove(uint32_t(p.x), uint32_t(p.y));
    if (button == Button::Press)
        TInputListener::Instance().onLeftButtonDown(window, uint32_t(p.x), uint32_t(p.y));
    else if (button == Button::Release)
        TInputListener::Instance().onLeftButtonUp(window, uint32_t(p.x), uint32_t(p.y));
    game.Update(1.0 / 60.0);
}

// The glue, the only item, in the sample HUD's first slot (64 x 64 at
// (244, 688) once the bar is up); the bar's second slot, empty; the gold
// ring (80 x 80 at (472, 270)); the bill's bare place beside the ring; the
// way out, the sign "To the cellar" (240 x 56 at (392, 620)).
constexpr Point kGlueSlot{276, 720};
constexpr Point kEmptySlot{345, 720};
constexpr Point kRing{512, 310};
constexpr Point kBareBill{320, 240};
constexpr Point kSign{512, 648};
const char* const kMiss = "TFiveDollarBillController: the glue let go off the gold ring is a miss";
const char* const kDragged = "THudView: \"invisi_glue\" dragged out of the inventory bar";

// A press on the glue's slot that moves off it before its release carries
// the glue as a click on the slot does: the release is its drop.  Let go
// over the gold ring it takes effect; let go anywhere else, the bar among
// them, it is the click's miss, told in the log and dropped back into the
// bar, and the release clicks nothing under it: not the sign, not the slot
// it lands on.  Click, carry, click still works beside it.
TEST_F(FiveDollarBillRenderTest, TheGlueDraggedOutOfTheBarTakesEffectOnlyLetGoOverTheGoldRing)
{
    ASSERT_NO_FATAL_FAILURE(openTheBillWithTheGlueInTheBar());
    LogCapture log;

    struct Carry {
        const char* where;
        bool dragged;             // else clicked on the slot, carried, clicked at the end
        std::vector<Point> path;  // from the glue's slot to where it is let go
        bool applied;
    };
    const Carry carries[] = {
        {"dragged over the bill's bare place", true, {kGlueSlot, {276, 600}, kBareBill}, false},
        {"dragged over the way out's sign", true, {kGlueSlot, {276, 600}, kSign}, false},
        {"dragged over the bar's next slot", true, {kGlueSlot, kEmptySlot}, false},
        {"dragged back over its own slot", true, {kGlueSlot, {276, 600}, {276, 700}, kGlueSlot}, false},
        {"clicked over the way out's sign", false, {kGlueSlot, {276, 600}, kSign}, false},
        {"dragged over the gold ring", true, {kGlueSlot, {276, 600}, kRing}, true},
    };
    for (const Carry& c : carries) {
        // The pointer at the bottom edge: the bar slides up under it.
        for (int i = 0; i < 30; ++i)
            frameAt(game(), *window_, {kGlueSlot.x, 760});
        ASSERT_EQ(THudView::GetSlotItem(0), "invisi_glue") << c.where;
        log.clear();
        frameAt(game(), *window_, c.path.front(), Button::Press);
        if (!c.dragged)
            frameAt(game(), *window_, c.path.front(), Button::Release);
        for (size_t i = 1; i < c.path.size(); ++i)
            frameAt(game(), *window_, c.path[i]);
        EXPECT_EQ(TCursorView::GetHeldItem(), "invisi_glue") << c.where << ": the glue stayed in the bar";
        EXPECT_EQ(log.contains(kDragged, 3), c.dragged) << c.where;
        if (!c.dragged)
            frameAt(game(), *window_, c.path.back(), Button::Press);
        frameAt(game(), *window_, c.path.back(), Button::Release);
        frameAt(game(), *window_, c.path.back());
        EXPECT_EQ(TFiveDollarBillController::IsGlueUsed(), c.applied) << c.where;
        EXPECT_EQ(log.contains(kMiss, 3), !c.applied) << c.where;
        EXPECT_EQ(TInventoryModel::IsItemInInventory("invisi_glue"), !c.applied) << c.where;
        EXPECT_EQ(THudView::GetDraggedItem(), nullptr) << c.where << ": the glue is still carried";
        EXPECT_EQ(TCursorView::GetHeldItem(), "") << c.where << ": the release picked the glue up again";
        EXPECT_EQ(model().GetRequestedState(), GameState::Minigame) << c.where << ": the release clicked the sign";
        if (!c.applied)
            EXPECT_EQ(THudView::GetSlotItem(0), "invisi_glue") << c.where << ": the glue is not back in the bar";
    }
}

// Draws a level's picture, then the rat panel as the level's stage does.
class RatStage : public RenderStage {
public:
    void render() override { TRatView::Render(); }
};

TEST_F(FiveDollarBillRenderTest, TheRatPanelShowsOverALevel)
{
    sprite("level", solid("level", 1024, 768, 0xFF204060u).get(), 0.0f, 0.0f);
    window_->addRenderStage(new SceneStage(scene_));
    window_->addRenderStage(new RatStage);
    TRatView::Initialize();
    TGameParameters::SetParameter("mint_jelly_found", "true");
    TRatView::Show();
    TRatView::Update(0.02);
    const d3d9test::Image image = frame("rat_panel");
    const Rgb level{0x20, 0x40, 0x60};
    EXPECT_GT(count(image, 20, 20, 100, 100, level), 9000) << "the level around the panel";
    // The panel's dark plate, the mint jelly's green blob and its used stick.
    EXPECT_EQ(count(image, 300, 230, 100, 40, level), 0);
    EXPECT_GT(count(image, 402 + 20, 300 + 20, 40, 40, Rgb{110, 200, 130}), 800);
    EXPECT_GT(count(image, 402 + 32, 400, 16, 90, Rgb{110, 200, 130}), 1000);
    EXPECT_EQ(count(image, 272 + 20, 300 + 20, 40, 40, Rgb{245, 245, 240}), 0) << "no cotton balls yet";
    TRatView::Hide();
}

}  // namespace
