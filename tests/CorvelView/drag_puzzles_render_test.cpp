// The two drag puzzles of the sample episode on the device: a right drop
// shows the piece's placed picture at its slot, read back from the frame
// (the gold figure in the tomb's first code recess, the verdigris "c" tile
// in the message's first gap); the sample message's letters lock only in
// gaps of their own letter.

#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    // Letter 0, a "c", lies in start slot 0, its tile at (100, 90); the
    // first gap (56 x 64 at (77, 488)) is a "c".
    const d3d9test::Image before = frame("secret_message_before");
    EXPECT_LT(count(before, 81, 492, 48, 56, verdigris), 20);
    drag(112, 102, 105, 520);
    ASSERT_EQ(message.GetTables().letters[0].locked, 1);
    const d3d9test::Image after = frame("secret_message_placed");
    EXPECT_GT(count(after, 81, 492, 48, 56, verdigris), 800) << "no verdigris tile in the gap";
}

// Every letter of the sample message tried in every gap: one of another
// letter never locks (it lies there loose, and is taken back to the desk),
// one of the gap's own letter locks though let go half a tile off the gap's
// middle, and equal letters serve each other's gaps.  A letter's tile lies in
// the middle of its 58 x 128 frame, as a gap does in its slot's.
TEST_F(DragPuzzlesRenderTest, ASampleLetterLocksOnlyInAGapOfItsOwnLetterAndFromHalfATileOff)
{
    TSecretMessagePuzzle& message = TSecretMessagePuzzle::Instance();
    message.Load();
    ASSERT_TRUE(message.IsBuilt());
    enter(message);
    step();
    const auto& tables = message.GetTables();
    const std::string text = "candlesincrypt";
    const auto letterOf = [&](int i) {
        const std::string path = tables.letters[i].pictures[TDragPiece::Normal].texturePath;
        const size_t at = path.find("letter_");
        return at == std::string::npos ? '?' : path[at + 7];
    };
    const auto middleX = [](float x) { return int(x) + 29; };
    const auto middleY = [](float y) { return int(y) + 64; };
    for (int gap = 0; gap < 14; ++gap) {
        const int gx = middleX(float(tables.finalSlots[gap].hit.x)), gy = middleY(float(tables.finalSlots[gap].hit.y));
        int right = -1;
        for (int i = 0; i < 14; ++i) {
            const TSecretMessageLetter& letter = tables.letters[i];
            if (letter.locked)
                continue;
            if (letterOf(i) == text[size_t(gap)]) {
                right = i;
                continue;
            }
            drag(middleX(letter.currentPos[0]), middleY(letter.currentPos[1]), gx + 20, gy + 28);
            EXPECT_EQ(letter.locked, 0) << letterOf(i) << " locked in the gap of " << text[size_t(gap)];
            EXPECT_EQ(int(letter.currentPos[0]), tables.finalSlots[gap].hit.x) << "the wrong letter is not in the gap";
            drag(gx, gy, 980, 400);
            EXPECT_EQ(tables.finalSlots[gap].used, 0);
        }
        ASSERT_GE(right, 0) << "no letter left for the gap of " << text[size_t(gap)];
        const TSecretMessageLetter& letter = tables.letters[right];
        drag(middleX(letter.currentPos[0]), middleY(letter.currentPos[1]), gx - 28, gy - 30);
        EXPECT_EQ(letter.locked, 1) << text[size_t(gap)] << " let go half a tile off its gap did not lock";
    }
    EXPECT_TRUE(message.IsSolved());
}

}  // namespace
