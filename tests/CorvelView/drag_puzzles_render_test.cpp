// The two drag puzzles of the sample episode on the device: a right drop
// shows the piece's placed picture at its slot, read back from the frame
// (the gold figure in the tomb's first code recess, the verdigris "c" tile
// on the message's first final slot).

#include <gtest/gtest.h>

#include <functional>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Minigames/secret_message_puzzle.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_puzzle.h"
#include "game_state_render_fixture.h"
#include "math/random.h"

namespace {

// Draws 0, 1, 2, ...: the i-th piece lands in the i-th start slot.
int32_t gDraw = 0;
int32_t countingSource()
{
    return gDraw++;
}

using Test = std::function<bool(uint32_t)>;

int count(const d3d9test::Image& image, int x0, int y0, int w, int h, const Test& test)
{
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            n += test(image.pixel(x, y));
    return n;
}

int red(uint32_t c) { return int((c >> 16) & 0xFF); }
int green(uint32_t c) { return int((c >> 8) & 0xFF); }
int blue(uint32_t c) { return int(c & 0xFF); }

bool gold(uint32_t c)
{
    return red(c) > 200 && green(c) > 150 && green(c) < 215 && blue(c) < 100;
}

bool verdigris(uint32_t c)
{
    return red(c) < 90 && green(c) > 170 && blue(c) > 140 && blue(c) < 210;
}

class DragPuzzlesRenderTest : public GameStateRenderFixture {
protected:
    DragPuzzlesRenderTest() : GameStateRenderFixture(GameState::Minigame) {}
    void SetUp() override
    {
        GameStateRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        LuaFsmMan::initialize();
        TInventoryModel::Initialize();
        gDraw = 0;
        previous_ = setRandomSource(countingSource);
    }
    void TearDown() override
    {
        if (puzzle_)
            puzzle_->ViewLeave();
        TSkeletonHieroglyphPuzzle::Instance().Unload();
        TSecretMessagePuzzle::Instance().Unload();
        setRandomSource(previous_);
        TInventoryModel::Shutdown();
        LuaFsmMan::shutdown();
        GameStateRenderFixture::TearDown();
    }

    void enter(TMiniGame& puzzle)
    {
        puzzle_ = &puzzle;
        puzzle.ViewEnter();
        puzzle.ControllerEnter();
    }
    void step()
    {
        puzzle_->ControllerUpdate();
        puzzle_->ViewUpdate(0.02);
        TInputListener::ResetFrameInput();
    }
    void pointAt(int x, int y)
    {
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        TCursorView::SetX(x);
        TCursorView::SetY(y);
    }
    void drag(int fromX, int fromY, int toX, int toY)
    {
        pointAt(fromX, fromY);
        TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(fromX), uint32_t(fromY));
        step();
        pointAt(toX, toY);
        step();
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(toX), uint32_t(toY));
        step();
    }

    TMiniGame* puzzle_ = nullptr;
    RandomSource previous_ = nullptr;
};

TEST_F(DragPuzzlesRenderTest, TheRightFigureShowsGoldInTheFirstCodeRecess)
{
    TInventoryModel::GetItem("skeleton_diagram")->MarkAsFound();
    TSkeletonHieroglyphPuzzle& skeleton = TSkeletonHieroglyphPuzzle::Instance();
    skeleton.Load();
    ASSERT_TRUE(skeleton.IsBuilt());
    enter(skeleton);
    step();
    // The first code recess (70 x 100 at (212, 430)) expects figure 3, which
    // lies in start slot 3 with its corner at (591, 128).
    const d3d9test::Image before = frame("skeleton_hieroglyph_before");
    EXPECT_LT(count(before, 226, 446, 42, 70, gold), 20);
    EXPECT_GT(count(before, 591, 128, 56, 84, [](uint32_t c) { return red(c) > 200 && blue(c) > 170; }), 100)
        << "no bone figure in start slot 3";
    drag(619, 170, 247, 480);
    ASSERT_EQ(skeleton.GetTables().figures[3].locked, 1);
    const d3d9test::Image after = frame("skeleton_hieroglyph_placed");
    EXPECT_GT(count(after, 226, 446, 42, 70, gold), 150) << "no gold figure at the code recess";
}

TEST_F(DragPuzzlesRenderTest, TheRightLetterShowsVerdigrisOnTheFirstFinalSlot)
{
    TSecretMessagePuzzle& message = TSecretMessagePuzzle::Instance();
    message.Load();
    ASSERT_TRUE(message.IsBuilt());
    enter(message);
    step();
    // Letter 0, a "c", lies in start slot 0 at (100, 90); the first final
    // slot (56 x 64 at (48, 488)) expects a "c".
    const d3d9test::Image before = frame("secret_message_before");
    EXPECT_LT(count(before, 52, 492, 48, 56, verdigris), 20);
    drag(112, 102, 76, 520);
    ASSERT_EQ(message.GetTables().letters[0].locked, 1);
    const d3d9test::Image after = frame("secret_message_placed");
    EXPECT_GT(count(after, 52, 492, 48, 56, verdigris), 800) << "no verdigris tile on the final slot";
}

}  // namespace
