// The five-dollar-bill puzzle played in the real game program by what its
// screen shows, as a player who never read its files plays it: on a
// 1920 x 1080 desktop in full screen, cheat keys off, the way leads through
// the hall and the cellar to the torn bill, the keeper's remark asking for
// glue is closed at its Close button, the glue is let go over the gold ring, and
// then every piece and every quarter it belongs on are found in the picture
// by their colours and outlines.  Each piece carries a coloured seal in its
// outer corner, and each quarter drawn on the table shows a ring of that
// colour where the seal belongs: a piece lies upright when its seal lies in
// the ring's corner of the piece.  The pieces are played as a player played
// them: one carried still turned onto its own quarter and turned upright
// where it lies, one let go on a quarter not its own and moved on from
// there, the others turned and carried onto their quarters.  With the last
// piece the bill says it waits for a click, and the click brings the reward
// box.
//
// CORVEL_BILL_SCREEN ("1024x768") plays it on a desktop of another size.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bill_sight.h"
#include "program_driver.h"
#include "program_folder.h"
#include "sample_screens.h"
#include "screen_session.h"
#include "screen_sight.h"

namespace {

using namespace program_driver;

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

    // ---- Reading the pieces ------------------------------------------------

    // The quarters found when the glue was let go, before any piece covered
    // a ring.
    std::vector<SealView> start_;

    // What the screen shows of the seal now, with its quarter as found at
    // the start.
    SealView seen(const Picture& p, int seal) const
    {
        SealView v = findSeal(p, seal);
        v.ring = start_[size_t(seal)].ring;
        v.quarter = start_[size_t(seal)].quarter;
        return v;
    }
    // Reads the screen until the seal's view passes the test (or the time is
    // up); that view.
    SealView waitForSeal(int seal, const std::function<bool(const SealView&)>& done, int seconds = 10) const
    {
        return seen(waitFor([&](const Picture& p) { return done(seen(p, seal)); }, seconds), seal);
    }
    // The corner of its piece the seal lies towards: (-1 or 1, -1 or 1).
    static std::pair<int, int> sealCorner(const SealView& v)
    {
        return {v.disc.cx() < v.piece.cx() ? -1 : 1, v.disc.cy() < v.piece.cy() ? -1 : 1};
    }
    // Whether the piece's seal lies on its quarter's ring: the piece is
    // flush in its quarter.
    static bool onItsRing(const SealView& v, int slack)
    {
        return v.pieceSeen && std::abs(v.disc.cx() - v.ring.cx()) < slack &&
               std::abs(v.disc.cy() - v.ring.cy()) < slack;
    }

