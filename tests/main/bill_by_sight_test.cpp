// The five-dollar-bill puzzle played in the real game program by what its
// screen shows, as a player who never read its files plays it: on a
// 1920 x 1080 desktop in full screen, cheat keys off, the way leads through
// the hall and the cellar to the torn bill, the glue is let go over it, and
// then every piece and every quarter it belongs on are found in the picture
// by their colours and outlines.  Each piece carries a coloured seal in its
// outer corner, and each quarter drawn on the table shows a ring of that
// colour where the seal belongs: a piece is turned by right clicks until its
// seal lies in the ring's corner of the piece, and carried onto the
// quarter.  One piece is first dropped on a wrong quarter, where it stays,
// and taken from there again.  With the last piece the bill says it waits
// for a click, and the click brings the reward box.
//
// CORVEL_BILL_SCREEN ("1024x768") plays it on a desktop of another size.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bill_sight.h"
#include "program_driver.h"
#include "program_folder.h"
#include "sample_screens.h"
#include "screen_session.h"

namespace {

using namespace program_driver;

// The reward boxes' plate, read in a strip along its left edge.
bool boxPlate(const Rgb& c)
{
    return c.r >= 20 && c.r <= 50 && c.g >= 40 && c.g <= 85 && c.b >= 25 && c.b <= 50 && c.g >= c.r + 15;
}

class BillBySight : public ScreenSession {
protected:
    void SetUp() override
    {
        int width = 1920, height = 1080;
        if (const char* size = std::getenv("CORVEL_BILL_SCREEN"))
            std::sscanf(size, "%dx%d", &width, &height);
        openScreen(width, height);
    }

    bool rightClick(int x, int y) { return pointer(x, y, {"sleep", "0.4", "click", "3", "sleep", "0.6"}); }

    // Presses at (x0, y0) and moves halfway to (x1, y1), the button held.
    bool pressAndCarry(int x0, int y0, int x1, int y1)
    {
        const std::pair<int, int> to = onWindow((x0 + x1) / 2, (y0 + y1) / 2);
        return pointer(x0, y0, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5", "mousemove", "--window",
                                std::to_string(window_), std::to_string(to.first), std::to_string(to.second),
                                "sleep", "0.5"});
    }

    // Moves on to (x, y) with the button held and lets go there.
    bool letGoAt(int x, int y) { return pointer(x, y, {"sleep", "0.5", "mouseup", "1", "sleep", "0.6"}); }

    bool drag(int x0, int y0, int x1, int y1) { return pressAndCarry(x0, y0, x1, y1) && letGoAt(x1, y1); }

    // ---- The way to the bill -----------------------------------------------

    // Down in the cellar, the glue pot (its record brings up the journal's
    // tutorial, closed by a click on the journal button), and the torn bill
    // on the cellar's table opens the puzzle.
    void openTheBill()
    {
        ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
        ASSERT_TRUE(click(232, 552));
        expectLogged("TInventoryModel::AddItemToInventory(\"invisi_glue\")", 20);
        expectLogged("Show TUTORIAL journal", 20);
        ASSERT_TRUE(click(50, 726));
        ASSERT_TRUE(pointer(980, 60));
        EXPECT_LT(parchmentPixels(waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "the journal's tutorial did not close";
        ASSERT_TRUE(click(680, 355));
        ASSERT_TRUE(pointer(980, 60));
        expectLogged("five_dollar_bill onEnter");
        const auto felt = [](const Rgb& c) { return c.b >= c.r + 10 && c.r >= c.g + 10 && c.b <= 100 && c.g <= 45; };
        const auto table = [&](const Picture& p) { return countMatching(p, 0, 60, 1024, 540, felt); };
        ASSERT_GT(table(waitFor([&](const Picture& p) { return table(p) > 150000; })), 150000)
            << "no felt table of the bill puzzle";
    }

    // The glue from the inventory bar's second slot, let go over the bill;
    // its tutorial card closes on a click.
    void glueTheBill()
    {
        ASSERT_TRUE(pointer(345, 752));
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        ASSERT_TRUE(click(345, 720));
        ASSERT_TRUE(pointer(512, 400));
        ASSERT_TRUE(click(512, 400));
        expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);
        expectLogged("Show TUTORIAL five_dollar", 20);
        const auto card = [](const Picture& p) { return parchmentPixels(p); };
        waitFor([&](const Picture& p) { return card(p) > 20000; }, 20);
        ASSERT_TRUE(click(512, 150));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 500; })), 500)
            << "the tutorial did not close on a click";
        ASSERT_TRUE(pointer(980, 60));
    }
};

