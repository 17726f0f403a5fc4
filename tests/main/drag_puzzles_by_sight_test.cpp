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

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "drag_puzzle_sight.h"
#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"

namespace {

using namespace program_driver;
using drag_puzzle_sight::Drag;
using drag_puzzle_sight::Reading;

// scripts/run's settings as shipped: the cheat keys off.
constexpr const char* kShippedSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"0\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/><use_episodes_button value=\"1\"/></game_settings>";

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

class DragPuzzlesBySight : public ::testing::TestWithParam<std::pair<int, int>> {
protected:
    DragPuzzlesBySight() : folder_(kShippedSettings) {}

    void SetUp() override
    {
        binaryDir_ = binaryDirWithResources();
        ASSERT_FALSE(binaryDir_.empty());
        screen_ = std::make_unique<VirtualScreen>(GetParam().first, GetParam().second);
        ASSERT_NE(screen_->display(), nullptr) << "no Xvfb";
        const char* display = std::getenv("DISPLAY");
        savedDisplay_ = display ? display : "";
        // The program and xdotool go to this screen.
        setenv("DISPLAY", screen_->name().c_str(), 1);
        display_ = screen_->display();
        folder_.soundToWaveFile();
    }

    void TearDown() override { setenv("DISPLAY", savedDisplay_.c_str(), 1); }

    Picture read() { return drag_puzzle_sight::gamePicture(readWindow(display_, window_)); }
    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 30)
    {
        return drag_puzzle_sight::gamePicture(waitForPicture(
            display_, window_, [&](const Picture& p) { return done(drag_puzzle_sight::gamePicture(p)); }, seconds));
    }

    // xdotool with the pointer first on the game's pixel (x, y).
    bool at(int x, int y, std::vector<std::string> then = {})
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        int wx = 0, wy = 0;
        drag_puzzle_sight::toWindow(attributes.width, attributes.height, x, y, wx, wy);
        then.insert(then.begin(), {std::to_string(wx), std::to_string(wy)});
        return xdotool(window_, then);
    }
    bool click(int x, int y) { return at(x, y, {"mousedown", "1", "sleep", "0.5", "mouseup", "1", "sleep", "0.5"}); }
    // A drag as a hand makes it (see dragFromTo), in the game's pixels.
    bool drag(const Drag& d)
    {
        return at(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}) &&
               at((d.fromX + d.toX) / 2, (d.fromY + d.toY) / 2, {"sleep", "0.3"}) &&
               at(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
    }

    void expectLogged(const std::string& text, int seconds = 60)
    {
        EXPECT_TRUE(log_.waitFor(text, seconds)) << "no \"" << text << "\"; the log ends:\n" << log_.tail();
    }

    // The first start up to the hall: the profile, play, the intro ended
    // by Esc and the test box closed; then the key taken and the door down
    // to the cellar.
    void playDownToTheCellar()
    {
        ASSERT_TRUE(run_.start(binaryDir_ + "/bin/Gloamwick", folder_, {withoutLeakCheck()}));
        window_ = waitForWindow(display_, run_);
        ASSERT_NE(window_, 0u);
        // The first start's create dialog over the menu: the name typed, Enter.
        const auto dialog = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 768, dialogOak); };
        ASSERT_GT(dialog(waitFor([&](const Picture& p) { return dialog(p) > 10000; }, 90)), 10000) << "no dialog";
        ASSERT_TRUE(xdotool(window_, {"10", "10", "type", "--delay", "300", "Sighted"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ASSERT_TRUE(xdotool(window_, {"10", "10", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
        const auto sky = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 120, menuSky); };
        ASSERT_GT(sky(waitFor([&](const Picture& p) { return dialog(p) < 2000 && sky(p) > 20000; }, 60)), 20000)
            << "no menu after the name";
        // Play; a click in a frame spent loading is tried again.
        bool playing = false;
        for (int attempt = 0; attempt < 3 && !playing; ++attempt) {
            ASSERT_TRUE(click(860, 214));
            playing = log_.waitFor("episode1_intro onEnter", 30);
        }
        ASSERT_TRUE(playing) << log_.tail();
        ASSERT_TRUE(at(980, 60, {"key", "Escape"}));
        expectLogged("episode1_intro onFinish");
        Picture hall = waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 60);
        for (int attempt = 0; attempt < 5 && countTestBoxCard(hall) > 500; ++attempt) {
            ASSERT_TRUE(click(265, 678));
            hall = waitFor([](const Picture& p) { return countTestBoxCard(p) <= 100; }, 3);
        }
        ASSERT_LT(countTestBoxCard(hall), 100) << "the test box did not close";
        hall = waitFor([](const Picture& p) { return brassPixels(p) > 300; });
        const std::pair<int, int> key = keyPoint(hall);
        ASSERT_GE(key.first, 0) << "no key on the grass";
        ASSERT_TRUE(click(key.first, key.second));
        expectLogged("CallLuaEventOnLMouseUp(key, ", 20);
        log_.markEnd();
        ASSERT_TRUE(click(80, 560));
        ASSERT_TRUE(at(980, 60));
        expectLogged("checkpoint end save");
        ASSERT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
            << "no cellar";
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
            ASSERT_TRUE(at(980, 60));
            box = waitFor([](const Picture& p) { return rewardPlatePixels(p) < 100; }, 4);
        }
        EXPECT_LT(rewardPlatePixels(box), 100) << "the reward box for " << what << " did not close";
    }

    std::string binaryDir_;
    std::unique_ptr<VirtualScreen> screen_;
    std::string savedDisplay_;
    Display* display_ = nullptr;
    ProgramFolder folder_;
    ProgramRun run_;
    Window window_ = 0;
    LogWatch log_{folder_.path() + "/program.log"};
};

TEST_P(DragPuzzlesBySight, TheMessageAndTheTombAreSolvedFromWhatTheScreenShows)
{
    ASSERT_NO_FATAL_FAILURE(playDownToTheCellar());
    const int carved = plaqueLetterPixels(read());

    // The plaque opens the message; the pointer rests off the tiles.
    ASSERT_TRUE(click(900, 195));
    ASSERT_TRUE(at(600, 420));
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
            ASSERT_TRUE(at(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}));
            ASSERT_TRUE(at(512, 400, {"sleep", "0.5"}));
            EXPECT_GT(drag_puzzle_sight::tileWoodPixels(read(), 482, 365, 60, 70), 1200)
                << "the dragged tile is not drawn under the pointer";
            saveScreenshot(display_, window_);
            ASSERT_TRUE(at(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"}));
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
    ASSERT_TRUE(at(980, 60));
    expectLogged("checkpoint end save");
    ASSERT_TRUE(click(512, 525));
    ASSERT_TRUE(at(980, 60));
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