    // Right clicks on the piece where it lies until it lies upright, each
    // made again only when the game's log says the last was not taken; each
    // turn, about the piece's middle, leaves it where it lay.  A turn that
    // brings it upright on its own quarter may lock it there.
    SealView turnUpright(int seal)
    {
        SealView v = seen(read(), seal);
        EXPECT_TRUE(v.pieceSeen) << "piece with seal " << seal << " is gone";
        const int x = v.piece.cx(), y = v.piece.cy();
        for (int turn = 0; turn < 4 && v.pieceSeen && !liesUpright(v); ++turn) {
            const std::pair<int, int> corner = sealCorner(v);
            EXPECT_TRUE(pressUntilTaken(log_, [&] { return rightClick(x, y); }, kBillPieceTurned))
                << "no right click on piece " << seal << " was taken as a turn; the log ends:\n" << log_.tail();
            v = waitForSeal(seal, [&](const SealView& now) { return now.pieceSeen && sealCorner(now) != corner; });
            EXPECT_TRUE(v.pieceSeen && sealCorner(v) != corner) << "a right click did not turn piece " << seal;
            // The paper seen stops short of the torn edges' teeth, which lie
            // on two sides of a piece, so its middle as seen moves by up to
            // about 10 px as the piece turns; a turn about any point but the
            // middle moves it by half a side or more (55 px and up).
            if (!liesUpright(v)) {
                EXPECT_TRUE(std::abs(v.piece.cx() - x) < 20 && std::abs(v.piece.cy() - y) < 20)
                    << "piece " << seal << " turned off where it lay: from (" << x << ", " << y << ") to ("
                    << v.piece.cx() << ", " << v.piece.cy() << ")";
            }
        }
        EXPECT_TRUE(liesUpright(v)) << "right clicks did not turn the piece with seal " << seal << " upright";
        return v;
    }
    // Where the middle of the upright piece lies, from its seal: the seal
    // sits as far from the piece's middle as its ring from its quarter's.
    std::pair<int, int> uprightMiddle(const SealView& v, int seal) const
    {
        const SealView& at = start_[size_t(seal)];
        const auto [qx, qy] = at.quarterMiddle();
        return {v.disc.cx() - (at.ring.cx() - qx), v.disc.cy() - (at.ring.cy() - qy)};
    }
    // Takes the piece by its seal (the piece is on top where its seal
    // shows, and a piece taken is carried by its middle), carries it to
    // (x, y) and lets go there; what then shows of it.
    SealView carry(int seal, int x, int y, const std::function<bool(const SealView&)>& done)
    {
        const SealView v = seen(read(), seal);
        EXPECT_TRUE(v.pieceSeen) << "piece with seal " << seal << " is gone";
        EXPECT_TRUE(drag(v.disc.cx(), v.disc.cy(), x, y));
        EXPECT_TRUE(pointer(980, 60));
        return waitForSeal(seal, done);
    }
    // Carries the upright piece onto its quarter's middle, where it locks:
    // its seal covers the ring.
    void layOnItsQuarter(int seal)
    {
        const auto [qx, qy] = start_[size_t(seal)].quarterMiddle();
        const SealView laid = carry(seal, qx, qy, [](const SealView& v) { return !v.ringSeen && onItsRing(v, 6); });
        EXPECT_TRUE(onItsRing(laid, 6)) << "the piece with seal " << seal << " did not lock on its quarter";
    }

