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
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "bill_sight.h"
#include "sample_screens.h"

namespace {

using namespace program_driver;

// scripts/run's settings as shipped: the cheat keys off.
constexpr const char* kShippedSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"0\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/><use_episodes_button value=\"1\"/></game_settings>";

// The reward boxes' plate, read in a strip along its left edge.
bool boxPlate(const Rgb& c)
{
    return c.r >= 20 && c.r <= 50 && c.g >= 40 && c.g <= 85 && c.b >= 25 && c.b <= 50 && c.g >= c.r + 15;
}

class BillBySight : public ::testing::Test {
protected:
    BillBySight() : folder_(kShippedSettings) {}

    void SetUp() override
    {
        int width = 1920, height = 1080;
        if (const char* size = std::getenv("CORVEL_BILL_SCREEN"))
            std::sscanf(size, "%dx%d", &width, &height);
        screen_ = std::make_unique<VirtualScreen>(width, height);
        ASSERT_NE(screen_->display(), nullptr) << "no Xvfb";
        const char* display = std::getenv("DISPLAY");
        savedDisplay_ = display ? display : "";
        setenv("DISPLAY", screen_->name().c_str(), 1);
        binaryDir_ = binaryDirWithResources();
        ASSERT_FALSE(binaryDir_.empty());
        display_ = screen_->display();
        folder_.soundToWaveFile();
    }

    void TearDown() override { setenv("DISPLAY", savedDisplay_.c_str(), 1); }

    // ---- The game's 1024 x 768 picture, wherever the window shows it ------

    static Area pictureIn(int width, int height)
    {
        if (width == 1024 && height == 768)
            return {0, 0, 1024, 768};
        const bool wide = width * 768 > height * 1024;
        const int w = wide ? height * 1024 / 768 : width;
        const int h = wide ? height : width * 768 / 1024;
        return {(width - w) / 2, (height - h) / 2, w, h};
    }

    std::pair<int, int> onWindow(int x, int y) const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        const Area game = pictureIn(attributes.width, attributes.height);
        return {game.x + int((x + 0.5) * game.width / 1024), game.y + int((y + 0.5) * game.height / 768)};
    }

    static Picture logical(const Picture& window)
    {
        if ((window.width == 1024 && window.height == 768) || window.pixels.empty())
            return window;
        const Area game = pictureIn(window.width, window.height);
        Picture picture;
        picture.width = 1024;
        picture.height = 768;
        picture.pixels.resize(size_t(1024) * 768);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                picture.pixels[size_t(y) * 1024 + size_t(x)] =
                    window.at(game.x + int((x + 0.5) * game.width / 1024), game.y + int((y + 0.5) * game.height / 768));
        return picture;
    }

    Picture read() { return logical(readWindow(display_, window_)); }

    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 30)
    {
        return logical(waitForPicture(display_, window_, [&](const Picture& p) { return done(logical(p)); }, seconds));
    }

    bool click(int x, int y)
    {
        const std::pair<int, int> at = onWindow(x, y);
        return clickAt(window_, at.first, at.second);
    }

    // xdotool with the pointer first moved to the game's pixel (x, y).
    bool pointer(int x, int y, std::vector<std::string> more = {})
    {
        const std::pair<int, int> at = onWindow(x, y);
        more.insert(more.begin(), {std::to_string(at.first), std::to_string(at.second)});
        return xdotool(window_, more);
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

    void expectLogged(const std::string& text, int seconds = 60)
    {
        EXPECT_TRUE(log_.waitFor(text, seconds)) << "no \"" << text << "\"; the log ends:\n" << log_.tail();
    }

    // ---- The way to the bill -----------------------------------------------

    // A new profile's first play into the hall, in full screen: the intro
    // ended by Esc and the welcome's test box closed.
    void playIntoTheHall()
    {
        ASSERT_TRUE(run_.start(binaryDir_ + "/bin/Gloamwick", folder_, {withoutLeakCheck()}));
        window_ = waitForWindow(display_, run_);
        ASSERT_NE(window_, 0u) << "no window titled \"Gloamwick   \"";
        // The first start's dialog asks for a name; Enter makes the profile.
        const auto oak = [](const Picture& p) { return countMatching(p, 0, 0, p.width, p.height, dialogOak); };
        ASSERT_GT(oak(waitFor([&](const Picture& p) { return oak(p) > 20000; }, 90)), 20000) << "no create dialog";
        ASSERT_TRUE(pointer(10, 10, {"type", "--delay", "700", "Looker"}));
        ASSERT_TRUE(pointer(10, 10, {"sleep", "1", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
        EXPECT_LT(oak(waitFor([&](const Picture& p) { return oak(p) < 2000; }, 60)), 2000) << "the dialog stays";
        const auto sky = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 120, menuSky); };
        ASSERT_GT(sky(waitFor([&](const Picture& p) { return sky(p) > 20000; }, 90)), 20000) << "no menu";
        for (int attempt = 0; attempt < 3 && sky(read()) > 20000; ++attempt) {
            ASSERT_TRUE(click(860, 214));
            waitFor([&](const Picture& p) { return sky(p) <= 20000; }, 15);
        }
        expectLogged("episode1_intro onEnter", 90);
        ASSERT_TRUE(pointer(980, 60, {"key", "Escape"}));
        expectLogged("episode1_intro onFinish");
        Picture answered = waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 60);
        for (int attempt = 0; attempt < 5 && countTestBoxCard(answered) > 500; ++attempt) {
            ASSERT_TRUE(click(265, 678));
            ASSERT_TRUE(pointer(980, 60));
            answered = waitFor([](const Picture& p) { return countTestBoxCard(p) <= 100; }, 3);
        }
        ASSERT_LT(countTestBoxCard(answered), 100) << "the test box did not close";
    }

    // The key from the grass, the door down into the cellar, the glue pot,
    // and the torn bill on the cellar's table opens the puzzle.
    void openTheBill()
    {
        const Picture hall = waitFor([](const Picture& p) { return brassPixels(p) > 300; });
        const std::pair<int, int> key = keyPoint(hall);
        ASSERT_GE(key.first, 0) << "no key on the grass";
        ASSERT_TRUE(click(key.first, key.second));
        ASSERT_TRUE(pointer(980, 60));
        expectLogged("CallLuaEventOnLMouseUp(key, ", 20);
        log_.markEnd();
        ASSERT_TRUE(click(80, 560));
        ASSERT_TRUE(pointer(980, 60));
        expectLogged("checkpoint end save");
        ASSERT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
            << "the door did not lead to the cellar";
        ASSERT_TRUE(click(232, 552));
        expectLogged("TInventoryModel::AddItemToInventory(\"invisi_glue\")", 20);
        // The first item brings the journal's tutorial card, which a click closes.
        if (log_.waitFor("Show TUTORIAL journal", 10)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            ASSERT_TRUE(click(980, 60));
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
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

    std::unique_ptr<VirtualScreen> screen_;
    std::string savedDisplay_;
    std::string binaryDir_;
    ProgramFolder folder_;
    ProgramRun run_;
    Display* display_ = nullptr;
    Window window_ = 0;
    LogWatch log_{folder_.path() + "/program.log"};
};

// The seals and rings found, one piece after another: the first is let go
// on another piece's quarter and taken from there again; each is turned
// until it lies as its quarter wants and carried there, where it locks (its
// ring is covered).  Then the caption under the whole bill asks for a click,
// and the click brings the reward box.
TEST_F(BillBySight, ThePiecesAreFoundTurnedAndLaidOnTheirQuartersByWhatTheScreenShows)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall());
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