// The seals and rings found, one piece after another: the first is let go
// on another piece's quarter and taken from there again; each is turned
// until it lies as its quarter wants and carried there, where it locks (its
// ring is covered).  Then the caption under the whole bill asks for a click,
// and the click brings the reward box.
TEST_F(BillBySight, ThePiecesAreFoundTurnedAndLaidOnTheirQuartersByWhatTheScreenShows)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Looker"));
    ASSERT_NO_FATAL_FAILURE(openTheBill());
    ASSERT_NO_FATAL_FAILURE(glueTheBill());
    Picture shown = waitFor([](const Picture&) { return false; }, 1);
    saveScreenshot(display_, window_);

    std::vector<SealView> views;
    for (int seal = 0; seal < kSealCount; ++seal) {
        views.push_back(findSeal(shown, seal));
        EXPECT_TRUE(views.back().pieceSeen) << "no piece with seal " << seal;
        EXPECT_TRUE(views.back().ringSeen) << "no quarter with the ring of seal " << seal;
    }
    ASSERT_FALSE(HasFailure()) << "the pieces or their quarters cannot be told apart on the screen";
    int billLeft = 1024, billRight = 0, billBottom = 0;
    for (const SealView& v : views) {
        billLeft = std::min(billLeft, v.quarter.left);
        billRight = std::max(billRight, v.quarter.right);
        billBottom = std::max(billBottom, v.quarter.bottom);
    }

    // The first piece goes onto the next seal's quarter: while carried it is
    // drawn under the pointer, and let go it lies there.
    {
        const SealView& first = views[0];
        const auto [wx, wy] = views[1].quarterMiddle();
        ASSERT_TRUE(pressAndCarry(first.piece.cx(), first.piece.cy(), wx, wy));
        const int mx = (first.piece.cx() + wx) / 2, my = (first.piece.cy() + wy) / 2;
        const SealView carried = findSeal(read(), 0);
        EXPECT_TRUE(carried.pieceSeen && std::abs(carried.piece.cx() - mx) < 20 && std::abs(carried.piece.cy() - my) < 20)
            << "the carried piece is not drawn under the pointer at (" << mx << ", " << my << ")";
        ASSERT_TRUE(letGoAt(wx, wy));
        ASSERT_TRUE(pointer(980, 60));
        const SealView lying = findSeal(waitFor([](const Picture&) { return false; }, 1), 0);
        EXPECT_TRUE(lying.pieceSeen && std::abs(lying.piece.cx() - wx) < 20 && std::abs(lying.piece.cy() - wy) < 20)
            << "the piece does not lie where it was let go";
        saveScreenshot(display_, window_);
    }

    // Each piece, taken from wherever it lies: turned until it lies as its
    // quarter wants, then carried there.
    for (int seal = 0; seal < kSealCount; ++seal) {
        SealView v = findSeal(read(), seal);
        ASSERT_TRUE(v.pieceSeen) << "piece with seal " << seal << " is gone";
        // Its quarter's ring may lie under another piece: the quarter found
        // at the start stays where it is.
        v.ring = views[size_t(seal)].ring;
        v.quarter = views[size_t(seal)].quarter;
        for (int turn = 0; turn < 4 && !liesUpright(v); ++turn) {
            ASSERT_TRUE(rightClick(v.piece.cx(), v.piece.cy()));
            const Box ring = v.ring, quarter = v.quarter;
            v = findSeal(waitFor([](const Picture&) { return false; }, 1), seal);
            ASSERT_TRUE(v.pieceSeen) << "piece with seal " << seal << " lost by a right click";
            v.ring = ring;
            v.quarter = quarter;
        }
        EXPECT_TRUE(liesUpright(v)) << "right clicks did not turn the piece with seal " << seal << " upright";
        const auto [qx, qy] = v.quarterMiddle();
        ASSERT_TRUE(drag(v.piece.cx(), v.piece.cy(), qx, qy));
        ASSERT_TRUE(pointer(980, 60));
        const SealView laid = findSeal(waitFor([](const Picture&) { return false; }, 1), seal);
        EXPECT_FALSE(laid.ringSeen) << "the ring of seal " << seal << " still shows: the piece did not go there";
        // Its seal lies in the ring's place (the last one locked brings the
        // whole bill under it, which joins the pieces' paper).
        const Box& ring = views[size_t(seal)].ring;
        EXPECT_TRUE(laid.pieceSeen && std::abs(laid.disc.cx() - ring.cx()) < 6 && std::abs(laid.disc.cy() - ring.cy()) < 6)
            << "the piece with seal " << seal << " did not lock on its quarter";
    }

    // The whole bill asks for a click in words: text appears under it.
    const auto words = [&](const Picture& p) {
        return countMatching(p, billLeft, billBottom + 4, billRight - billLeft, 60,
                             [](const Rgb& c) { return c.r >= 200 && c.g >= 180 && c.b >= 100 && c.b <= 200; });
    };
    EXPECT_GT(words(waitFor([&](const Picture& p) { return words(p) > 150; }, 10)), 150)
        << "nothing under the whole bill asks for a click";
    saveScreenshot(display_, window_);
    const auto box = [](const Picture& p) { return countMatching(p, 338, 280, 12, 200, boxPlate); };
    Picture rewarded = read();
    for (int attempt = 0; attempt < 3 && box(rewarded) <= 1800; ++attempt) {
        ASSERT_TRUE(click(512, 150));
        rewarded = waitFor([&](const Picture& p) { return box(p) > 1800; }, 5);
    }
    EXPECT_GT(box(rewarded), 1800) << "no reward box after the click on the whole bill";
    saveScreenshot(display_, window_);
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
    const std::string saved = ProgramFolder::read(folder_.path() + "/data/Gloamwick/Episode01/0/save.xml");
    size_t placed = 0;
    for (size_t at = saved.find("piece_placed_right=\"1\""); at != std::string::npos;
         at = saved.find("piece_placed_right=\"1\"", at + 1))
        ++placed;
    EXPECT_EQ(placed, 4u) << "the save does not hold the four pieces placed";
}

}  // namespace