    // Reads the screen until every piece and every quarter shows; keeps the
    // quarters.  False when they cannot be told apart.
    bool findPiecesAndQuarters()
    {
        const Picture shown = waitFor([](const Picture& p) {
            for (int seal = 0; seal < kSealCount; ++seal) {
                const SealView v = findSeal(p, seal);
                if (!v.pieceSeen || !v.ringSeen)
                    return false;
            }
            return true;
        });
        bool told = true;
        start_.clear();
        for (int seal = 0; seal < kSealCount; ++seal) {
            start_.push_back(findSeal(shown, seal));
            EXPECT_TRUE(start_.back().pieceSeen) << "no piece with seal " << seal;
            EXPECT_TRUE(start_.back().ringSeen) << "no quarter with the ring of seal " << seal;
            told = told && start_.back().pieceSeen && start_.back().ringSeen;
        }
        return told;
    }
    // Whether the paper around the seal spans the whole piece (240 x 110,
    // less the torn edges' teeth and the ink lines that bound it): another
    // piece over it would cut it short.
    static bool showsWhole(const SealView& v)
    {
        return v.pieceSeen && std::max(v.piece.width(), v.piece.height()) > 200 &&
               std::min(v.piece.width(), v.piece.height()) > 85;
    }
    // Takes the piece with a press on its seal, where it shows, and carries
    // it to (x, y); true when it then shows more than `away` pixels from
    // where it lay.
    bool takeAgain(int seal, int x, int y, int away)
    {
        const SealView before = seen(read(), seal);
        const auto moved = [&](const SealView& v) {
            return v.pieceSeen && std::abs(v.piece.cx() - before.piece.cx()) + std::abs(v.piece.cy() - before.piece.cy()) >
                                      away;
        };
        return moved(carry(seal, x, y, moved));
    }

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
        // A click closes a note only once it is in sight.
        ASSERT_GT(parchmentPixels(waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; }, 60)), 20000)
            << "no journal tutorial";
        ASSERT_TRUE(click(50, 726));
        ASSERT_TRUE(pointer(980, 60));
        EXPECT_LT(parchmentPixels(waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "the journal's tutorial did not close";
        ASSERT_TRUE(click(680, 355));
        ASSERT_TRUE(pointer(980, 60));
        expectLogged("five_dollar_bill onEnter");
        ASSERT_GT(feltPixels(waitFor([](const Picture& p) { return feltPixels(p) > 150000; })), 150000)
            << "no felt table of the bill puzzle";
    }
    // The bill puzzle's felt table as it shows: over 150000 pixels while the
    // puzzle is open.
    static int feltPixels(const Picture& p)
    {
        const auto felt = [](const Rgb& c) { return c.b >= c.r + 10 && c.r >= c.g + 10 && c.b <= 100 && c.g <= 45; };
        return countMatching(p, 0, 60, 1024, 540, felt);
    }

    // Before the glue a click on the bill brings the keeper's remark asking
    // for it, with its Close button under its frame.  Left alone, the remark
    // goes when its time runs out; brought again and closed by the button, it
    // goes without being brought once more: a press there that queued the
    // remark again behind itself would keep it up a whole time more.  The
    // game's log says when the remark stands whole, whether a press came
    // while it was in front, and whether its Close took the click or its
    // time ran out first (a starved machine's frames may pass its five
    // seconds between the press and the game's reading of it): a press the
    // remark's end beat is made again on a remark brought anew.  Voices are
    // off, so the remark stands its time rather than a voice's two seconds.
    void closeTheRemarkAskingForGlue()
    {
        const std::string key = "TReactiveText: text \"puzzles/five_dollar_bill/need_glue\"";
        const std::string drawn = key + " drawn";
        const std::string whole = key + " shows whole with dialog_close";
        const std::string ranOut = key + " ran out";
        const std::string pressedOnIt = "TReactiveText: a press while text \"puzzles/five_dollar_bill/need_glue\"";
        // The remark's button took the click (Next, were a second remark
        // queued behind it).
        const std::string closed = "TReactiveText: button \"dialog_";
        log_.markEnd();
        const Picture before = read();
        const auto remark = [&](const Picture& p) { return countChanged(before, p, 440, 70, 280, 80); };
        const auto shown = [&](const Picture& p) { return remark(p) > 8000; };
        const auto gone = [&](const Picture& p) { return remark(p) < 300; };
        // A press as a hand makes it at the game's pixel (x, y); the pointer
        // stays there.
        const auto press = [&](int x, int y) {
            return pointer(x, y, {"sleep", "0.3", "mousedown", "1", "sleep", "0.2", "mouseup", "1"});
        };
        // On the bill, clear of where the remark shows.
        ASSERT_TRUE(press(512, 300));
        ASSERT_GT(remark(waitFor(shown, 60)), 8000) << "no remark asking for the glue after a click on the bill";
        ASSERT_TRUE(pointer(980, 60));
        ASSERT_TRUE(log_.waitFor(ranOut, 120)) << "the remark's time did not end it; the log ends:\n" << log_.tail();
        ASSERT_LT(remark(waitFor(gone, 60)), 300) << "the remark did not go when its time ran out";

        bool decided = false;
        for (int attempt = 0; attempt < 3 && !decided; ++attempt) {
            // Every remark brought so far has run out.
            const auto settled = [&] {
                const std::string logged = log_.text();
                const size_t last = logged.rfind(drawn);
                return last == std::string::npos || logged.find(ranOut, last) != std::string::npos;
            };
            for (int i = 0; i < 600 && !settled(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ASSERT_TRUE(settled()) << "a remark brought by a press did not run out; the log ends:\n" << log_.tail();
            log_.markEnd();
            ASSERT_TRUE(press(512, 300));
            ASSERT_TRUE(log_.waitFor(whole, 60))
                << "the remark brought again never stood whole with its Close; the log ends:\n" << log_.tail();
            const size_t from = log_.text().size();
            ASSERT_TRUE(press(680, 175));
            // Whichever the game tells first: the Close took the click, or the
            // remark ran out before the press was read.
            size_t closedAt = std::string::npos, ranOutAt = std::string::npos;
            for (int i = 0; i < 600 && closedAt == std::string::npos && ranOutAt == std::string::npos; ++i) {
                const std::string logged = log_.text();
                closedAt = logged.find(closed, from);
                ranOutAt = logged.find(ranOut, from);
                if (closedAt == std::string::npos && ranOutAt == std::string::npos)
                    std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
            ASSERT_TRUE(closedAt != std::string::npos || ranOutAt != std::string::npos)
                << "neither the Close button's click nor the remark's end after a press on it; the log ends:\n"
                << log_.tail();
            if (closedAt == std::string::npos || (ranOutAt != std::string::npos && ranOutAt < closedAt))
                continue;
            decided = true;
            const std::string logged = log_.text();
            EXPECT_NE(logged.find(pressedOnIt, from), std::string::npos)
                << "the Close took a click the log places on no remark; the log ends:\n" << log_.tail();
            EXPECT_LT(remark(waitFor(gone, 60)), 300) << "the remark did not go";
            const std::string after = log_.text();
            EXPECT_EQ(after.find(drawn, closedAt), std::string::npos)
                << "the press on the Close button brought the remark again; the log ends:\n" << log_.tail();
        }
        ASSERT_TRUE(decided) << "none of three presses on the remark's Close button closed it before its time "
                                "ran out; the log ends:\n"
                             << log_.tail();
        ASSERT_TRUE(pointer(980, 60));
    }

    // The glue from the inventory bar's second slot, let go over the gold ring;
    // its tutorial card closes on a click.
    void glueTheBill()
    {
        ASSERT_TRUE(pointer(345, 752));
        // The bar slides up under the pointer and its slots take a press once
        // it has stopped: the first slot's rim shows, the same in two reads.
        int last = -1;
        const Picture bar = waitFor([&](const Picture& p) {
            const int rim = itemRimPixels(p);
            const bool still = rim > 300 && rim == last;
            last = rim;
            return still;
        }, 20);
        ASSERT_GT(itemRimPixels(bar), 300) << "the inventory bar did not come up";
        ASSERT_TRUE(click(345, 720));
        // Let go over the gold ring (80 x 80 at (472, 270)).
        ASSERT_TRUE(pointer(512, 310));
        ASSERT_TRUE(click(512, 310));
        expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);
        expectLogged("Show TUTORIAL five_dollar", 20);
        // The glue's note is a small card: about 8800 parchment pixels show,
        // none once it has closed.
        const auto card = [](const Picture& p) { return parchmentPixels(p); };
        ASSERT_GT(card(waitFor([&](const Picture& p) { return card(p) > 4000; }, 20)), 4000)
            << "the glue's note did not show";
        ASSERT_TRUE(click(512, 150));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 500; })), 500)
            << "the tutorial did not close on a click";
        ASSERT_TRUE(pointer(980, 60));
    }
};

