// The secret message and the tomb's code lock solved by a player who only
// looks: on a desktop of the test's own, in the first start's full screen
// with the cheat keys off, each puzzle is read off the screen (the letter
// tiles and the letters worn into the parchment's gaps; the bone figures,
// the diagram's numbered poses and the numbered code recesses), its pieces
// dragged where the screen says, a letter let go a little off its gap as a
// hand lets go, and the reward box comes.  The plaque in the cellar then
// shows the message whole.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <string>
#include <utility>

#include "drag_puzzle_sight.h"
#include "program_driver.h"
#include "sample_screens.h"
#include "screen_session.h"

namespace {

using namespace program_driver;
using drag_puzzle_sight::Drag;
using drag_puzzle_sight::Reading;

// The reward boxes' bottle-green plate, in a strip along its left edge.
int rewardPlatePixels(const Picture& game)
{
    return countMatching(game, 338, 280, 12, 200, [](const Rgb& c) {
        return c.r >= 20 && c.r <= 50 && c.g >= 40 && c.g <= 85 && c.b >= 25 && c.b <= 50 && c.g >= c.r + 15;
    });
}

// The verdigris of the plaque's carved letters, on the cellar's wall.
int plaqueLetterPixels(const Picture& game)
{
    return countMatching(game, 840, 150, 160, 120, [](const Rgb& c) {
        return c.r <= 90 && c.g >= 170 && c.b >= 140 && c.b <= 210;
    });
}

class DragPuzzlesBySight : public ScreenSession, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override { openScreen(GetParam().first, GetParam().second); }

    // A drag as a hand makes it (see dragFromTo), in the game's pixels.
    bool drag(const Drag& d)
    {
        return pointer(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}) &&
               pointer((d.fromX + d.toX) / 2, (d.fromY + d.toY) / 2, {"sleep", "0.3"}) &&
               pointer(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
    }

    // Waits for a puzzle's screen to be read whole; fails with what was
    // missing.
    Reading readWhole(const std::function<Reading(const Picture&)>& reader, const char* what)
    {
        Reading reading;
        waitFor([&](const Picture& p) { return (reading = reader(p)).why.empty(); }, 30);
        saveScreenshot(display_, window_);
        EXPECT_TRUE(reading.why.empty()) << what << " cannot be solved by looking: " << reading.why;
        return reading;
    }

    // The reward box shows; its button closes it.
    void closeTheRewardBox(const char* what)
    {
        Picture box = waitFor([](const Picture& p) { return rewardPlatePixels(p) > 1800; });
        ASSERT_GT(rewardPlatePixels(box), 1800) << "no reward box for " << what;
        saveScreenshot(display_, window_);
        for (int attempt = 0; attempt < 3 && rewardPlatePixels(box) > 1800; ++attempt) {
            ASSERT_TRUE(click(512, 432));
            ASSERT_TRUE(pointer(980, 60));
            box = waitFor([](const Picture& p) { return rewardPlatePixels(p) < 100; }, 4);
        }
        EXPECT_LT(rewardPlatePixels(box), 100) << "the reward box for " << what << " did not close";
    }
};

TEST_P(DragPuzzlesBySight, TheMessageAndTheTombAreSolvedFromWhatTheScreenShows)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Sighted"));
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    const int carved = plaqueLetterPixels(read());

    // The plaque opens the message; the pointer rests off the tiles.
    ASSERT_TRUE(click(900, 195));
    ASSERT_TRUE(pointer(600, 420));
    expectLogged("secret_message onEnter");
    const Reading message = readWhole(drag_puzzle_sight::readSecretMessage, "the secret message");
    ASSERT_EQ(message.drags.size(), 14u);
    for (size_t i = 0; i < message.drags.size(); ++i) {
        Drag d = message.drags[i];
        // Let go a little off the gap's middle, as a hand does.
        d.toX += i % 2 ? 20 : -20;
        d.toY += i % 3 == 0 ? 0 : (i % 3 == 1 ? 28 : -28);
        if (i == 0) {
            // The tile hangs on the pointer, drawn, on the way.
            ASSERT_TRUE(pointer(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}));
            ASSERT_TRUE(pointer(512, 400, {"sleep", "0.5"}));
            EXPECT_GT(drag_puzzle_sight::tileWoodPixels(read(), 482, 365, 60, 70), 1200)
                << "the dragged tile is not drawn under the pointer";
            saveScreenshot(display_, window_);
            ASSERT_TRUE(pointer(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"}));
        } else {
            ASSERT_TRUE(drag(d));
        }
        const bool locked = log_.waitFor("[61] TSecretMessageView::IsFinishSlotClicked() slot 13", 5);
        if (!locked) {
            // A press lost on a busy machine leaves the tile where it lay.
            ASSERT_TRUE(drag(d));
            EXPECT_TRUE(log_.waitFor("[61] TSecretMessageView::IsFinishSlotClicked() slot 13", 5))
                << "letter " << i << " was not dropped";
        }
    }
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("the secret message"));
    expectLogged("secret_message onFinish", 20);
    expectLogged("checkpoint end save");
    expectLogged("TInventoryModel::AddItemToInventory(\"skeleton_diagram\")", 20);
    const Picture cellar =
        waitFor([&](const Picture& p) { return barrelPixels(p) > 2000 && plaqueLetterPixels(p) > 2 * carved; });
    EXPECT_GT(plaqueLetterPixels(cellar), 2 * carved) << "the plaque does not show the whole message";
    saveScreenshot(display_, window_);

    // The map's brindle region leads to the restful pines, whose tomb opens
    // the code lock.
    ASSERT_TRUE(click(120, 726));
    expectLogged("map opened", 20);
    ASSERT_TRUE(click(200, 215));
    expectLogged("map header brindle", 20);
    ASSERT_TRUE(click(510, 265));
    ASSERT_TRUE(pointer(980, 60));
    expectLogged("checkpoint end save");
    ASSERT_TRUE(click(512, 525));
    ASSERT_TRUE(pointer(980, 60));
    expectLogged("skeleton_hieroglyph onEnter");
    const Reading lock = readWhole(drag_puzzle_sight::readSkeletonLock, "the tomb's code lock");
    ASSERT_EQ(lock.drags.size(), 5u);
    for (const Drag& d : lock.drags) {
        ASSERT_TRUE(drag(d));
        if (!log_.waitFor("[66] TSkeletonHieroglyphView::IsFinishSlotClicked() finish slot 4", 5)) {
            ASSERT_TRUE(drag(d));
        }
    }
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("the tomb's code"));
    expectLogged("skeleton_hieroglyph onFinish", 20);
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// A desktop of the game's own size, and a wide one where full screen
// letterboxes the picture.
INSTANTIATE_TEST_SUITE_P(Desktops, DragPuzzlesBySight,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
