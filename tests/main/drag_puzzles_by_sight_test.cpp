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
#include <vector>

#include "drag_puzzle_sight.h"
#include "program_driver.h"
#include "sample_screens.h"
#include "screen_session.h"
#include "screen_sight.h"

namespace {

using namespace program_driver;
using drag_puzzle_sight::Drag;
using drag_puzzle_sight::Reading;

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
    // Each tile is let go a little off its gap's middle, as a hand lets go;
    // the first hangs on the pointer, drawn, on the way.
    std::vector<Drag> drags = message.drags;
    for (size_t i = 0; i < drags.size(); ++i) {
        drags[i].toX += i % 2 ? 20 : -20;
        drags[i].toY += i % 3 == 0 ? 0 : (i % 3 == 1 ? 28 : -28);
    }
    Hands carrying = hands();
    bool first = true;
    carrying.drag = [&](const Drag& d) {
        if (!first)
            return drag(d);
        first = false;
        if (!pointer(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}) ||
            !pointer(512, 400, {"sleep", "0.5"}))
            return false;
        const auto carried = [](const Picture& p) { return drag_puzzle_sight::tileWoodPixels(p, 482, 365, 60, 70); };
        EXPECT_GT(carried(waitFor([&](const Picture& p) { return carried(p) > 1200; }, 10)), 1200)
            << "the dragged tile is not drawn under the pointer";
        saveScreenshot(display_, window_);
        return pointer(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
    };
    ASSERT_NO_FATAL_FAILURE(dragEachIntoItsLock(carrying, log_, DragPuzzle::SecretMessage, drags, "letter"));
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox(hands(), "for the secret message", "secret_message onFinish"));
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
    ASSERT_NO_FATAL_FAILURE(dragEachIntoItsLock(hands(), log_, DragPuzzle::SkeletonLock, lock.drags, "figure"));
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox(hands(), "for the tomb's code", "skeleton_hieroglyph onFinish"));
    expectLogged("skeleton_hieroglyph onFinish", 20);
    EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// A desktop of the game's own size, and a wide one where full screen
// letterboxes the picture.
INSTANTIATE_TEST_SUITE_P(Desktops, DragPuzzlesBySight,
                         ::testing::Values(std::make_pair(1024, 768), std::make_pair(1920, 1080)),
                         [](const auto& desktop) {
                             return std::to_string(desktop.param.first) + "x" + std::to_string(desktop.param.second);
                         });

}  // namespace