// The player's way: the remark closed, the glue let go, the quarters found.
// A piece still turned is carried onto its own quarter, a little off its
// middle, and lies there as let go; right clicks turn it upright where it
// lies, and it locks flush in its quarter.  Another piece, upright, let go
// on a quarter not its own, lies visibly apart from that quarter; taken from
// there and let go on the felt above the bill it stays there, and from there
// it locks on its own quarter.  The other two are turned and laid on theirs.
// Then the caption under the whole bill asks for a click, and the click
// brings the reward box.
TEST_F(BillBySight, APieceTurnedUprightWhereItLiesLocksAndOneLetGoOnAnotherQuarterMovesOn)
{
    ASSERT_TRUE(folder_.voicesOff());
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Looker"));
    ASSERT_NO_FATAL_FAILURE(openTheBill());
    ASSERT_NO_FATAL_FAILURE(closeTheRemarkAskingForGlue());
    ASSERT_NO_FATAL_FAILURE(glueTheBill());
    ASSERT_TRUE(findPiecesAndQuarters()) << "the pieces or their quarters cannot be told apart on the screen";
    saveScreenshot(display_, window_);
    const Picture shown = read();
    int billLeft = 1024, billRight = 0, billBottom = 0;
    for (const SealView& v : start_) {
        billLeft = std::min(billLeft, v.quarter.left);
        billRight = std::max(billRight, v.quarter.right);
        billBottom = std::max(billBottom, v.quarter.bottom);
    }

    // The piece to turn where it lies: one still turned (or one given a turn).
    int turned = 0;
    while (turned < kSealCount && liesUpright(seen(shown, turned)))
        ++turned;
    if (turned == kSealCount) {
        turned = 0;
        const SealView v = seen(shown, 0);
        ASSERT_TRUE(rightClick(v.piece.cx(), v.piece.cy()));
        ASSERT_FALSE(liesUpright(waitForSeal(0, [](const SealView& now) { return !liesUpright(now); })));
    }
    // Another piece goes onto the quarter across the bill from the first's
    // (quarters 0 to 3 lie left to right, top to bottom).
    const int otherQuarter = kSealCount - 1 - turned;
    int wrong = (turned + 1) % kSealCount;
    if (wrong == otherQuarter)
        wrong = (turned + 2) % kSealCount;

    // Still turned, onto its own quarter a little off the middle: it lies as
    // let go, not placed.
    {
        const auto [qx, qy] = start_[size_t(turned)].quarterMiddle();
        const int x = qx + 10, y = qy + 8;
        const SealView lying = carry(turned, x, y, [&](const SealView& v) {
            return v.pieceSeen && std::abs(v.piece.cx() - x) < 8 && std::abs(v.piece.cy() - y) < 8;
        });
        EXPECT_TRUE(lying.pieceSeen && std::abs(lying.piece.cx() - x) < 8 && std::abs(lying.piece.cy() - y) < 8)
            << "the turned piece does not lie where it was let go on its quarter";
        EXPECT_FALSE(liesUpright(lying));
        saveScreenshot(display_, window_);
        // Turned upright where it lies, it locks: it snaps flush into its
        // quarter, its seal on the ring.
        turnUpright(turned);
        const SealView locked = waitForSeal(turned, [](const SealView& v) { return onItsRing(v, 4); });
        EXPECT_TRUE(onItsRing(locked, 4)) << "the piece turned upright where it lies did not lock flush in its quarter";
        saveScreenshot(display_, window_);
    }

    // Upright, onto a quarter not its own: it lies visibly apart from that
    // quarter, not flush in it.
    {
        turnUpright(wrong);
        // Named values, not a structured binding: the lambdas below use them.
        const std::pair<int, int> otherMiddle = start_[size_t(otherQuarter)].quarterMiddle();
        const int wx = otherMiddle.first, wy = otherMiddle.second;
        const auto near = [&](const SealView& v, int x, int y, int slack) {
            const auto [mx, my] = uprightMiddle(v, wrong);
            return v.pieceSeen && std::abs(mx - x) < slack && std::abs(my - y) < slack;
        };
        const SealView apart = carry(wrong, wx, wy, [&](const SealView& v) { return near(v, wx, wy, 100); });
        const auto [ax, ay] = uprightMiddle(apart, wrong);
        EXPECT_TRUE(near(apart, wx, wy, 100) && (std::abs(ax - wx) >= 30 || std::abs(ay - wy) >= 30))
            << "the piece let go on another quarter's middle (" << wx << ", " << wy << ") lies flush in it, at ("
            << ax << ", " << ay << ")";
        saveScreenshot(display_, window_);
        // Taken from there and let go on the felt above the bill, it stays.
        const int fx = 512, fy = 128;
        const SealView felt = carry(wrong, fx, fy, [&](const SealView& v) { return near(v, fx, fy, 10); });
        const auto [lx, ly] = uprightMiddle(felt, wrong);
        EXPECT_TRUE(near(felt, fx, fy, 10))
            << "the piece let go on the felt above the bill at (" << fx << ", " << fy << ") went to (" << lx << ", "
            << ly << ")";
        layOnItsQuarter(wrong);
    }

    // The other two, turned where they lie and laid on their quarters.
    for (int seal = 0; seal < kSealCount; ++seal) {
        if (seal == turned || seal == wrong)
            continue;
        turnUpright(seal);
        layOnItsQuarter(seal);
    }

    // The whole bill asks for a click in words: text appears under it.
    const auto words = [&](const Picture& p) {
        return countMatching(p, billLeft, billBottom + 4, billRight - billLeft, 60,
                             [](const Rgb& c) { return c.r >= 200 && c.g >= 180 && c.b >= 100 && c.b <= 200; });
    };
    EXPECT_GT(words(waitFor([&](const Picture& p) { return words(p) > 150; }, 10)), 150)
        << "nothing under the whole bill asks for a click";
    saveScreenshot(display_, window_);
    const auto box = [](const Picture& p) { return rewardPlatePixels(p); };
    ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(512, 150); }, kWholeBillTaken))
        << "the whole bill took no click; the log ends:\n" << log_.tail();
    const Picture rewarded = waitFor([&](const Picture& p) { return box(p) > kRewardBoxShown; });
    EXPECT_GT(box(rewarded), kRewardBoxShown) << "no reward box after the click on the whole bill";
    saveScreenshot(display_, window_);
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
    const std::string saved = ProgramFolder::read(folder_.path() + "/data/Gloamwick/Episode01/0/save.xml");
    size_t placed = 0;
    for (size_t at = saved.find("piece_placed_right=\"1\""); at != std::string::npos;
         at = saved.find("piece_placed_right=\"1\"", at + 1))
        ++placed;
    EXPECT_EQ(placed, 4u) << "the save does not hold the four pieces placed";
}

// A player fumbling among the bill's buttons and edges: a piece let go over
// Skip lies clear of it (the button's plate shows whole) and a press on the
// piece where it shows takes it, not the button; two pieces let go on one
// spot at the table's bottom-left edge, by Leave, both show, and each is
// taken again by a press on its seal.  Then a piece let go just under
// another, and the upper one turned: the turned piece stays where it lay
// and the other still shows.
TEST_F(BillBySight, PiecesLetGoOverSkipOrOnEachOtherShowAndAreTakenAgain)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Fumbler"));
    ASSERT_NO_FATAL_FAILURE(openTheBill());
    ASSERT_NO_FATAL_FAILURE(glueTheBill());
    ASSERT_TRUE(findPiecesAndQuarters()) << "the pieces or their quarters cannot be told apart on the screen";
    const Box skip = findSkipPlate(read());
    ASSERT_GT(skip.count, 1500) << "no Skip button under the bill";
    const auto plateWhole = [&](const Picture& p) { return findSkipPlate(p).count > skip.count * 9 / 10; };
    const auto noBox = [](const Picture& p) { return rewardPlatePixels(p) <= kRewardBoxShown; };

    // Over Skip: it lies clear of the button, which shows whole (drawn over
    // a piece under it, it would cut the piece's paper, which would then
    // reach round it).
    const SealView overSkip = carry(0, skip.cx(), skip.cy(), [](const SealView& v) { return v.pieceSeen; });
    EXPECT_TRUE(overSkip.pieceSeen) << "the piece let go over Skip is hidden";
    EXPECT_FALSE(overSkip.piece.left <= skip.right && skip.left <= overSkip.piece.right &&
                 overSkip.piece.top <= skip.bottom && skip.top <= overSkip.piece.bottom)
        << "the piece let go over Skip lies under it: its paper spans (" << overSkip.piece.left << ", "
        << overSkip.piece.top << ") to (" << overSkip.piece.right << ", " << overSkip.piece.bottom << "), Skip ("
        << skip.left << ", " << skip.top << ") to (" << skip.right << ", " << skip.bottom << ")";
    const Picture afterSkip = waitFor(plateWhole, 10);
    saveScreenshot(display_, window_);
    EXPECT_TRUE(plateWhole(afterSkip)) << "the piece let go over Skip lies over or under it: " << findSkipPlate(afterSkip).count
                                       << " of its " << skip.count << " pixels show";
    EXPECT_TRUE(takeAgain(0, 512, 130, 100)) << "a press on the piece beside Skip did not take it";
    EXPECT_TRUE(noBox(read())) << "a press on the piece pressed Skip";

    // Two on one spot at the bottom-left edge: both show, each taken again.
    for (const int seal : {1, 2}) {
        const SealView laid = carry(seal, 4, 612, [](const SealView& v) { return v.pieceSeen; });
        EXPECT_TRUE(laid.pieceSeen) << "piece " << seal << " let go at the bottom-left edge is hidden";
    }
    const Picture edge = waitFor([&](const Picture& p) { return seen(p, 1).pieceSeen && seen(p, 2).pieceSeen; }, 10);
    saveScreenshot(display_, window_);
    for (const int seal : {1, 2}) {
        const SealView v = seen(edge, seal);
        EXPECT_TRUE(v.pieceSeen) << "piece " << seal << " at the bottom-left edge is hidden under the other";
        EXPECT_TRUE(showsWhole(v)) << "piece " << seal << " at the bottom-left edge is partly hidden: its paper spans "
                                   << v.piece.width() << " x " << v.piece.height();
    }
    EXPECT_TRUE(takeAgain(2, 800, 150, 150)) << "a press on the upper piece at the edge did not take it";
    EXPECT_TRUE(takeAgain(1, 250, 150, 150)) << "a press on the lower piece at the edge did not take it";
    EXPECT_TRUE(noBox(read()));

    // One let go just under another, then the upper one turned.
    const SealView upper = carry(3, 160, 420, [](const SealView& v) { return v.pieceSeen; });
    ASSERT_TRUE(upper.pieceSeen);
    const SealView lower = carry(1, upper.piece.cx(), upper.piece.bottom + 70, [](const SealView& v) { return v.pieceSeen; });
    ASSERT_TRUE(lower.pieceSeen);
    const SealView lying = seen(read(), 3);
    const int x = lying.piece.cx(), y = lying.piece.cy();
    const std::pair<int, int> corner = sealCorner(lying);
    ASSERT_TRUE(rightClick(x, y));
    const SealView turned =
        waitForSeal(3, [&](const SealView& now) { return now.pieceSeen && sealCorner(now) != corner; }, 5);
    saveScreenshot(display_, window_);
    EXPECT_TRUE(turned.pieceSeen && std::abs(turned.piece.cx() - x) < 20 && std::abs(turned.piece.cy() - y) < 20)
        << "piece 3 turned off where it lay: from (" << x << ", " << y << ") to (" << turned.piece.cx() << ", "
        << turned.piece.cy() << ")";
    const SealView beside = seen(read(), 1);
    EXPECT_TRUE(beside.pieceSeen && showsWhole(beside)) << "the piece beside the turned one is hidden";
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
}

// A piece carried over the way-out sign ("To the cellar", 240 x 56 at
// (392, 620) under the table) and let go there is dropped: it rests on the
// table above the sign, is taken again from there, and the puzzle stays
// open.  The sign leaves on a click of its own.
TEST_F(BillBySight, APieceLetGoOverTheWayOutRestsOnTheTableAndThePuzzleStays)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Dropper"));
    ASSERT_NO_FATAL_FAILURE(openTheBill());
    ASSERT_NO_FATAL_FAILURE(glueTheBill());
    ASSERT_TRUE(findPiecesAndQuarters()) << "the pieces or their quarters cannot be told apart on the screen";
    const int sx = 512, sy = 648;  // the sign's middle
    const int seal = 0;
    const SealView taken = seen(read(), seal);
    ASSERT_TRUE(pressAndCarry(taken.disc.cx(), taken.disc.cy(), sx, sy));
    ASSERT_TRUE(letGoAt(sx, sy));
    const auto restsAboveTheSign = [&](const SealView& v) {
        return v.pieceSeen && v.piece.bottom < 622 && v.piece.cy() > 380 && std::abs(v.piece.cx() - sx) < 250;
    };
    const SealView dropped = waitForSeal(seal, restsAboveTheSign);
    saveScreenshot(display_, window_);
    EXPECT_TRUE(restsAboveTheSign(dropped)) << "the piece let go over the way-out does not rest on the table above it"
                                            << (dropped.pieceSeen ? "" : ": it is gone");
    // The game draws on: the piece is taken from where it rests and carried
    // onto the felt above the bill, and the puzzle's table still shows.
    EXPECT_TRUE(takeAgain(seal, 512, 128, 100)) << "the piece let go over the way-out is not taken again";
    EXPECT_GT(feltPixels(read()), 150000) << "the drop over the way-out left the puzzle";

    // Nothing carried, a click on the sign leaves.
    ASSERT_TRUE(click(sx, sy));
    EXPECT_LT(feltPixels(waitFor([](const Picture& p) { return feltPixels(p) < 50000; })), 50000)
        << "a click on the way-out did not leave the puzzle";
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
}

}  // namespace
