// The sample episode's puzzles played in the real game program as a player
// plays them: opened from their levels, solved by clicks and drags, left
// through their reward boxes, kept in the save and restored by the next
// start, and the episode's end once the four riddles are solved; and the
// whole way once more in full screen on a wide desktop, cheat keys off.  The
// puzzles draw their layouts at random: the secret message and the tomb's
// code lock are read off the screen (drag_puzzle_sight.h), the bill's pieces
// are found by their seals (bill_sight.h), and the dog's yard is a ring of
// eight cells, so the fixed moves below solve it whatever the draw.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bill_sight.h"
#include "busy_cores.h"
#include "drag_puzzle_sight.h"
#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"
#include "screen_sight.h"
#include "test_support/unwritable_folder.h"
#include "window_when_logged.h"

namespace {

using namespace program_driver;

// scripts/run's settings with the cheat keys on: F11 leaves the first
// start's full screen, and F1 finishes a puzzle where a test says so; no
// other puzzle below is finished by a cheat key.
constexpr const char* kSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"1\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/><use_episodes_button value=\"1\"/></game_settings>";

// The tutorial cards' parchment.
bool parchment(const Rgb& c)
{
    return c.r >= 215 && c.g >= 190 && c.b >= 135 && c.b <= 200 && c.r >= c.b + 35 && c.r >= c.g + 8;
}

// The bill's pieces and the mended bill (content/episode01/minigames/
// fivedollarbill): a pale mint; the torn bill on the cellar's table is
// piece_1's picture.
bool billMint(const Rgb& c)
{
    return near(c, Rgb{170, 215, 170}, 25);
}

// The guillotine board's level number, orange-red segments at (749, 128),
// shown only while a game is played.
bool levelDigit(const Rgb& c)
{
    return c.r >= 200 && c.g >= 70 && c.g <= 120 && c.b >= 30 && c.b <= 90;
}

// The board's green (content/episode01/minigames/guillotine): the "Green"
// mark's pictogram and the creatures that have the mark, seen through the
// board's faint glass.  The plants' stems and the felt are darker.
bool boardGreen(const Rgb& c)
{
    return c.r >= 35 && c.r <= 110 && c.g >= 150 && c.g <= 215 && c.b >= 35 && c.b <= 120 && c.g >= c.r + 70;
}

// The columns of the level counter (at (749, 128)) that show lit segments,
// as runs of neighbouring columns: one run per glyph, since a digit's top
// and bottom segments join its sides and a "1" is one stroke.
std::vector<std::pair<int, int>> counterGlyphs(const Picture& picture)
{
    std::vector<std::pair<int, int>> runs;
    if (picture.pixels.empty())
        return runs;
    for (int x = 740; x < 880; ++x) {
        if (countMatching(picture, x, 128, 1, 52, levelDigit) < 3)
            continue;
        if (!runs.empty() && x - runs.back().second <= 3)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// Whether the counter shows a one and a zero: the "1" a narrow stroke, the
// "0" a full digit.
bool counterShowsTen(const std::vector<std::pair<int, int>>& glyphs)
{
    return glyphs.size() == 2 && glyphs[0].second - glyphs[0].first <= 10 &&
           glyphs[1].second - glyphs[1].first >= 18;
}

// The level the counter shows, read segment by segment: each digit is a
// seven-segment glyph 30 x 44 at (753 + 34 i, 132); -1 when a glyph is no
// digit.
int counterValue(const Picture& picture)
{
    static const char* const kDigits[] = {"abcdef", "bc", "abdeg", "abcdg", "bcfg", "acdfg", "acdefg",
                                          "abc",    "abcdefg", "abcdfg"};
    // The middle of each segment, from the glyph's corner.
    static const std::pair<char, std::pair<int, int>> kSegments[] = {
        {'a', {15, 5}}, {'b', {25, 14}}, {'c', {25, 31}}, {'d', {15, 39}},
        {'e', {5, 31}}, {'f', {5, 14}},  {'g', {15, 22}}};
    if (picture.pixels.empty())
        return -1;
    int value = 0;
    for (int i = 0; i < 2; ++i) {
        std::string lit;
        for (const auto& [segment, at] : kSegments)
            if (countMatching(picture, 753 + 34 * i + at.first - 2, 132 + at.second - 2, 5, 5, levelDigit) >= 5)
                lit += segment;
        const auto digit = std::find(std::begin(kDigits), std::end(kDigits), lit);
        if (digit == std::end(kDigits))
            return -1;
        value = value * 10 + int(digit - std::begin(kDigits));
    }
    return value;
}

// The guillotine's blade: pale steel between the posts (730 to 872) above
// the lunette (y 330); the whole blade shows about 5,000 pixels of it, half
// of that behind the counter at levels 4 to 6, and a sliver at the screen's
// top a few hundred.
int bladeSteel(const Picture& picture)
{
    return countMatching(picture, 730, 0, 142, 330, [](const Rgb& c) { return near(c, Rgb{202, 212, 228}, 22); });
}

// Pixels that differ by more than a glass streak's tint between the
// rectangle at (x0, y0) of one picture and that at (x1, y1) of another.
int differing(const Picture& a, int x0, int y0, const Picture& b, int x1, int y1, int width, int height)
{
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb p = rgbOf(a.at(x0 + x, y0 + y));
            const Rgb q = rgbOf(b.at(x1 + x, y1 + y));
            n += std::abs(p.r - q.r) > 60 || std::abs(p.g - q.g) > 60 || std::abs(p.b - q.b) > 60;
        }
    return n;
}

// Whether the save file's section holds `text` `count` times.
::testing::AssertionResult sectionHolds(const std::string& save, const std::string& section, const std::string& text,
                                        int count)
{
    const size_t open = save.find("<" + section + ">");
    const size_t close = save.find("</" + section + ">");
    if (open == std::string::npos || close == std::string::npos || close < open)
        return ::testing::AssertionFailure() << "no section \"" << section << "\"";
    const std::string body = save.substr(open, close - open);
    int found = 0;
    for (size_t at = body.find(text); at != std::string::npos; at = body.find(text, at + text.size()))
        ++found;
    if (found != count)
        return ::testing::AssertionFailure() << "\"" << section << "\" holds " << text << " " << found << " times";
    return ::testing::AssertionSuccess();
}

// The keeper's two remarks on the plague-rat panel's first opening (the
// cage gives the cotton and the jelly): the first with Next, the second
// with Close.  Each stands whole for a few frames at least, however slowly
// frames come, and the game logs when it does.
const std::string kFirstRemark = "reactive_text/pz_plague_rat/balls_no_shadow";
const std::string kSecondRemark = "reactive_text/pz_plague_rat/mint_jelly";
const std::string kNextWhole = "TReactiveText: text \"" + kFirstRemark + "\" shows whole with dialog_next";
const std::string kCloseWhole = "TReactiveText: text \"" + kSecondRemark + "\" shows whole with dialog_close";

// Where in `logged` the text `key` ended by itself (its time or its voice
// ran out) at or after `from`; npos when it did not.
size_t endedByItself(const std::string& logged, const std::string& key, size_t from = 0)
{
    const size_t ranOut = logged.find("TReactiveText: text \"" + key + "\" ran out", from);
    const size_t voice = logged.find("TReactiveText: text \"" + key + "\" ended with its voice", from);
    return std::min(ranOut, voice);
}

// The text in front when the game read the last press in `logged` (it logs
// each press made while a text shows), and where that line ends; "" and
// npos when it read none.
std::pair<std::string, size_t> frontAtLastPress(const std::string& logged)
{
    const std::string press = "TReactiveText: a press while text \"";
    const size_t at = logged.rfind(press);
    if (at == std::string::npos)
        return {"", std::string::npos};
    const size_t begin = at + press.size();
    const size_t end = logged.find('"', begin);
    if (end == std::string::npos)
        return {"", std::string::npos};
    return {logged.substr(begin, end - begin), logged.find('\n', end)};
}

// One player's run of the game on its own folders: the program started and
// its window found; the log read as it grows.
class EpisodePuzzles : public ::testing::Test {
protected:
    explicit EpisodePuzzles(const char* settings = kSettings) : folder_(settings) {}

    void SetUp() override
    {
        binaryDir_ = binaryDirWithResources();
        ASSERT_FALSE(binaryDir_.empty());
        display_ = openSharedDisplay();
        ASSERT_NE(display_, nullptr);
        // Sound goes to a wave file: without a device no sound would load.
        folder_.soundToWaveFile();
    }

    void TearDown() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    std::string dataFile(const std::string& name) const { return folder_.path() + "/data/" + name; }
    std::string save() const { return ProgramFolder::read(dataFile("Gloamwick/Episode01/0/save.xml")); }

    // The exit saved the options with full screen on, the first start's
    // choice, which the next start would apply: this test reads a window.
    void windowedFromNowOn()
    {
        const std::string options = dataFile("Gloamwick Shared/0/options.xml");
        std::string text = ProgramFolder::read(options);
        const std::string fullScreen = "<full_screen value=\"";
        const size_t at = text.find(fullScreen);
        ASSERT_NE(at, std::string::npos) << options << ": " << text;
        text[at + fullScreen.size()] = '0';
        std::ofstream(options, std::ios::binary | std::ios::trunc) << text;
    }

    // The next start on the same folders, windowed, and its play up to the
    // checkpoint where the last run's save was loaded.
    void playAgain()
    {
        ASSERT_NO_FATAL_FAILURE(windowedFromNowOn());
        log_.markEnd();
        ASSERT_NO_FATAL_FAILURE(start());
        play();
        expectLogged("checkpoint end save", 180);
    }

    void start()
    {
        ASSERT_TRUE(run_.start(binaryDir_ + "/bin/Gloamwick", folder_, {withoutLeakCheck()}));
        window_ = waitForWindow(display_, run_);
        ASSERT_NE(window_, 0u) << "no window titled \"Gloamwick   \"";
    }

    // The menu's play button (740, 190) 240 x 48, once the menu shows,
    // pressed until the log tells it took the press; then until the menu
    // goes.
    void play()
    {
        ASSERT_GT(waitForPixelsIn(0, 0, 1024, 120, menuSky, 20000, 180), 20000) << "no menu";
        ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(860, 214); }, kPlayTaken))
            << "play did not take a click; the log ends:\n" << log_.tail();
        const auto leftMenu = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 120, menuSky) <= 20000; };
        EXPECT_TRUE(leftMenu(waitFor(leftMenu, 120))) << "play did not leave the menu";
    }

    // Closes the window the window manager's way and wants the exit's last
    // stage.
    void close()
    {
        EXPECT_EQ(closeWindow(display_, window_, run_), 0) << log_.tail();
        EXPECT_TRUE(log_.waitFor("[15] stage 15", 5)) << log_.tail();
    }

    // Waits for a log line past the mark, failing the test without it.
    void expectLogged(const std::string& text, int seconds = 60)
    {
        EXPECT_TRUE(log_.waitFor(text, seconds)) << "no \"" << text << "\"; the log ends:\n" << log_.tail();
    }

    // ---- The game's picture, wherever the window shows it -----------------
    // The steps below read and point in pixels of the game's 1024 x 768
    // screen.  Windowed, those are the window's; in full screen the picture
    // lies letterboxed in the window (as onScreen finds it), and each of its
    // pixels is read back at the centre of where it is drawn.

    // Where the game's pixel (x, y) is drawn in the window.
    std::pair<int, int> onWindow(int x, int y) const
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        return windowPixel(gameArea(attributes.width, attributes.height), x, y);
    }

    Picture read() { return gamePicture(readWindow(display_, window_)); }

    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 60)
    {
        return gamePicture(
            waitForPicture(display_, window_, [&](const Picture& p) { return done(gamePicture(p)); }, seconds));
    }

    int pixels(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test)
    {
        const Picture picture = read();
        return picture.pixels.empty() ? -1 : countMatching(picture, x, y, width, height, test);
    }

    // Pixels of the rectangle that pass the test, read until there are more
    // than `least` (a screen that fades in or loads piece by piece passes a
    // few long before it shows whole) or `seconds` are up.
    int waitForPixelsIn(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test, int least,
                        int seconds = 60)
    {
        const auto count = [&](const Picture& p) { return p.pixels.empty() ? -1 : countMatching(p, x, y, width, height, test); };
        return count(waitFor([&](const Picture& p) { return count(p) > least; }, seconds));
    }

    bool click(int x, int y)
    {
        const std::pair<int, int> at = onWindow(x, y);
        return clickAt(window_, at.first, at.second);
    }

    // A tap as a player makes it in a reflex game: the press held long enough
    // for a frame of a busy machine to see it apart from the release (the
    // board judges a click when the button comes up), with no pause after it.
    bool tap(int x, int y)
    {
        const std::pair<int, int> at = onWindow(x, y);
        return xdotool(window_, {std::to_string(at.first), std::to_string(at.second), "mousedown", "1", "sleep",
                                 "0.12", "mouseup", "1"});
    }

    bool drag(int x0, int y0, int x1, int y1)
    {
        const std::pair<int, int> from = onWindow(x0, y0);
        const std::pair<int, int> to = onWindow(x1, y1);
        return dragFromTo(window_, from.first, from.second, to.first, to.second);
    }

    // xdotool with the pointer first moved to the game's pixel given by the
    // first two arguments.
    bool pointer(std::vector<std::string> arguments)
    {
        const std::pair<int, int> at = onWindow(std::stoi(arguments[0]), std::stoi(arguments[1]));
        arguments[0] = std::to_string(at.first);
        arguments[1] = std::to_string(at.second);
        return xdotool(window_, arguments);
    }

    // A new profile's first play, up to the hall with its welcome over: the
    // profile created, play, the intro ended by Esc, and the test box closed.
    void playIntoTheHall(const std::string& name)
    {
        start();
        if (HasFatalFailure())
            return;
        if (fullScreen_) {
            createProfileInFullScreen(display_, window_, name);
        } else {
            createFirstProfile(display_, window_, name);
        }
        if (HasFatalFailure())
            return;
        play();
        expectLogged("episode1_intro onEnter", 180);
        ASSERT_TRUE(pointer({"980", "60", "key", "Escape"}));
        expectLogged("episode1_intro onFinish");
        // The box holds the pointer until it is answered.
        EXPECT_GT(countTestBoxCard(waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 60)), 500)
            << "no test box in the hall";
        saveScreenshot(display_, window_);
        ASSERT_TRUE(pressUntilTaken(
            log_, [&] { return click(kTestBoxCloseX, kTestBoxCloseY) && pointer({"980", "60"}); },
            boxButtonTaken("button_close_small")))
            << "the test box's Close did not take a click; the log ends:\n" << log_.tail();
        ASSERT_LT(countTestBoxCard(waitFor([](const Picture& p) { return countTestBoxCard(p) <= 100; }, 30)), 100)
            << "the test box did not close";
    }

    // The key on the hall's grass goes into the inventory with a click.
    void takeTheKey()
    {
        const Picture hall = waitFor([](const Picture& p) { return brassPixels(p) > 300; });
        const std::pair<int, int> key = keyPoint(hall);
        ASSERT_GE(key.first, 0) << "no key on the grass";
        ASSERT_TRUE(click(key.first, key.second));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("CallLuaEventOnLMouseUp(key, ", 20);
    }

    // The hall's door, with the key taken, leads down into the cellar, whose
    // barrel then shows.
    void goDownToTheCellar()
    {
        log_.markEnd();
        ASSERT_TRUE(click(80, 560));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("checkpoint end save");
        EXPECT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
            << "the door did not lead to the cellar";
    }

    // The steps of screen_sight.h played through this test's window.
    Hands hands()
    {
        Hands h;
        h.waitFor = [this](const std::function<bool(const Picture&)>& done, int seconds) { return waitFor(done, seconds); };
        h.click = [this](int x, int y) { return click(x, y); };
        h.rest = [this](int x, int y) { return pointer({std::to_string(x), std::to_string(y)}); };
        h.drag = [this](const drag_puzzle_sight::Drag& d) { return drag(d.fromX, d.fromY, d.toX, d.toY); };
        h.screenshot = [this] { saveScreenshot(display_, window_); };
        h.logged = [this](const std::string& text) { return log_.holds(text); };
        h.pressUntilTaken = [this](const std::function<bool()>& press, const std::string& taken) {
            return program_driver::pressUntilTaken(log_, press, taken);
        };
        return h;
    }

    // A reward box (of any puzzle, or the final one over the menu) closed
    // with the answer the puzzle waits for.
    void closeTheRewardBox(const std::string& what, const std::string& answer = "")
    {
        program_driver::closeTheRewardBox(hands(), what, answer);
    }

    // The open puzzle finished by its F1 cheat, which shows its reward box
    // at once; the box's button (see closeTheRewardBox) ends it.
    void finishWithTheCheat(const std::string& puzzle)
    {
        ASSERT_TRUE(pointer({"980", "60", "keydown", "F1", "sleep", "0.5", "keyup", "F1"}));
        ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("after F1 in " + puzzle, puzzle + " onFinish"));
        expectLogged(puzzle + " onFinish", 20);
    }

    // The four puzzle sections of the save, each with its skip step.
    void expectPuzzleSections(const std::string& saved)
    {
        for (const char* section : {"five_dollar", "skeleton_hieroglyph", "secret_message", "barking_dog"})
            EXPECT_TRUE(sectionHolds(saved, section, "<skip_step value=\"", 1));
    }

    // ---- The screens beside the puzzles -------------------------------------

    // A tutorial's card, once its log line came: its parchment over most of
    // its rectangle (`card` counts it), read until it shows; the test's log
    // and picture are kept when it does not.
    void expectTutorialCard(const std::function<int(const Picture&)>& card, const char* type)
    {
        const Picture shown = waitFor([&](const Picture& p) { return card(p) > 20000; }, 60);
        if (card(shown) <= 20000)
            saveScreenshot(display_, window_);
        EXPECT_GT(card(shown), 20000) << "no tutorial card " << type << "; the log ends:\n" << log_.tail();
    }

    // The cellar's rat cage opens the plague-rat panel (its dark board below
    // the ingredients): the keeper remarks on the cotton and the jelly the
    // cellar gave, the tutorial follows and closes on a click, and the
    // panel's close button closes it at the first click.
    void lookAtTheRatPanel()
    {
        const auto board = [](const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); };
        ASSERT_TRUE(click(290, 280));
        EXPECT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; })), 20000) << "no plague-rat panel";
        // The tutorial waits for the keeper's two remarks (5 s each on the
        // game's clock, which a busy machine slows) to go.
        expectLogged("Tutorial before init from XML. Type rat_construction", 120);
        // Its card stands below the panel, clear of the ingredients it speaks of.
        const auto card = [](const Picture& p) { return countMatching(p, 322, 584, 380, 150, parchment); };
        expectTutorialCard(card, "rat_construction");
        saveScreenshot(display_, window_);
        ASSERT_TRUE(click(980, 60));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 2000; })), 2000) << "the tutorial stayed";
        ASSERT_TRUE(click(754, 226));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_LT(board(waitFor([&](const Picture& p) { return board(p) < 1000; }, 30)), 1000)
            << "the close button left the panel open";
    }

    // The HUD's journal opens on the glue's record; its exit closes it, and
    // the keeper then remarks on the street.
    void readTheJournal()
    {
        ASSERT_TRUE(click(50, 726));
        const auto open = [](const Picture& p) { return journalPagePixels(p) > kJournalOpen; };
        EXPECT_GT(journalPagePixels(waitFor(open)), kJournalOpen) << "no journal";
        saveScreenshot(display_, window_);
        ASSERT_NO_FATAL_FAILURE(closeTheJournal());
    }

    // A puzzle shows its own picture: above the HUD's strip it differs from
    // the level it was opened from over most of the screen.  Checked in full
    // screen, where the bars beside it stay black too.
    void expectOwnPicture(const Picture& level, const char* what)
    {
        if (!fullScreen_)
            return;
        const int most = 1024 * 684 / 2;
        const auto changed = [&](const Picture& p) { return countChanged(level, p, 0, 0, 1024, 684); };
        EXPECT_GT(changed(waitFor([&](const Picture& p) { return changed(p) > most; })), most)
            << what << " shows the level it was opened from";
        saveScreenshot(display_, window_);
        const Picture window = readWindow(display_, window_);
        ASSERT_FALSE(window.pixels.empty());
        const Area game = gameArea(window.width, window.height);
        const auto lit = [](const Rgb& c) { return c.r > 4 || c.g > 4 || c.b > 4; };
        EXPECT_EQ(countMatching(window, 0, 0, window.width, window.height, lit) -
                      countMatching(window, game.x, game.y, game.width, game.height, lit),
                  0)
            << "the bars beside " << what << " are not black";
    }

    // ---- The steps of the puzzles ------------------------------------------

    // The hall's board-game box opens the guillotine board on its start
    // screen; "play" (120 x 40 at (760, 500)) leads to the instructions,
    // again to the enemy's phrase, and after its countdown the game is
    // played: the level number and the guillotine show, creatures rise from
    // the holes and clicks on the holes are judged.  The exit strip at the
    // board's foot leaves at any time, back into the hall.
    void playTheGuillotineAndLeave()
    {
        const auto violet = [](const Rgb& c) { return c.b >= c.r + 25 && c.r >= c.g + 10 && c.b >= 80 && c.b <= 140; };
        const auto digits = [](const Picture& p) { return countMatching(p, 749, 128, 76, 52, levelDigit); };
        const Picture hall = read();
        ASSERT_TRUE(click(960, 280));
        ASSERT_GT(waitForPixelsIn(200, 120, 620, 440, violet, 50000), 50000) << "no guillotine start screen";
        expectOwnPicture(hall, "the guillotine");
        EXPECT_LT(digits(read()), 20) << "a level number before the game";
        ASSERT_TRUE(click(820, 520));
        ASSERT_TRUE(click(820, 520));
        // 4 seconds of the phrase, then 2.2 of "go".
        const Picture played = waitFor([&](const Picture& p) { return digits(p) > 200; });
        EXPECT_GT(digits(played), 200) << "the game did not start";
        saveScreenshot(display_, window_);
        // The holes' anchors, where risen creatures stand.
        const std::pair<int, int> holes[] = {{282, 250}, {442, 216}, {600, 253}, {291, 444}, {438, 389}, {595, 442}};
        for (const auto& hole : holes)
            ASSERT_TRUE(click(hole.first, hole.second));
        // A creature risen or sunk since the start changes thousands of
        // pixels (about 1,600 to 14,500 in a 1920 x 1080 run); the drifting
        // dust alone changes hundreds.
        const auto moved = [&](const Picture& p) { return countChanged(played, p, 180, 100, 520, 540); };
        EXPECT_GT(moved(waitFor([&](const Picture& p) { return moved(p) > 3000; })), 3000)
            << "nothing moved on the board while it was played";
        ASSERT_TRUE(click(300, 662));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_GT(waitForPixelsIn(0, 0, 1024, 360, hallStar, 0), 0) << "the exit did not lead to the hall";
        EXPECT_LT(pixels(200, 120, 620, 440, violet), 1000) << "the board still shows";
    }

    // The board game won as a player wins it: "play" (760, 500) leads to the
    // rules card and on to the mark's banner, and "reset" (760, 556) draws a
    // new mark until the banner names Green, the mark a screen read-back
    // tells apart; then every hole whose risen creature shows that green is
    // clicked until the counter reaches 10.  On the way, a round of another
    // mark is played long enough to see its banner over the board: the
    // rules card of that round showed the same banner in its slot (340 x 44
    // at (471, 155)).  The blade stays in sight at every count read, 3 and 9
    // among them.  The counter at 10 shows two glyphs, "1" and "0", in the
    // same places and sizes as the digits of the numbers before it.  The
    // blade falls, the pointer over the ring is the taking one, the ring is
    // taken and its box's close leads back to the hall.
    void winTheGuillotine()
    {
        const auto start = [](const Picture& p) {
            return countMatching(p, 200, 120, 620, 440, [](const Rgb& c) {
                return c.b >= c.r + 25 && c.r >= c.g + 10 && c.b >= 80 && c.b <= 140;
            });
        };
        const auto card = [](const Picture& p) {
            return countMatching(p, 200, 120, 620, 440, [](const Rgb& c) {
                return c.r <= 60 && c.g >= 75 && c.g <= 120 && c.b >= 85 && c.b <= 135 && c.b >= c.g;
            });
        };
        const auto bannerGreen = [](const Picture& p) { return countMatching(p, 296, 283, 440, 160, boardGreen); };
        const auto digits = [](const Picture& p) { return countMatching(p, 749, 128, 76, 52, levelDigit); };
        ASSERT_TRUE(click(960, 280));
        ASSERT_GT(start(waitFor([&](const Picture& p) { return start(p) > 50000; })), 50000)
            << "no guillotine start screen";
        saveScreenshot(display_, window_);
        bool green = false;
        bool otherMarkSeen = false;
        for (int draw = 0; draw < 60 && !(green && otherMarkSeen); ++draw) {
            if (draw > 0) {
                ASSERT_TRUE(click(820, 576));
                ASSERT_GT(start(waitFor([&](const Picture& p) { return start(p) > 50000; })), 50000)
                    << "reset did not show the start";
            }
            ASSERT_TRUE(click(820, 520));
            const Picture rules = waitFor([&](const Picture& p) { return card(p) > 50000; });
            ASSERT_GT(card(rules), 50000) << "no rules card";
            if (!otherMarkSeen)
                saveScreenshot(display_, window_);
            ASSERT_TRUE(click(820, 520));
            const Picture banner = waitFor([&](const Picture& p) { return card(p) < 1000; });
            ASSERT_LT(card(banner), 1000) << "the rules card stayed";
            green = bannerGreen(banner) > 4000;
            if (green || otherMarkSeen)
                continue;
            // The round of another mark: its banner over the board is the
            // one its rules card showed.
            const Picture played = waitFor([&](const Picture& p) { return digits(p) > 200; });
            ASSERT_GT(digits(played), 200) << "the game did not start";
            EXPECT_LT(differing(rules, 471, 155, played, 342, 60, 340, 44), 700)
                << "the rules card does not show this round's banner";
            otherMarkSeen = true;
        }
        ASSERT_TRUE(green && otherMarkSeen) << "no banner named Green after one of another mark in 60 draws";
        ASSERT_GT(digits(waitFor([&](const Picture& p) { return digits(p) > 200; })), 200) << "the game did not start";
        const std::vector<std::pair<int, int>> zero = counterGlyphs(read());
        ASSERT_EQ(zero.size(), 2u) << "the counter at 0 does not show two glyphs";
        // The holes' anchors: a risen creature stands on one, its box's rim
        // hides what is below it; the click goes to the hole above the rim.
        const std::pair<int, int> holes[] = {{282, 284}, {442, 250}, {600, 287}, {291, 478}, {438, 423}, {595, 476}};
        const auto risen = [](const Picture& p, const std::pair<int, int>& hole) {
            return countMatching(p, hole.first - 70, hole.second - 150, 140, 146, boardGreen);
        };
        // The reward on the win screen (120 x 100 at (452, 534)) gives the
        // ring's box.
        const auto ring = [](const Picture& p) {
            return countMatching(p, 452, 534, 120, 100, [](const Rgb& c) { return near(c, Rgb{200, 205, 215}, 30); });
        };
        std::vector<std::pair<int, int>> ten;
        // One tap a read, on the first hole that shows the mark's creature.
        // A hole tapped is not tapped again until its creature has gone from
        // sight, so that a tap the game has not yet taken is never repeated
        // onto the creature that rises there next.  Only the holes, the
        // counter and the reward are read: a creature stays up a quarter of a
        // second at the top levels, and a whole screen takes a busy machine
        // a good part of that to read.
        // The lost round's red plate (340 x 160 at (345, 268)): on a busy
        // machine the first escapes can end a round before its creatures are
        // read, and "Play" then starts it again, as the rules card says.
        const auto lost = [](const Picture& p) {
            return countMatching(p, 360, 290, 300, 120, [](const Rgb& c) { return near(c, Rgb{120, 20, 30}, 24); });
        };
        bool tapped[std::size(holes)] = {};
        // The counts whose blade is looked at in a screenshot, 3 and 9, must
        // be read: the tap that makes one waits until a read shows it (or
        // shows its creature gone uncounted), since two taps the game takes
        // between two reads would carry the counter past it unread.
        int awaitedCount = -1;
        size_t awaitedHole = 0;
        int reads = 0;
        int taps = 0;
        int rounds = 1;
        // The blade's steel at each count read; -1 for a count not read.
        int steelAt[10] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
        const auto deadline = Clock::now() + std::chrono::minutes(8);
        while (ten.empty() && Clock::now() < deadline) {
            const Picture board = readGameParts(
                display_, window_,
                {{212, 100, 459, 375}, {740, 128, 140, 52}, {452, 534, 120, 100}, {730, 0, 142, 330}});
            ++reads;
            if (board.pixels.empty() || ring(board) > 800)
                break;
            if (lost(board) > 10000) {
                ASSERT_TRUE(click(820, 520));
                ASSERT_TRUE(pointer({"980", "60"}));
                ASSERT_GT(digits(waitFor([&](const Picture& p) { return lost(p) < 1000 && digits(p) > 200; })), 200)
                    << "Play did not start the lost round again";
                std::fill(std::begin(tapped), std::end(tapped), false);
                awaitedCount = -1;
                ++rounds;
                continue;
            }
            if (counterShowsTen(counterGlyphs(board))) {
                ten = counterGlyphs(board);
                saveScreenshot(display_, window_);
                break;
            }
            const int count = counterValue(board);
            if (count >= 0 && count < 10) {
                const bool first = steelAt[count] < 0;
                steelAt[count] = steelAt[count] < 0 ? bladeSteel(board) : std::min(steelAt[count], bladeSteel(board));
                if (first && (count == 3 || count == 9))
                    saveScreenshot(display_, window_);
            }
            for (size_t i = 0; i < std::size(holes); ++i)
                if (tapped[i])
                    tapped[i] = risen(board, holes[i]) >= 60;
            // The counter is read after the holes, so a creature gone in this
            // read has been counted in it if it was hit.
            if (awaitedCount >= 0 && ((count >= 0 && count != awaitedCount) || !tapped[awaitedHole]))
                awaitedCount = -1;
            for (size_t i = 0; i < std::size(holes) && awaitedCount < 0; ++i) {
                if (tapped[i] || risen(board, holes[i]) < 150)
                    continue;
                ASSERT_TRUE(tap(holes[i].first, holes[i].second - 34));
                tapped[i] = true;
                ++taps;
                if (count == 2 || count == 8) {
                    awaitedCount = count;
                    awaitedHole = i;
                }
                break;
            }
        }
        if (ten.empty())
            saveScreenshot(display_, window_);
        std::printf("the board: %d taps in %d reads over %d rounds\n", taps, reads, rounds);
        ASSERT_FALSE(ten.empty()) << "the counter never showed 10 (" << taps << " taps in " << reads << " reads, "
                                  << rounds << " rounds)";
        for (int count = 0; count < 10; ++count)
            if (steelAt[count] >= 0)
                EXPECT_GT(steelAt[count], 1200) << "the blade is out of sight at " << count;
        EXPECT_GE(steelAt[3], 0) << "the counter was never read at 3";
        EXPECT_GE(steelAt[9], 0) << "the counter was never read at 9";
        // The "0" of 10 stands where the second digit of 00 stands, as wide;
        // the "1" ends where the first digit ends.
        EXPECT_NEAR(ten[1].first, zero[1].first, 2) << "the 0 of 10 is not in the second digit's place";
        EXPECT_NEAR(ten[1].second, zero[1].second, 2) << "the 0 of 10 is not as wide as the other digits";
        EXPECT_NEAR(ten[0].second, zero[0].second, 2) << "the 1 of 10 is not in the first digit's place";
        ASSERT_GT(ring(waitFor([&](const Picture& p) { return ring(p) > 800; })), 800) << "no reward after 10";
        // The taking pointer's green ring where the pointer rests on the ring.
        const auto taking = [](const Picture& p) {
            return countMatching(p, 500, 560, 40, 40, [](const Rgb& c) { return near(c, Rgb{40, 150, 90}, 30); });
        };
        ASSERT_TRUE(pointer({"520", "580"}));
        EXPECT_GT(taking(waitFor([&](const Picture& p) { return taking(p) > 40; }, 30)), 40)
            << "the pointer over the ring is not the taking one";
        saveScreenshot(display_, window_);
        ASSERT_TRUE(click(512, 560));
        ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("for the board game"));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_GT(waitForPixelsIn(0, 0, 1024, 360, hallStar, 0), 0) << "the ring's box did not lead to the hall";
    }

    // The full bottle (826, 690) opens the hint list beside it: the hints
    // the journal offers, stacked upwards from the bottom in the order the
    // list names them in the log, under the list's title.  A click on the
    // centre of the torn bill's row, as the screen shows it, picks that
    // hint: the bottle empties, the journal opens on the hint's page, and
    // its exit closes it.
    void pickTheBillHint()
    {
        const Picture before = read();
        log_.markEnd();
        const size_t from = log_.text().size();
        ASSERT_TRUE(click(848, 740));
        // Off the bar, which the pointer at the bottom edge brought up.
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("Hint Name: journal/hints/bill_glue", 30);
        std::vector<std::string> names;
        const std::string logged = log_.text().substr(from);
        const std::string tag = "Hint Name: ";
        for (size_t at = logged.find(tag); at != std::string::npos; at = logged.find(tag, at + 1))
            names.push_back(logged.substr(at + tag.size(), logged.find_first_of("\r\n", at) - at - tag.size()));
        // The labels' pale ink where the picture changed, above the HUD's
        // strip and right of the list's close button (left of its corner).
        const auto ink = [&](const Picture& p, int x, int y) {
            return p.at(x, y) != before.at(x, y) && near(rgbOf(p.at(x, y)), Rgb{244, 232, 200}, 45);
        };
        struct Row {
            int top, bottom, left, right;
        };
        const auto rowsOf = [&](const Picture& p) {
            std::vector<Row> rows;
            for (int y = 0; y < 672; ++y) {
                int left = 1024, right = -1;
                for (int x = 660; x < 1024; ++x)
                    if (ink(p, x, y)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
                if (right < 0)
                    continue;
                if (rows.empty() || y > rows.back().bottom + 2) {
                    rows.push_back(Row{y, y, left, right});
                } else {
                    Row& row = rows.back();
                    row.bottom = y;
                    row.left = std::min(row.left, left);
                    row.right = std::max(row.right, right);
                }
            }
            return rows;
        };
        const Picture list = waitFor([&](const Picture& p) { return rowsOf(p).size() == names.size() + 1; }, 30);
        saveScreenshot(display_, window_);
        const std::vector<Row> rows = rowsOf(list);
        ASSERT_EQ(rows.size(), names.size() + 1) << "not one row for each hint and the title";
        // Entries from the bottom up; the title on top.
        size_t bill = 0;
        while (bill < names.size() && names[bill] != "journal/hints/bill_glue")
            ++bill;
        ASSERT_LT(bill, names.size());
        const Row& row = rows[rows.size() - 1 - bill];
        ASSERT_TRUE(click((row.left + row.right) / 2, (row.top + row.bottom) / 2));
        expectLogged("gBottleTimer 0.000000", 30);
        const auto open = [](const Picture& p) { return journalPagePixels(p) > kJournalOpen; };
        EXPECT_GT(journalPagePixels(waitFor(open)), kJournalOpen)
            << "no journal after the hint";
        expectLogged("Showing journal", 30);
        saveScreenshot(display_, window_);
        ASSERT_NO_FATAL_FAILURE(closeTheJournal());
    }

    // The journal's exit (960, 74) closes it, pressed until the log tells it
    // took the press.
    void closeTheJournal()
    {
        ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(960, 74) && pointer({"980", "60"}); },
                                    "TJournalView: button \"exit_journal\" clicked"))
            << "the journal's exit took no press; the log ends:\n" << log_.tail();
        const Picture shut = waitFor([&](const Picture& p) { return journalPagePixels(p) < kJournalShut; }, 60);
        EXPECT_LT(journalPagePixels(shut), kJournalShut) << "the journal did not close";
    }

    // Once the log says the bottle is full again (a minute of the game's
    // time after a hint emptied it; a click before then only says it is not
    // full yet), the bottle is pressed until the log tells it took the press,
    // and the list offers a hint for each thing still to do in this episode
    // and for nothing done or of another episode: `open`, one row each on
    // the screen under the title.  Its close mark sits inside its box, with
    // the box's ground to its left, and closes it.
    void expectOnlyTheOpenTasksHinted(std::vector<std::string> open)
    {
        // Full since the last hint emptied it, which may have been told
        // while the puzzles before this were played.
        const auto fullAgain = [&] {
            const std::string logged = log_.text();
            const size_t emptied = logged.rfind("gBottleTimer 0.000000");
            return emptied != std::string::npos &&
                   logged.find("THudView: the hint bottle is full", emptied) != std::string::npos;
        };
        const auto deadline = Clock::now() + std::chrono::seconds(150);
        while (!fullAgain() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(fullAgain()) << "the bottle did not fill again; the log ends:\n" << log_.tail();
        const size_t from = log_.text().size();
        ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(848, 740) && pointer({"980", "60"}); },
                                    "THudView: the hint bottle clicked"))
            << "the bottle took no press; the log ends:\n" << log_.tail();
        ASSERT_NE(log_.text().find("THudView: the hint bottle clicked, the hint list shown", from), std::string::npos)
            << "the full bottle showed no list; the log ends:\n" << log_.tail();
        // The rows' cream ink over the list's sepia ground, below the
        // reactive texts' place.
        const auto rows = [](const Picture& p) {
            int count = 0;
            bool inRow = false;
            for (int y = 400; y < 672; ++y) {
                const bool ink = countMatching(p, 680, y, 340, 1, [](const Rgb& c) { return near(c, Rgb{244, 232, 200}, 45); }) > 0;
                count += ink && !inRow;
                inRow = ink;
            }
            return count;
        };
        const Picture list = waitFor([&](const Picture& p) { return rows(p) == int(open.size()) + 1; }, 30);
        saveScreenshot(display_, window_);
        std::vector<std::string> names;
        const std::string logged = log_.text().substr(from);
        const std::string tag = "Hint Name: ";
        for (size_t at = logged.find(tag); at != std::string::npos; at = logged.find(tag, at + 1))
            names.push_back(logged.substr(at + tag.size(), logged.find_first_of("\r\n", at) - at - tag.size()));
        std::sort(names.begin(), names.end());
        std::sort(open.begin(), open.end());
        EXPECT_EQ(names, open) << "the hint list offers what is done or not of this episode";
        EXPECT_EQ(rows(list), int(open.size()) + 1) << "not one row for each hint and the title";
        // The close mark (24 x 24 at (625, 646)): the box's ground left of it.
        EXPECT_GT(countMatching(list, 612, 640, 12, 30, [](const Rgb& c) { return near(c, Rgb{58, 38, 34}, 14); }), 200)
            << "the close mark sits outside the list's box";
        ASSERT_TRUE(click(637, 658));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_EQ(rows(waitFor([&](const Picture& p) { return rows(p) == 0; }, 30)), 0) << "the close mark left the list open";
    }

    // In the cellar: the glue pot gives the glue (its record brings up the
    // journal's tutorial, closed by a click on the journal button), and the
    // torn bill on the table then opens the bill puzzle over its violet felt.
    void takeTheGlue()
    {
        ASSERT_TRUE(click(232, 552));
        expectLogged("TInventoryModel::AddItemToInventory(\"invisi_glue\")", 20);
        expectLogged("Show TUTORIAL journal", 20);
        // A click closes a note only once it is in sight.
        ASSERT_NO_FATAL_FAILURE(expectTutorialCard([](const Picture& p) { return parchmentPixels(p); }, "journal"));
        ASSERT_TRUE(click(50, 726));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_LT(parchmentPixels(waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "the journal's tutorial did not close";
    }

    void openTheBillPuzzle()
    {
        EXPECT_GT(pixels(560, 300, 240, 110, billMint), 15000) << "no torn bill on the table";
        const Picture cellar = read();
        ASSERT_TRUE(click(680, 355));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("five_dollar_bill onEnter");
        const auto felt = [](const Rgb& c) { return c.b >= c.r + 10 && c.r >= c.g + 10 && c.b <= 100 && c.g <= 45; };
        const auto table = [&](const Picture& p) { return countMatching(p, 0, 60, 1024, 540, felt); };
        EXPECT_GT(table(waitFor([&](const Picture& p) { return table(p) > 200000; })), 200000)
            << "no felt table of the bill puzzle";
        expectOwnPicture(cellar, "the bill puzzle");
    }

    // The glue, taken from the inventory bar's second slot (the key has the
    // first), is let go over the gold ring: it is used up and the tutorial
    // "five_dollar" comes, closed by a click.  Each piece, wherever the
    // shuffle laid it and however it turned it, is then turned upright and
    // carried onto its quarter as the screen shows them.  The mended bill shows, a press
    // brings the reward box (a walk's last presses may bring it at once),
    // and its "Play" leaves through the loading screen for the cellar,
    // where the table is bare.
    // The inventory bar slides up under the pointer at the bottom edge, and
    // is read until it has come up and stopped (its first item shows, and
    // two read-backs in a row show the bar alike).
    void raiseTheBar()
    {
        ASSERT_TRUE(pointer({"345", "752"}));
        Picture last;
        const Picture bar = waitFor(
            [&](const Picture& p) {
                const bool still = itemRimPixels(p) > 100 && last.width == p.width &&
                                   countChanged(last, p, 200, 672, 620, 96) < 100;
                last = p;
                return still;
            },
            20);
        EXPECT_GT(itemRimPixels(bar), 100) << "the bar did not come up";
    }

    // The glue taken from the inventory bar's second slot (the key has the
    // first) with a click.
    void carryTheGlue()
    {
        ASSERT_NO_FATAL_FAILURE(raiseTheBar());
        ASSERT_TRUE(click(345, 720));
    }

    void mendTheBill()
    {
        const auto mended = [](const Picture& p) { return countMatching(p, 272, 200, 480, 220, billMint); };
        EXPECT_LT(mended(read()), 30000) << "the bill shows mended before the glue";
        // Let go over the gold ring (80 x 80 at (472, 270)).
        ASSERT_NO_FATAL_FAILURE(carryTheGlue());
        ASSERT_TRUE(pointer({"512", "310"}));
        ASSERT_TRUE(click(512, 310));
        expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);
        expectLogged("Show TUTORIAL five_dollar", 60);
        const auto card = [](const Picture& p) { return countMatching(p, 322, 420, 380, 150, parchment); };
        expectTutorialCard(card, "five_dollar");
        ASSERT_TRUE(click(512, 150));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 500; })), 500)
            << "the tutorial did not close on a click";
        // Each piece found by its seal, turned by right clicks until it lies
        // as the ring on its quarter wants, and carried there; a press is made
        // again only when the log says the last was not taken.
        std::vector<SealView> quarters;
        for (int seal = 0; seal < kSealCount; ++seal)
            quarters.push_back(findSeal(read(), seal));
        // Where the log stood before the pieces were touched: a press among
        // them once all lie placed may already have taken the whole bill.
        const size_t mending = log_.text().size();
        const auto isMended = [&](const Picture& p) { return mended(p) > 80000 || rewardPlatePixels(p) > kRewardBoxShown; };
        for (int seal = 0; seal < kSealCount; ++seal) {
            SealView v = findSeal(read(), seal);
            if (!v.pieceSeen || !quarters[size_t(seal)].ringSeen)
                continue;
            v.ring = quarters[size_t(seal)].ring;
            v.quarter = quarters[size_t(seal)].quarter;
            if (std::abs(v.disc.cx() - v.ring.cx()) < 6 && std::abs(v.disc.cy() - v.ring.cy()) < 6)
                continue;
            for (int turn = 0; turn < 4 && !liesUpright(v); ++turn) {
                // A right click made again only when the log says the
                // last was not taken; the turn then shows as the seal
                // moving to another corner of its piece.
                const std::string x = std::to_string(v.piece.cx()), y = std::to_string(v.piece.cy());
                ASSERT_TRUE(pressUntilTaken(
                    log_, [&] { return pointer({x, y, "sleep", "0.4", "click", "3", "sleep", "0.6"}); },
                    kBillPieceTurned))
                    << "no right click on piece " << seal << " was taken; the log ends:\n" << log_.tail();
                const SealView was = v;
                const auto moved = [&](const SealView& now) {
                    return now.pieceSeen && (std::abs(now.disc.cx() - was.disc.cx()) > 10 ||
                                             std::abs(now.disc.cy() - was.disc.cy()) > 10);
                };
                const SealView turned =
                    findSeal(waitFor([&](const Picture& p) { return moved(findSeal(p, seal)); }), seal);
                EXPECT_TRUE(moved(turned)) << "the turn of piece " << seal << " did not show";
                v.disc = turned.disc;
                v.piece = turned.piece;
            }
            const std::pair<int, int> to = v.quarterMiddle();
            ASSERT_TRUE(pressUntilTaken(
                log_, [&] { return drag(v.piece.cx(), v.piece.cy(), to.first, to.second); }, " let go at ("))
                << "no piece was taken by the drag of piece " << seal << "; the log ends:\n" << log_.tail();
            const auto onItsRing = [&](const Picture& p) {
                const SealView now = findSeal(p, seal);
                return isMended(p) || (now.pieceSeen && std::abs(now.disc.cx() - v.ring.cx()) < 6 &&
                                       std::abs(now.disc.cy() - v.ring.cy()) < 6);
            };
            EXPECT_TRUE(onItsRing(waitFor(onItsRing))) << "the piece with seal " << seal << " did not lock";
        }
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_TRUE(isMended(waitFor(isMended))) << "the bill is not mended";
        saveScreenshot(display_, window_);
        log_.markEnd();
        if (log_.text().find(kWholeBillTaken, mending) == std::string::npos) {
            ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(512, 150); }, kWholeBillTaken))
                << "the whole bill took no click; the log ends:\n" << log_.tail();
        }
        closeTheRewardBox("for the mended bill", "five_dollar_bill onFinish");
        expectLogged("five_dollar_bill onFinish", 20);
        expectLogged("checkpoint end save");
        EXPECT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
            << "the bill's reward did not lead back to the cellar";
        EXPECT_LT(pixels(560, 300, 240, 110, billMint), 500)
            << "the torn bill still lies on the table";
    }

    // Waits until the puzzle's screen is read whole, then makes each drag
    // the reading found, each piece locking where it is dropped.
    void dragAsRead(const std::function<drag_puzzle_sight::Reading(const Picture&)>& reader, DragPuzzle puzzle,
                    const char* piece)
    {
        drag_puzzle_sight::Reading reading;
        waitFor([&](const Picture& p) { return (reading = reader(p)).why.empty(); });
        saveScreenshot(display_, window_);
        ASSERT_TRUE(reading.why.empty()) << reading.why;
        ASSERT_NO_FATAL_FAILURE(dragEachIntoItsLock(hands(), log_, puzzle, reading.drags, piece));
    }

    // The cellar's plaque opens the secret message.  Each letter tile is
    // carried into the gap whose faint letter it carries, as the screen
    // shows them, and locks there.  With the fourteenth the reward box
    // comes; its close leaves for the cellar, which hands over the tomb's
    // diagram.
    void readTheSecretMessage()
    {
        const Picture cellar = read();
        ASSERT_TRUE(click(900, 195));
        ASSERT_TRUE(pointer({"600", "420"}));
        expectLogged("secret_message onEnter");
        const auto wood = [](const Rgb& c) { return near(c, Rgb{150, 98, 52}, 10); };
        EXPECT_GT(waitForPixelsIn(0, 60, 1024, 300, wood, 15000), 15000) << "no letter tiles";
        expectOwnPicture(cellar, "the secret message");
        ASSERT_NO_FATAL_FAILURE(dragAsRead(drag_puzzle_sight::readSecretMessage, DragPuzzle::SecretMessage, "letter"));
        EXPECT_LT(pixels(0, 60, 1024, 300, wood), 500) << "letters left above the slots";
        log_.markEnd();
        closeTheRewardBox("for the secret message", "secret_message onFinish");
        expectLogged("secret_message onFinish", 20);
        expectLogged("checkpoint end save");
        expectLogged("TInventoryModel::AddItemToInventory(\"skeleton_diagram\")", 20);
        EXPECT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
            << "the message's reward did not lead back to the cellar";
    }

    // The HUD's map: the brindle region's header, then its location "restful
    // pines", whose level loads with the tomb.
    void travelToTheRestfulPines()
    {
        ASSERT_TRUE(click(120, 726));
        expectLogged("map opened", 20);
        ASSERT_TRUE(click(200, 215));
        expectLogged("map header brindle", 20);
        ASSERT_TRUE(click(510, 265));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("map location ep1_restful_pines", 20);
        expectLogged("checkpoint end save");
    }

    // The tomb's lid opens the code lock.  With the diagram found the
    // figures move: each pose the diagram shows is carried from its figure
    // to the code recess numbered like its row, as the screen shows them,
    // and locks there; 1.5 seconds after the fifth the reward box comes,
    // whose close opens the tomb and takes the player up to the hall.
    void openTheTomb()
    {
        const Picture pines = read();
        ASSERT_TRUE(click(512, 525));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("skeleton_hieroglyph onEnter");
        expectOwnPicture(pines, "the code lock");
        ASSERT_NO_FATAL_FAILURE(dragAsRead(drag_puzzle_sight::readSkeletonLock, DragPuzzle::SkeletonLock, "figure"));
        log_.markEnd();
        closeTheRewardBox("for the code", "skeleton_hieroglyph onFinish");
        expectLogged("skeleton_hieroglyph onFinish", 20);
        expectLogged("checkpoint end save");
        EXPECT_GT(waitForPixelsIn(0, 0, 1024, 360, hallStar, 0), 0) << "the tomb did not lead to the hall";
    }

    // The kennel opens the barking dog's yard: two rows of four cells, the
    // figure on one, the dog on another.  The first bark's end brings the
    // tutorial "barking_dog", closed by a click.  A click moves the figure
    // only to a neighbouring cell, and the eight cells form a ring: the
    // figure walks it from where the log says it starts, one cell a move,
    // each click made again only when the log says it was not taken and the
    // next one only once the log tells the move ended, until the log tells
    // the dog was found (the yard's dog stays where it hid, so one round
    // reaches it); then the reward box comes, and its "Play" sends the
    // player on to the cellar.
    void findTheDog()
    {
        const Picture hall = read();
        ASSERT_TRUE(click(550, 435));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("barking_dog onEnter");
        expectOwnPicture(hall, "the dog's yard");
        // The first bark's end (on the game's clock) brings the tutorial.
        expectLogged("Tutorial before init from XML. Type barking_dog", 120);
        const auto card = [](const Picture& p) { return countMatching(p, 322, 70, 380, 150, parchment); };
        expectTutorialCard(card, "barking_dog");
        ASSERT_TRUE(click(800, 250));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 500; })), 500)
            << "the tutorial did not close on a click";
        // Cell (r, c) lies at (120 + 150 c, 250 + 150 r), 120 x 120; each is
        // clicked near its upper left, away from the reward box's button.
        const std::pair<int, int> ring[] = {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 3}, {1, 2}, {1, 1}, {1, 0}};
        const auto named = [](const std::pair<int, int>& cell) {
            return "(" + std::to_string(cell.first) + ", " + std::to_string(cell.second) + ")";
        };
        // The yard logs the figure's cell as it opens, before the first bark.
        const std::string starts = "TBarkingDogView: figure starts on ";
        const std::string logged = log_.text();
        const size_t start = logged.rfind(starts);
        ASSERT_NE(start, std::string::npos) << "the yard did not tell where the figure stands:\n" << log_.tail();
        const std::string startCell = logged.substr(start + starts.size(), logged.find(')', start) + 1 - start -
                                                                              starts.size());
        size_t at = 0;
        while (at < std::size(ring) && named(ring[at]) != startCell)
            ++at;
        ASSERT_LT(at, std::size(ring)) << "the figure starts on " << startCell << ", off the yard's ring";
        bool found = false;
        for (size_t moves = 0; moves < std::size(ring) && !found; ++moves) {
            const std::pair<int, int>& from = ring[at];
            at = (at + 1) % std::size(ring);
            const std::pair<int, int>& to = ring[at];
            log_.markEnd();
            const size_t before = log_.text().size();
            ASSERT_TRUE(pressUntilTaken(
                log_, [&] { return click(150 + 150 * to.second, 280 + 150 * to.first); },
                "TBarkingDogView: figure moves from " + named(from) + " to " + named(to)))
                << "the yard took no click on " << named(to) << "; the log ends:\n" << log_.tail();
            // The finding is logged as the figure arrives, before the move's end.
            ASSERT_TRUE(log_.waitFor("TBarkingDogView: move ended on " + named(to), 60))
                << "the move to " << named(to) << " did not end; the log ends:\n" << log_.tail();
            found = log_.text().find("TBarkingDogView: dog found on " + named(to), before) != std::string::npos;
        }
        ASSERT_TRUE(found) << "a round of the ring did not find the dog; the log ends:\n" << log_.tail();
        closeTheRewardBox("for the dog", "barking_dog onFinish");
        expectLogged("barking_dog onFinish", 20);
    }

    // The kennel's yard opened from the hall, up to its note, which comes
    // over the yard's top when the first bark ends.  The figure (the pale
    // lantern bearer, 230, 220, 200) stands on one of the eight cells, each
    // 120 x 120 at (120 + 150 c, 250 + 150 r); the note's red arrow points
    // down into a cell the figure can step onto: beside it in its row or
    // its column.  Once the note is closed, a click the yard cannot follow
    // gets the figure's remark.
    void readTheDogsNote()
    {
        const Picture hall = read();
        ASSERT_TRUE(click(550, 435));
        ASSERT_TRUE(pointer({"980", "60"}));
        expectLogged("barking_dog onEnter");
        const auto pale = [](const Rgb& c) { return near(c, Rgb{230, 220, 200}, 20); };
        const auto figureCell = [&](const Picture& p) {
            std::pair<int, int> best{-1, -1};
            int most = 300;
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 4; ++c) {
                    const int n = countMatching(p, 120 + 150 * c, 250 + 150 * r, 120, 120, pale);
                    if (n > most) {
                        most = n;
                        best = {r, c};
                    }
                }
            return best;
        };
        const Picture yard = waitFor([&](const Picture& p) { return figureCell(p).first >= 0; });
        const std::pair<int, int> figure = figureCell(yard);
        ASSERT_GE(figure.first, 0) << "no figure on the yard's cells";
        expectOwnPicture(hall, "the dog's yard");
        expectLogged("Tutorial before init from XML. Type barking_dog", 120);
        const auto card = [](const Picture& p) { return countMatching(p, 322, 70, 380, 150, parchment); };
        expectTutorialCard(card, "barking_dog");
        const Picture note = read();
        saveScreenshot(display_, window_);
        // The arrow's tip: its lowest red pixel below the note.
        const auto red = [](const Rgb& c) { return near(c, Rgb{200, 30, 40}, 30); };
        int tipX = -1, tipY = -1;
        for (int y = 225; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (red(rgbOf(note.at(x, y))))
                    tipX = x, tipY = y;
        ASSERT_GE(tipY, 0) << "no arrow below the note";
        const int col = (tipX - 120) / 150, row = (tipY - 250) / 150;
        ASSERT_TRUE(tipX >= 120 + 150 * col && tipX < 240 + 150 * col && tipY >= 250 + 150 * row &&
                    tipY < 370 + 150 * row)
            << "the arrow (" << tipX << ", " << tipY << ") points at no cell";
        EXPECT_EQ(std::abs(row - figure.first) + std::abs(col - figure.second), 1)
            << "the arrow points at cell (" << row << ", " << col << "), the figure stands on (" << figure.first
            << ", " << figure.second << ")";
        ASSERT_TRUE(click(800, 250));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 500; })), 500)
            << "the note did not close on a click";
        // A click on the figure's own cell moves nothing, and the figure
        // says why in the small teal remark (220 x 64 at (470, 100)).
        const auto remark = [](const Picture& p) {
            return countMatching(p, 470, 100, 220, 64, [](const Rgb& c) {
                return c.r <= 40 && c.g >= 55 && c.g <= 120 && c.b >= 65 && c.b <= 130 && c.g >= c.r + 35;
            });
        };
        EXPECT_LT(remark(read()), 2000) << "a remark before the click";
        const size_t mark = log_.text().size();
        ASSERT_TRUE(click(120 + 150 * figure.second + 20, 250 + 150 * figure.first + 20));
        // The game logs the remark standing whole; it is then read off the
        // screen, unless the log says it has ended by itself by then.
        const std::string oneStep = "puzzles/barking_dog/one_step";
        ASSERT_TRUE(log_.waitFor("TReactiveText: text \"" + oneStep + "\" shows whole", 30))
            << "a click on the figure's own cell got no answer; the log ends:\n" << log_.tail();
        const auto ended = [&] { return endedByItself(log_.text(), oneStep, mark) != std::string::npos; };
        const Picture answered = waitFor([&](const Picture& p) { return remark(p) > 6000 || ended(); }, 30);
        if (!ended())
            EXPECT_GT(remark(answered), 6000) << "the remark to a click on the figure's own cell was not drawn";
        saveScreenshot(display_, window_);
    }

    std::string binaryDir_;
    // The first start's full screen is kept: the steps point and read
    // through the letterboxed picture.
    bool fullScreen_ = false;
    ProgramFolder folder_;
    ProgramRun run_;
    Display* display_ = nullptr;
    Window window_ = 0;
    LogWatch log_{folder_.path() + "/program.log"};
};

// Pixels of the inventory bar's slot `slot` (0 the first) in the sky-blue
// rim of an inventory picture, once the bar has slid up.
int slotRimPixels(const Picture& picture, int slot)
{
    return countMatching(picture, kSlotLeft + 69 * slot, kSlotTop, 64, 64,
                         [](const Rgb& c) { return c.r <= 150 && c.g >= 160 && c.b >= 225 && c.b >= c.r + 90; });
}

// The hall's guillotine board is played and left; in the cellar the glue and
// the drags mend the bill, which then leaves the table.  The exit saves the
// four puzzle sections, the bill's pieces placed right, and the next start,
// back in the cellar, keeps the table bare.
TEST_F(EpisodePuzzles, PlaysTheGuillotineMendsTheBillAndTheNextStartKeepsItMended)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Bill"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(playTheGuillotineAndLeave());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    ASSERT_NO_FATAL_FAILURE(mendTheBill());
    close();

    const std::string saved = save();
    expectPuzzleSections(saved);
    EXPECT_TRUE(sectionHolds(saved, "five_dollar", "piece_placed_right=\"1\"", 4));
    EXPECT_NE(saved.find("<parameter name=\"five_dollar_bill_mended\" value=\"true\" />"), std::string::npos);

    ASSERT_NO_FATAL_FAILURE(playAgain());
    const Picture cellar = waitFor([](const Picture& p) { return barrelPixels(p) > 2000; });
    EXPECT_GT(barrelPixels(cellar), 2000) << "the next start is not in the cellar";
    EXPECT_LT(countMatching(cellar, 560, 300, 240, 110, billMint), 500) << "the mended bill is back on the table";
    saveScreenshot(display_, window_);
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// The cellar's plaque opens the secret message, whose letters are dragged
// into place; back in the cellar the tomb's diagram flies into the bar.  The
// exit saves the fourteen letters locked, and the next start has the
// diagram in the bar without handing it over again.
TEST_F(EpisodePuzzles, ReadsTheSecretMessageAndTheNextStartKeepsTheDiagram)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Reader"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(readTheSecretMessage());
    // The key in the first slot, the diagram beside it.
    ASSERT_TRUE(pointer({"700", "752"}));
    EXPECT_GT(slotRimPixels(waitFor([](const Picture& p) { return slotRimPixels(p, 1) > 100; }, 30), 1), 100)
        << "no diagram in the inventory bar";
    ASSERT_TRUE(pointer({"980", "60"}));
    close();

    const std::string saved = save();
    expectPuzzleSections(saved);
    EXPECT_TRUE(sectionHolds(saved, "secret_message", "letter_locked=\"1\"", 14));
    EXPECT_NE(saved.find("<parameter name=\"secret_message_read\" value=\"yes\" />"), std::string::npos);

    const size_t secondRun = log_.text().size();
    ASSERT_NO_FATAL_FAILURE(playAgain());
    EXPECT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
        << "the next start is not in the cellar";
    ASSERT_TRUE(pointer({"700", "752"}));
    EXPECT_GT(slotRimPixels(waitFor([](const Picture& p) { return slotRimPixels(p, 1) > 100; }, 30), 1), 100)
        << "the diagram is not in the bar after the next start";
    saveScreenshot(display_, window_);
    ASSERT_TRUE(pointer({"980", "60"}));
    close();
    const std::string logged = log_.text();
    EXPECT_EQ(logged.find("AddItemToInventory(\"skeleton_diagram\")", secondRun), std::string::npos)
        << "the diagram was handed over again";
    EXPECT_TRUE(cleanLog(logged));
}

// The whole episode: the guillotine played and left, the plague-rat panel
// and the journal looked at, and the four riddles solved; the cellar then
// ends the episode: its outro plays and the main menu shows the final box,
// whose close ends the game.  Nothing the episode asked for was missing and
// no log line came more than 100 times.  The profile records episode 1 done
// and 2 as its next, and the next start's menu, with no content for episode
// 2, stays live on episode 1.  The bill and the message, solved by drags
// above, are finished here by the cheat key F1, which shows a puzzle's
// reward box at once; the tomb and the dog are solved by drags and clicks.
TEST_F(EpisodePuzzles, TheFourRiddlesSolvedEndTheEpisodeAndTheFinalBoxEndsTheGame)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Finisher"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(playTheGuillotineAndLeave());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(lookAtTheRatPanel());
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    log_.markEnd();
    ASSERT_NO_FATAL_FAILURE(finishWithTheCheat("five_dollar_bill"));
    expectLogged("checkpoint end save");
    EXPECT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
        << "the bill's reward did not lead back to the cellar";
    ASSERT_NO_FATAL_FAILURE(readTheJournal());
    ASSERT_TRUE(click(900, 195));
    expectLogged("secret_message onEnter");
    ASSERT_NO_FATAL_FAILURE(finishWithTheCheat("secret_message"));
    expectLogged("TInventoryModel::AddItemToInventory(\"skeleton_diagram\")");
    ASSERT_NO_FATAL_FAILURE(travelToTheRestfulPines());
    ASSERT_NO_FATAL_FAILURE(openTheTomb());
    ASSERT_NO_FATAL_FAILURE(findTheDog());

    // The dog sends the player to the cellar, where the episode ends.
    expectLogged("episode1_outro onEnter");
    if (!log_.waitFor("episode1_outro onFinish", 30)) {
        ASSERT_TRUE(pointer({"980", "60", "key", "Escape"}));
        expectLogged("episode1_outro onFinish");
    }
    // The window goes first, however long the last save and the shutdown
    // behind it take: the X server no longer shows it when the exit's first
    // stage is logged.
    WindowWhenLogged firstStage(DisplayString(display_), window_, pid_t(run_.pid()), log_.path(), "[01] stage 1");
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("over the main menu at the episode's end"));
    EXPECT_EQ(run_.wait(std::chrono::seconds(60)), 0) << "the final box's close did not end the game";
    EXPECT_EQ(firstStage.seen(10), WindowWhenLogged::Seen::kNotViewable)
        << "the window was not gone from the screen when the exit began; the log ends:\n"
        << log_.tail();
    EXPECT_TRUE(inOrder(log_.text(), {"[01] stage 1", "[05] stage 5 SAVE options",
                                      "[15] stage 15 shutdown resource update listener"}));
    EXPECT_TRUE(cleanLog(log_.text()));
    // Every text, voice, picture and layout the episode asked for was there,
    // and no state was traced frame after frame.
    EXPECT_TRUE(noFailedLookups(log_.text()));
    EXPECT_TRUE(noFloods(log_.text()));
    EXPECT_NE(save().find("<parameter name=\"game_is_over\" value=\"yes\" />"), std::string::npos);
    const std::string profiles = ProgramFolder::read(dataFile("Gloamwick Shared/profiles_list.xml"));
    EXPECT_NE(profiles.find("name=\"Finisher\" slot_number=\"0\" last_episode=\"2\" is_episode1_done=\"1\""),
              std::string::npos)
        << profiles;

    // Episode 2 has no content: the next start's menu stays on episode 1,
    // whose Play offers the trophy room in a box; its Apply leads there and
    // the room's exit back to the menu.
    ASSERT_NO_FATAL_FAILURE(windowedFromNowOn());
    log_.markEnd();
    const size_t restart = log_.text().size();
    ASSERT_NO_FATAL_FAILURE(start());
    expectLogged("Episode 2 has no content: the menu stays on episode 1", 180);
    ASSERT_GT(waitForPixelsIn(0, 0, 1024, 120, menuSky, 20000, 180), 20000) << "no menu";
    ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(860, 214); }, kPlayTaken))
        << "play did not take a click; the log ends:\n" << log_.tail();
    const Picture offer = waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 30);
    EXPECT_GT(countTestBoxCard(offer), 500) << "no trophy-room box after Play on the finished episode";
    saveScreenshot(display_, window_);
    ASSERT_TRUE(click(kTestBoxApplyX, kTestBoxApplyY));
    const auto wall = [](const Picture& p) {
        return countMatching(p, 0, 0, 1024, 100, [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35 && c.b >= 20 && c.b <= 55; });
    };
    EXPECT_GT(wall(waitFor([&](const Picture& p) { return wall(p) > 60000; }, 60)), 60000) << "Apply did not open the trophy room";
    ASSERT_TRUE(click(920, 697));
    EXPECT_GT(waitForPixelsIn(0, 0, 1024, 120, menuSky, 20000, 60), 20000) << "the room's exit did not lead to the menu";
    close();
    EXPECT_TRUE(cleanLog(log_.text().substr(restart)));
}

// The player's way through every puzzle on a 1920 x 1080 desktop with the
// cheat keys off: the first start's full screen stays, the picture
// letterboxed at 1440 x 1080 between black bars.  Each puzzle shows its own
// picture in place of its level's and is solved by clicks and drags where
// its pieces are drawn; in the cellar a hint is picked from the list by the
// centre of its row, and the journal keeps that hint.
class FullScreenEpisode : public EpisodePuzzles {
protected:
    FullScreenEpisode() : EpisodePuzzles(ProgramFolder::kShippedSettings) { fullScreen_ = true; }

    void SetUp() override
    {
        screen_ = std::make_unique<VirtualScreen>(1920, 1080);
        ASSERT_NE(screen_->display(), nullptr) << "no Xvfb";
        // The program, xdotool and the display the steps read go to it.
        const char* display = std::getenv("DISPLAY");
        savedDisplay_ = display ? display : "";
        setenv("DISPLAY", screen_->name().c_str(), 1);
        EpisodePuzzles::SetUp();
    }

    void TearDown() override
    {
        EpisodePuzzles::TearDown();
        display_ = nullptr;
        setenv("DISPLAY", savedDisplay_.c_str(), 1);
    }

    // A new profile of that name played into the cellar, the key taken and
    // the door opened, at full speed; with `halved`, busy loops then share
    // the game's cores (half its CPU) for as long as `busy` lives.
    void playIntoTheCellar(const char* name, bool halved, std::unique_ptr<BusyCores>& busy)
    {
        ASSERT_NO_FATAL_FAILURE(playIntoTheHall(name));
        ASSERT_NO_FATAL_FAILURE(takeTheKey());
        ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
        if (halved) {
            busy = std::make_unique<BusyCores>(pid_t(run_.pid()));
            ASSERT_FALSE(busy->cores().empty()) << "the game's cores could not be shared";
        }
    }

    // The game's settings with voices off, before its start: each of the
    // keeper's lines then stands its variant's time (his remarks over
    // panels six seconds of the game's clock) rather than the two seconds
    // of a voice the episode lacks.
    void voicesOff()
    {
        ASSERT_TRUE(folder_.voicesOff()) << ProgramFolder::read(folder_.path() + "/general_settings.xml");
    }

    std::unique_ptr<VirtualScreen> screen_;
    std::string savedDisplay_;
};

TEST_F(FullScreenEpisode, EveryPuzzleDrawsAndTakesItsClicksInTheLetterboxedPicture)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Wide"));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display_, window_, &attributes));
    ASSERT_EQ(attributes.width, 1920) << "not in full screen";
    ASSERT_EQ(attributes.height, 1080) << "not in full screen";
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(playTheGuillotineAndLeave());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(pickTheBillHint());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    ASSERT_NO_FATAL_FAILURE(mendTheBill());
    ASSERT_NO_FATAL_FAILURE(readTheSecretMessage());
    // The plaque read and the bill mended: the tomb and the dog are left.
    ASSERT_NO_FATAL_FAILURE(expectOnlyTheOpenTasksHinted({"journal/hints/tomb", "journal/hints/dog"}));
    ASSERT_NO_FATAL_FAILURE(travelToTheRestfulPines());
    ASSERT_NO_FATAL_FAILURE(openTheTomb());
    ASSERT_NO_FATAL_FAILURE(findTheDog());
    expectLogged("episode1_outro onEnter");
    close();

    const std::string saved = save();
    // The hint picked, not the one drawn above it.
    EXPECT_NE(saved.find("GUI/Journal/hints/bill_glue.gui"), std::string::npos);
    EXPECT_EQ(saved.find("orrin_msg.gui"), std::string::npos);
    EXPECT_TRUE(sectionHolds(saved, "five_dollar", "piece_placed_right=\"1\"", 4));
    EXPECT_TRUE(sectionHolds(saved, "secret_message", "letter_locked=\"1\"", 14));
    const std::string logged = log_.text();
    EXPECT_TRUE(cleanLog(logged.substr(0, logged.find("episode1_outro onEnter"))));
}

// The close button of the middle boxes (content/gui/messagebox, 110 x 32 at
// (457, 416)): its brick red.  The failed save's box has it on a round plate,
// without the reward plate's left rim that the final box has.
int boxCloseButton(const Picture& p) { return colourPixels(p, 460, 418, 104, 28, Rgb{196, 72, 56}); }
bool failedSaveBox(const Picture& p) { return boxCloseButton(p) > 1000 && rewardPlatePixels(p) < kRewardBoxGone; }

// The episode's end with the save folder refusing new files from the last
// entry to the cellar on (the save is one the dog's reward would leave: the
// four riddles solved, the cellar next).  The cellar's entry save fails: its
// box shows and the outro waits for it; the outro comes once it is closed.
// The save after the outro fails too: the menu tells it before the final
// box, whose close then ends the game.
TEST_F(FullScreenEpisode, AtTheEpisodesEndEveryFailedSaveIsShownBeforeTheGameEnds)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Last"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    close();
    const std::string saveFolder = dataFile("Gloamwick/Episode01/0");
    std::string saved = save();
    const std::string flags = "<flag_system>";
    ASSERT_NE(saved.find(flags), std::string::npos) << saved;
    saved.insert(saved.find(flags) + flags.size(),
                 "<parameter name=\"five_dollar_bill_mended\" value=\"true\" />"
                 "<parameter name=\"secret_message_read\" value=\"yes\" />"
                 "<parameter name=\"tomb_opened\" value=\"yes\" />"
                 "<parameter name=\"dog_found\" value=\"yes\" />");
    std::ofstream(saveFolder + "/save.xml", std::ios::binary | std::ios::trunc) << saved;
    UnwritableFolder readOnly(saveFolder);
    if (readOnly.how().empty())
        GTEST_SKIP() << "the save folder cannot be made read-only here";
    SCOPED_TRACE("the save folder is read-only " + readOnly.how());

    log_.markEnd();
    const size_t restart = log_.text().size();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(play());
    expectLogged("TMessageBoxXmlParser: box \"save_failed\" says", 90);
    expectLogged("TCutScenesRenderer: \"episode1_outro\" waits for the message box on screen");
    EXPECT_TRUE(failedSaveBox(waitFor(failedSaveBox, 60))) << "no failed save's box in the cellar";
    saveScreenshot(display_, window_);
    EXPECT_EQ(log_.text().find("episode1_outro onEnter", restart), std::string::npos) << "the outro covered the box";
    ASSERT_TRUE(click(512, 432));
    ASSERT_TRUE(pointer({"980", "60"}));
    expectLogged("episode1_outro onEnter");
    if (!log_.waitFor("episode1_outro onFinish", 30)) {
        ASSERT_TRUE(pointer({"980", "60", "key", "Escape"}));
        expectLogged("episode1_outro onFinish");
    }

    // The save after the outro: its box over the menu, before the final one.
    const Picture told = waitFor(failedSaveBox, 90);
    ASSERT_TRUE(failedSaveBox(told)) << "the save after the outro was not told; the log ends:\n" << log_.tail();
    saveScreenshot(display_, window_);
    const std::string atTheMenu = log_.text().substr(restart);
    const std::string said = "box \"save_failed\" says";
    const size_t first = atTheMenu.find(said);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(atTheMenu.find(said, first + said.size()), std::string::npos) << "the save after the outro was not told";
    EXPECT_EQ(atTheMenu.find("final_game_message_ep1_all"), std::string::npos) << "the final box came first";
    ASSERT_TRUE(click(512, 432));
    ASSERT_TRUE(pointer({"980", "60"}));
    // The final box comes: its close, not the failed save's, ends the game.
    ASSERT_NO_FATAL_FAILURE(closeTheRewardBox("over the main menu at the episode's end"));
    EXPECT_EQ(run_.wait(std::chrono::seconds(60)), 0) << "the final box's close did not end the game";
    readOnly.writableAgain();
    EXPECT_TRUE(cleanLog(log_.text().substr(restart)));
}

// The keeper's dialog button (content/gui/reactivetext: 80 x 26 at (640,
// 162) for his remarks over panels): "Next" teal, "Close" maroon, the fill
// around its caption counted once the bubble has faded in.
int dialogButton(const Picture& p, const Rgb& colour) { return colourPixels(p, 640, 162, 80, 26, colour); }
constexpr Rgb kNextTeal{40, 130, 140};
constexpr Rgb kCloseMaroon{140, 60, 70};

// The keeper's dialog button's place on the screen, read alone: his lines
// end on their own within seconds, and a busy machine reads a small part far
// quicker than a whole picture of the wide screen.
constexpr Area kDialogButtonPart{636, 158, 88, 34};

// Reads `part` of the game's picture alone until `done` holds or `seconds`
// pass; the last read.
Picture watchPart(Display* display, Window window, const Area& part, const std::function<bool(const Picture&)>& done,
                  int seconds)
{
    const auto deadline = Clock::now() + std::chrono::seconds(seconds);
    Picture picture = readGameParts(display, window, {part});
    while (!done(picture) && Clock::now() < deadline)
        picture = readGameParts(display, window, {part});
    return picture;
}

Picture watchTheDialogButton(Display* display, Window window, const std::function<bool(const Picture&)>& done,
                             int seconds)
{
    return watchPart(display, window, kDialogButtonPart, done, seconds);
}

// Whether the keeper's `colour` button shows.
std::function<bool(const Picture&)> dialogButtonShows(const Rgb& colour)
{
    return [colour](const Picture& p) { return dialogButton(p, colour) > 500; };
}

// After a click on his dialog button (the log marked before it): which of
// his buttons the game's log says took it, "next" or "close", or "" once his
// buttons went with neither.  His line may run out before the press comes
// (the press is then on the next line's Close) or before its release (which
// then closes nothing): a click is taken by the line it was pressed on, or
// by none.  Fails when his buttons stay and the log tells no click.
std::string keepersButtonTook(LogWatch& log, Display* display, Window window)
{
    const std::string onNext = "button \"dialog_next\" clicked";
    const std::string onClose = "button \"dialog_close\" clicked";
    const auto told = [&](const Picture& p) {
        return log.holds(onNext) || log.holds(onClose) ||
               (!dialogButtonShows(kNextTeal)(p) && !dialogButtonShows(kCloseMaroon)(p));
    };
    EXPECT_TRUE(told(watchTheDialogButton(display, window, told, 60)))
        << "his buttons stay, and the log tells no click on them; the log ends:\n" << log.tail();
    return log.holds(onNext) ? "next" : log.holds(onClose) ? "close" : "";
}

// Whether `logged` tells that one of the keeper's lines went: it ran out,
// its voice ended, a later line cut it, or a click closed it.
bool aLineWent(const std::string& logged)
{
    for (const char* went : {"\" ran out", "\" ended with its voice", "\" cut by \"", "\" closed by a click",
                             "TReactiveText: button \""})
        if (logged.find(went) != std::string::npos)
            return true;
    return false;
}

// How often `line` comes in `logged` from `from` on.
int occurrences(const std::string& logged, size_t from, const std::string& line)
{
    int n = 0;
    for (size_t at = logged.find(line, from); at != std::string::npos; at = logged.find(line, at + line.size()))
        ++n;
    return n;
}

// The keeper's line of that string key first drawn, as the game logs it.
std::string drawnLine(const std::string& key)
{
    return "TReactiveText: text \"" + key + "\" drawn";
}

// The first start greets the player with the keeper's letter, the box "The
// Keeper's Seal", and his welcome beside it.  While the box is up his lines
// wait: the box stays up for half as long again as his welcome shows
// (content/episode01/cutscenes/cutscenesscript.lua: 60 s), by the game's
// own time, and the log tells none of his lines went.  After the box's Close
// his welcome is still there; clicked away, it brings his two hints, whose
// Next takes a press, and the word the box's close asked for, "Keep the
// letter safe.", comes after them rather than in their place.
TEST_F(FullScreenEpisode, TheKeepersLinesWaitUnderHisLetterAndItsWordComesAfterThem)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(createProfileInFullScreen(display_, window_, "Sealed"));
    ASSERT_NO_FATAL_FAILURE(play());
    expectLogged("episode1_intro onEnter", 180);
    ASSERT_TRUE(pointer({"980", "60", "key", "Escape"}));
    expectLogged("episode1_intro onFinish");
    // The end of the intro asks for the box, then for the welcome.
    const size_t boxUp = log_.text().find("episode1_intro onFinish");
    ASSERT_NE(boxUp, std::string::npos);
    EXPECT_GT(countTestBoxCard(waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 60)), 500)
        << "no test box in the hall";
    expectLogged("TReactiveText: text \"dialogs/welcome\" held while a message box is up");

    // The game's time, counted by its memory lines (one every 5 s of it):
    // 19 lines after the box came, the first within 5 s, are more than 90 s.
    // A line gone ends the wait at once.
    constexpr int kMemoryLines = 19;
    const auto since = Clock::now();
    const auto deadline = since + std::chrono::seconds(900);
    const auto waited = [&] {
        const std::string logged = log_.text();
        return occurrences(logged, boxUp, "[MEM_02]") >= kMemoryLines || aLineWent(logged.substr(boxUp));
    };
    while (!waited() && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    noteWait(since, 900, waited());
    EXPECT_FALSE(aLineWent(log_.text().substr(boxUp)))
        << "one of the keeper's lines went while his letter was up; the log ends:\n" << log_.tail();
    ASSERT_GE(occurrences(log_.text(), boxUp, "[MEM_02]"), kMemoryLines)
        << "the game's time did not reach 90 s; the log ends:\n" << log_.tail();
    EXPECT_GT(countTestBoxCard(read()), 500) << "the box went by itself";
    keepShot(display_, window_, "keeper-welcome-under-his-letter");

    ASSERT_TRUE(pressUntilTaken(
        log_, [&] { return click(kTestBoxCloseX, kTestBoxCloseY) && pointer({"980", "60"}); },
        boxButtonTaken("button_close_small")))
        << "the test box's Close did not take a click; the log ends:\n" << log_.tail();
    const size_t boxClosed = log_.text().find(boxButtonTaken("button_close_small"), boxUp);
    EXPECT_FALSE(aLineWent(log_.text().substr(boxUp, boxClosed - boxUp)))
        << "one of the keeper's lines went while his letter was up";
    expectLogged("TReactiveText: text \"messagebox/test/closed\" waits behind the texts a message box held");

    // His welcome stays until it is clicked away; then his first hint comes
    // with Next.
    LogWatch hint1(log_.path());
    hint1.markEnd();
    const std::string welcomeClosed = "TReactiveText: text \"dialogs/welcome\" closed by a click";
    ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(520, 110) && pointer({"980", "60"}); }, welcomeClosed))
        << "the welcome took no click after the box; the log ends:\n" << log_.tail();
    expectLogged(drawnLine("dialogs/hint1"));
    // The game tells when his first hint stands whole with its Next: on a
    // starved machine the screen may show that for a few frames only, and
    // a frame that held all of its fade-in tells it before the hint's first
    // picture.
    ASSERT_TRUE(hint1.waitFor("TReactiveText: text \"dialogs/hint1\" shows whole with dialog_next", 120))
        << "his first hint never stood whole with its Next; the log ends:\n" << log_.tail();
    log_.markEnd();
    ASSERT_TRUE(click(680, 175));
    ASSERT_TRUE(pointer({"980", "60"}));
    // His hint lasts as long as its voice: a press that hint ran ahead of is
    // the next one's, or nobody's, and the log then tells the hint ended
    // first.  A press on the Next of the hint in front is taken.
    const std::string took = keepersButtonTook(log_, display_, window_);
    if (took != "next")
        EXPECT_TRUE(log_.holds("TReactiveText: text \"dialogs/hint1\" ended with its voice"))
            << "his Next took no press while his first hint showed; the log ends:\n" << log_.tail();
    expectLogged(drawnLine("messagebox/test/closed"), 120);
    keepShot(display_, window_, "keeper-letter-word-after-his-hints");
    const std::string afterTheBox = log_.text().substr(boxClosed);
    EXPECT_TRUE(inOrder(afterTheBox, {welcomeClosed, drawnLine("dialogs/hint1"), drawnLine("dialogs/hint2"),
                                      drawnLine("messagebox/test/closed")}))
        << "his lines and the box's word out of order; the log ends:\n" << log_.tail();
    EXPECT_EQ(afterTheBox.find("cut by"), std::string::npos) << "a line of his was cut:\n" << log_.tail();
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// A click is one press and its release on the same thing, and it reaches
// only the topmost thing under the pointer.  Over the plague-rat panel: a
// press on the cellar's sky let go on the keeper's button takes no button
// and leaves his line in place; the panel's close mark closes the panel and
// nothing of his speech.  Voices are off, so each of his lines stands its
// variant's six seconds of the game's time; should a line still end by
// itself between the press and its release (the log tells), the press and
// release are made again on the line then in front.
TEST_F(FullScreenEpisode, APressElsewhereLetGoOnTheKeepersNextLeavesHisLine)
{
    ASSERT_NO_FATAL_FAILURE(voicesOff());
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Elsewhere"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    const auto board = [](const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); };
    const size_t opened = log_.text().size();
    ASSERT_TRUE(click(290, 280));
    ASSERT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; }, 60)), 20000) << "no plague-rat panel";
    expectLogged(kNextWhole, 60);

    // The line both the press and its release were read on, once one was.
    std::string decidedOn;
    for (int attempt = 0; attempt < 2 && decidedOn.empty(); ++attempt) {
        const size_t mark = log_.text().size();
        ASSERT_TRUE(pointer({"980", "60", "mousedown", "1"}));
        ASSERT_TRUE(pointer({"680", "175", "mouseup", "1"}));
        // The release read on the popup, or his speech over before it.
        const auto read = [&] {
            const std::string logged = log_.text().substr(mark);
            return logged.find("TReactiveText: a release on the popup") != std::string::npos ||
                   logged.find("TReactiveText: button \"") != std::string::npos ||
                   logged.find("closed by a click") != std::string::npos ||
                   endedByItself(log_.text(), kSecondRemark, opened) != std::string::npos;
        };
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!read() && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(read()) << "the release was not read; the log ends:\n" << log_.tail();
        const std::string logged = log_.text().substr(mark);
        EXPECT_EQ(logged.find("TReactiveText: button \""), std::string::npos)
            << "a button took the press made elsewhere; the log ends:\n" << log_.tail();
        EXPECT_EQ(logged.find("closed by a click"), std::string::npos)
            << "his line took the press made elsewhere; the log ends:\n" << log_.tail();
        const auto [pressedOn, pressRead] = frontAtLastPress(logged);
        if (!pressedOn.empty() && endedByItself(logged, pressedOn, pressRead) == std::string::npos) {
            decidedOn = pressedOn;
            EXPECT_NE(logged.find("TReactiveText: a release on the popup not pressed there closes nothing"),
                      std::string::npos)
                << "the release on his button was not refused; the log ends:\n" << log_.tail();
        }
    }
    ASSERT_FALSE(decidedOn.empty()) << "none of his lines stood from a press to its release; the log:\n"
                                    << log_.text().substr(opened);
    // His line stays: its button shows, unless the log says it ended by
    // itself by the time the picture was read.
    const Rgb colour = decidedOn == kFirstRemark ? kNextTeal : kCloseMaroon;
    const Picture after = readGameParts(display_, window_, {kDialogButtonPart});
    keepShot(display_, window_, "keeper-line-after-press-elsewhere");
    if (endedByItself(log_.text(), decidedOn, opened) == std::string::npos)
        EXPECT_TRUE(dialogButtonShows(colour)(after)) << "his line went; the log ends:\n" << log_.tail();

    // The panel's close mark: the panel goes, his speech stays.
    const size_t beforeClose = log_.text().size();
    ASSERT_TRUE(click(754, 226));
    ASSERT_TRUE(pointer({"980", "60"}));
    EXPECT_LT(board(waitFor([&](const Picture& p) { return board(p) < 1000; }, 30)), 1000)
        << "the close mark left the panel open";
    const Picture closed = readGameParts(display_, window_, {kDialogButtonPart});
    const std::string sinceClose = log_.text().substr(beforeClose);
    EXPECT_EQ(sinceClose.find("TReactiveText: button \""), std::string::npos)
        << "the close mark reached his button:\n" << sinceClose;
    EXPECT_EQ(sinceClose.find("closed by a click"), std::string::npos) << "the close mark closed his line:\n"
                                                                       << sinceClose;
    if (endedByItself(log_.text(), decidedOn, opened) == std::string::npos)
        EXPECT_TRUE(dialogButtonShows(colour)(closed)) << "the close mark skipped his line; the log ends:\n"
                                                       << log_.tail();
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// Notes queued while the keeper speaks are not lost to the clicks meant for
// him: the plague-rat panel's note after "Next" and a "Close" let go only
// once the note has come, and the journal's note (queued by the glue taken
// while he remarks on the torn bill) after his remark is clicked away at
// once.  Each note comes, stays while nothing is clicked, and goes with a
// click.
TEST_F(FullScreenEpisode, NotesQueuedWhileTheKeeperSpeaksComeAfterHisLineIsClickedAway)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Hasty"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());

    // The keeper's lines end on their own within seconds: they are watched
    // through small reads of their own parts, which a busy machine makes
    // far quicker than whole pictures of the wide screen.
    const auto watch = [&](const Area& part, const std::function<bool(const Picture&)>& done, int seconds) {
        return watchPart(display_, window_, part, done, seconds);
    };
    // A note comes up on its own, is still there a while later, and goes
    // with a click.
    const auto expectNoteUntilClicked = [&](const std::function<int(const Picture&)>& card, const char* type) {
        ASSERT_NO_FATAL_FAILURE(expectTutorialCard(card, type));
        saveScreenshot(display_, window_);
        EXPECT_GT(card(waitFor([&](const Picture& p) { return card(p) < 2000; }, 4)), 20000)
            << "the note " << type << " went without a click";
        ASSERT_TRUE(click(980, 60));
        ASSERT_TRUE(pointer({"980", "60"}));
        EXPECT_LT(card(waitFor([&](const Picture& p) { return card(p) < 2000; })), 2000)
            << "a click did not close the note " << type;
    };

    // The cage: the keeper's two remarks, "Next" clicked at once; "Close"
    // pressed at once but let go only after his voice has ended and the
    // note has come, as a hand slower than his last words does.  That
    // release was meant for his bubble: the note stays.
    const auto board = [](const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); };
    ASSERT_TRUE(click(290, 280));
    EXPECT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; })), 20000) << "no plague-rat panel";
    ASSERT_TRUE(log_.waitFor(kNextWhole, 60)) << "no Next on the keeper's remarks; the log ends:\n" << log_.tail();
    log_.markEnd();
    ASSERT_TRUE(click(680, 175));
    // The note stands below the panel (see lookAtTheRatPanel).
    const auto ratCard = [](const Picture& p) { return countMatching(p, 322, 584, 380, 150, parchment); };
    const std::string took = keepersButtonTook(log_, display_, window_);
    if (took == "next") {
        ASSERT_TRUE(log_.waitFor(kCloseWhole, 60)) << "no Close after his Next; the log ends:\n" << log_.tail();
        // Held on his Close only while the note has not come: a press with
        // the note in sight is the note's, and closes it.
        if (!log_.holds("Show TUTORIAL rat_construction")) {
            ASSERT_TRUE(pointer({"680", "175", "mousedown", "1"}));
            ASSERT_NO_FATAL_FAILURE(expectTutorialCard(ratCard, "rat_construction"));
            ASSERT_TRUE(pointer({"680", "175", "mouseup", "1"}));
        }
    }
    // With "close" his first line had run out and the press ended his
    // second; with "" both had run out and no button took it.  Either way
    // his dialogue is over and nothing is pressed on it again: the note
    // comes by itself and waits for a click.
    ASSERT_TRUE(pointer({"980", "60"}));
    ASSERT_NO_FATAL_FAILURE(expectNoteUntilClicked(ratCard, "rat_construction"));
    ASSERT_TRUE(click(754, 226));
    ASSERT_TRUE(pointer({"980", "60"}));
    EXPECT_LT(board(waitFor([&](const Picture& p) { return board(p) < 1000; }, 30)), 1000)
        << "the close button left the panel open";

    // The torn bill before the glue: the keeper says it needs glue (his
    // plain remark, closed by a click on it), and the glue taken while he
    // speaks queues the journal's note; his remark then clicked away.
    // (His frame's top rows, content/gui/reactivetext/frame.png at (430, 84).)
    const auto remark = [](const Picture& p) { return colourPixels(p, 440, 88, 280, 10, Rgb{18, 100, 110}); };
    ASSERT_TRUE(click(680, 355));
    ASSERT_GT(remark(watch({436, 84, 288, 18}, [&](const Picture& p) { return remark(p) > 500; }, 30)), 500)
        << "the keeper said nothing about the torn bill";
    // The glue taken, then the remark clicked away at once: not in the same
    // breath, as two taps quicker than a busy machine's frame reach the game
    // as one click.  A remark the log says has already run out is not
    // clicked at: a click after its end would close the note it let come.
    log_.markEnd();
    ASSERT_TRUE(tap(232, 552));
    expectLogged("TInventoryModel::AddItemToInventory(\"invisi_glue\")", 20);
    const std::string ranOut = "TReactiveText: text \"levels/torn_bill_needs_glue\" ran out";
    const std::string closed = "TReactiveText: text \"levels/torn_bill_needs_glue\" closed by a click";
    const auto note = [](const Picture& p) { return parchmentPixels(p); };
    if (log_.holds(ranOut)) {
        ASSERT_TRUE(pointer({"980", "60"}));
        ASSERT_NO_FATAL_FAILURE(expectNoteUntilClicked(note, "journal"));
    } else {
        ASSERT_TRUE(tap(580, 110));
        ASSERT_TRUE(pointer({"980", "60"}));
        // The log tells which came first: the tap closing the remark, or
        // the remark running out before the game read the tap.
        const auto deadline = Clock::now() + std::chrono::seconds(60);
        while (!log_.holds(closed) && !log_.holds(ranOut) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(log_.holds(closed) || log_.holds(ranOut))
            << "the remark neither took the tap nor ran out; the log ends:\n" << log_.tail();
        if (log_.holds(closed)) {
            // His line clicked away: the note comes after it and waits.
            ASSERT_NO_FATAL_FAILURE(expectNoteUntilClicked(note, "journal"));
            EXPECT_TRUE(inOrder(log_.text(), {closed, "Show TUTORIAL journal"}))
                << "the note came before his line was clicked away";
        } else {
            // His line ran out first: the note comes after it (the tap may
            // have reached the note, so whether it waits is not asked).
            expectLogged("Show TUTORIAL journal", 60);
            EXPECT_TRUE(inOrder(log_.text(), {ranOut, "Show TUTORIAL journal"}))
                << "the note came before his line ran out";
        }
    }
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// A carried item takes effect only over its target: the glue clicked on the
// bill puzzle's sign "To the cellar" is a miss, dropped back into the bar,
// and the sign takes no click while it is carried; over the gold ring it is
// then used up.
TEST_F(EpisodePuzzles, TheGlueClickedOnTheWayOutIsAMissAndTheWayOutTakesNoClick)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Glue"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    log_.markEnd();
    ASSERT_NO_FATAL_FAILURE(carryTheGlue());
    // The sign: 240 x 56 at (392, 620).
    ASSERT_TRUE(pointer({"512", "648"}));
    ASSERT_TRUE(click(512, 648));
    ASSERT_TRUE(pointer({"980", "60"}));
    expectLogged("TFiveDollarBillController: the glue let go off the gold ring is a miss", 30);
    EXPECT_FALSE(log_.holds("RemoveItemFromInventory(\"invisi_glue\")")) << "the glue was applied on the sign";
    EXPECT_FALSE(log_.holds("Show TUTORIAL five_dollar")) << "the glue's note came after a click on the sign";
    EXPECT_FALSE(log_.holds("five_dollar_bill onFinish")) << "the sign took the click";

    // Over the gold ring it takes effect.
    ASSERT_NO_FATAL_FAILURE(carryTheGlue());
    ASSERT_TRUE(pointer({"512", "310"}));
    ASSERT_TRUE(click(512, 310));
    expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);
    EXPECT_FALSE(log_.holds("five_dollar_bill onFinish")) << "the puzzle was left";
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// The glue dragged out of the bar (pressed on its slot, held and let go
// elsewhere) is carried as a click carries it: let go on the sign it is a
// miss, dropped back into the bar, and the sign takes no click; let go on
// the gold ring it is used up.
TEST_F(EpisodePuzzles, TheGlueDraggedOntoTheWayOutIsAMissAndOntoTheGoldRingTakesEffect)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Drag"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    log_.markEnd();
    const std::string dragged = "THudView: \"invisi_glue\" dragged out of the inventory bar";
    ASSERT_NO_FATAL_FAILURE(raiseTheBar());
    // The sign: 240 x 56 at (392, 620).
    ASSERT_TRUE(drag(345, 720, 512, 648));
    ASSERT_TRUE(pointer({"980", "60"}));
    expectLogged(dragged, 30);
    expectLogged("TFiveDollarBillController: the glue let go off the gold ring is a miss", 30);
    EXPECT_FALSE(log_.holds("RemoveItemFromInventory(\"invisi_glue\")")) << "the glue was applied on the sign";
    EXPECT_FALSE(log_.holds("five_dollar_bill onFinish")) << "the sign took the release";

    // Onto the gold ring (80 x 80 at (472, 270)) it takes effect.
    log_.markEnd();
    ASSERT_NO_FATAL_FAILURE(raiseTheBar());
    ASSERT_TRUE(drag(345, 720, 512, 310));
    expectLogged(dragged, 30);
    expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);
    EXPECT_FALSE(log_.holds("five_dollar_bill onFinish")) << "the puzzle was left";
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// The gold ring on the bill's table (80 x 80 at (472, 270)) where the glue
// goes, shown until the glue is let go on it: its gold over the violet felt.
int goldRingPixels(const Picture& picture)
{
    return countMatching(picture, 472, 270, 80, 80, [](const Rgb& c) { return near(c, Rgb{198, 159, 63}, 24); });
}

// The glue pot on the cellar's shelf (64 x 64 at (200, 520)): the sky-blue
// rim of its picture, which the cellar lacks.
int gluePotPixels(const Picture& picture)
{
    return countMatching(picture, 200, 520, 64, 64,
                         [](const Rgb& c) { return c.r <= 150 && c.g >= 160 && c.b >= 225 && c.b >= c.r + 90; });
}

// A TERM or an INT, as a desktop's log-out, a service manager, `kill` or a
// terminal sends it, closes the game as its window's close does: with the
// glue taken in the cellar after the cellar's entry saved and let go on the
// bill's gold ring, the exit runs its stages and saves, and the game ends
// with 0; the same signal again once the exit has begun cuts nothing short.
// The next start finds the glue used: no pot on the shelf, and the bill
// opens with no gold ring on its table.
class SignalledExit : public EpisodePuzzles, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledExit, ClosesTheGameAsItsWindowsCloseDoesAndKeepsThePlaySinceTheLevelsEntry)
{
    const int signal = GetParam();
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Signalled"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(goDownToTheCellar());
    EXPECT_GT(gluePotPixels(read()), 300) << "no glue pot on the cellar's shelf";
    ASSERT_NO_FATAL_FAILURE(takeTheGlue());
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    EXPECT_GT(goldRingPixels(read()), 600) << "no gold ring before the glue";
    ASSERT_NO_FATAL_FAILURE(carryTheGlue());
    ASSERT_TRUE(pointer({"512", "310"}));
    ASSERT_TRUE(click(512, 310));
    expectLogged("TInventoryModel::RemoveItemFromInventory(\"invisi_glue\")", 20);

    const size_t signalled = log_.text().size();
    log_.markEnd();
    ASSERT_EQ(kill(pid_t(run_.pid()), signal), 0);
    expectLogged("[01] stage 1", 60);
    // Once the exit has begun; a game that ended already takes it as a
    // zombie.
    ASSERT_EQ(kill(pid_t(run_.pid()), signal), 0);
    EXPECT_EQ(run_.wait(std::chrono::seconds(120)), 0) << log_.tail();
    const std::string exit = log_.text().substr(signalled);
    EXPECT_TRUE(inOrder(exit, {"Signal " + std::to_string(signal) + " (", "[01] stage 1",
                               "EXIT X BUTTON", "[04] stage 4 SAVE", "##### SAVE! #####", "[05] stage 5 SAVE options",
                               "[14] stage 14 shutdown render system dx",
                               "[15] stage 15 shutdown resource update listener"}))
        << exit;

    ASSERT_NO_FATAL_FAILURE(playAgain());
    const Picture cellar = waitFor([](const Picture& p) { return barrelPixels(p) > 2000; });
    EXPECT_GT(barrelPixels(cellar), 2000) << "the next start is not in the cellar";
    EXPECT_LT(gluePotPixels(cellar), 50) << "the glue pot is back on the shelf";
    ASSERT_NO_FATAL_FAILURE(openTheBillPuzzle());
    EXPECT_LT(goldRingPixels(read()), 100) << "the gold ring is back: the glue was not kept as used";
    saveScreenshot(display_, window_);
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledExit, ::testing::Values(SIGTERM, SIGINT),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(info.param == SIGTERM ? "Term" : "Int");
                         });

// The keeper's Next pressed at a delay after the rat cage opens, with the
// game on cores of its own or sharing them with busy loops (half its CPU).
struct NextAtDelay {
    double seconds;
    bool halved;
};

void PrintTo(const NextAtDelay& delay, std::ostream* out)
{
    *out << delay.seconds << " s, CPU " << (delay.halved ? "halved" : "free");
}

class RatNoteAfterNext : public FullScreenEpisode, public ::testing::WithParamInterface<NextAtDelay> {};

// However slowly frames come, the press on Next shows his next line (Close,
// not the end of his dialogue), and then the panel's note comes and waits
// until it is clicked.  The delay runs from the frame that first shows the
// panel.  With CORVEL_SHOTS set to a folder, the note is kept there as a
// picture of the screen.
TEST_P(RatNoteAfterNext, ShowsTheNextLineAndThenTheNoteThatWaits)
{
    const NextAtDelay param = GetParam();
    std::unique_ptr<BusyCores> busy;
    // His lines stand six seconds of the game's clock: the tap, at its
    // delay, lands on one of them however slowly frames come.
    ASSERT_NO_FATAL_FAILURE(voicesOff());
    ASSERT_NO_FATAL_FAILURE(playIntoTheCellar("Slow", param.halved, busy));

    const auto board = [](const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); };
    ASSERT_TRUE(click(290, 280));
    ASSERT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; }, 60)), 20000) << "no plague-rat panel";
    const auto opened = Clock::now();
    ASSERT_TRUE(log_.waitFor(kNextWhole, 60)) << "no Next on the keeper's remarks; the log ends:\n" << log_.tail();
    std::this_thread::sleep_until(opened + std::chrono::milliseconds(int(param.seconds * 1000)));
    log_.markEnd();
    const size_t mark = log_.text().size();
    ASSERT_TRUE(tap(680, 175));
    ASSERT_TRUE(pointer({"980", "60"}));
    // The click is taken by the line the log says was in front at its
    // press, when that line still stood at its release: Next brings his
    // next line, Close ends his dialogue.  A line that ended by itself
    // between them leaves the click to none (""); his dialogue then ends by
    // itself, nothing is pressed on it again, and the note comes.
    const std::string took = keepersButtonTook(log_, display_, window_);
    const std::string logged = log_.text().substr(mark);
    const auto [pressedOn, pressRead] = frontAtLastPress(logged);
    ASSERT_FALSE(pressedOn.empty()) << "the tap came after his speech; the log ends:\n" << log_.tail();
    const bool stood = endedByItself(logged, pressedOn, pressRead) == std::string::npos;
    const std::string decided = !stood                       ? ""
                                : pressedOn == kFirstRemark  ? "next"
                                : pressedOn == kSecondRemark ? "close"
                                                             : "?";
    EXPECT_EQ(took, decided) << "the press was read on \"" << pressedOn << "\"; the log ends:\n" << log_.tail();
    if (took == "next")
        EXPECT_TRUE(log_.waitFor(kCloseWhole, 60)) << "no Close after his Next; the log ends:\n" << log_.tail();
    const auto ratCard = [](const Picture& p) { return countMatching(p, 322, 584, 380, 150, parchment); };
    ASSERT_NO_FATAL_FAILURE(expectTutorialCard(ratCard, "rat_construction"));
    // It waits: still there seconds later.
    EXPECT_GT(ratCard(waitFor([&](const Picture& p) { return ratCard(p) < 2000; }, 4)), 20000)
        << "the note went without a click";
    char name[64];
    std::snprintf(name, sizeof(name), "rat_note_next_at_%.0fs_%s", param.seconds,
                  param.halved ? "cpu_halved" : "cpu_free");
    keepShot(display_, window_, name);
    ASSERT_TRUE(click(980, 60));
    ASSERT_TRUE(pointer({"980", "60"}));
    EXPECT_LT(ratCard(waitFor([&](const Picture& p) { return ratCard(p) < 2000; })), 2000)
        << "a click did not close the note";
    busy.reset();
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

INSTANTIATE_TEST_SUITE_P(Delays, RatNoteAfterNext,
                         ::testing::Values(NextAtDelay{0.0, false}, NextAtDelay{1.0, false},
                                           NextAtDelay{3.0, false}, NextAtDelay{0.0, true},
                                           NextAtDelay{1.0, true}, NextAtDelay{3.0, true}),
                         [](const ::testing::TestParamInfo<NextAtDelay>& info) {
                             return "At" + std::to_string(int(info.param.seconds)) + "s" +
                                    (info.param.halved ? "CpuHalved" : "CpuFree");
                         });

// The plague-rat panel closed with its ✕ while the keeper speaks, with the
// game on cores of its own or sharing them with busy loops (half its CPU).
class RatNoteAfterClose : public FullScreenEpisode, public ::testing::WithParamInterface<bool> {};

// The ✕ clicked during his first line closes the panel only: his line stays
// (his Next, not the Close of his last line).  The panel's note, queued at
// the opening, does not come over the bare cellar once he has stopped; the
// cage opened again shows the panel with its note, which waits until it is
// clicked, and then the panel under it.  With CORVEL_SHOTS set to a
// folder, the reopened panel with its note is kept there as a picture of the
// screen.
TEST_P(RatNoteAfterClose, TheNoteWaitsForThePanelsNextOpening)
{
    const bool halved = GetParam();
    std::unique_ptr<BusyCores> busy;
    // His lines stand six seconds of the game's clock rather than a
    // voice's two: on a starved machine both would otherwise end, and the
    // panel's note come over the panel, before the ✕ is read.
    ASSERT_NO_FATAL_FAILURE(voicesOff());
    ASSERT_NO_FATAL_FAILURE(playIntoTheCellar("Closer", halved, busy));

    // His bubble's top rows (content/gui/reactivetext/frame.png at (430, 60)
    // for the rat's remarks), the panel's dark board and the note's card.
    const Area bubbleTop{436, 84, 288, 18};
    const Area boardPart{250, 500, 520, 60};
    const auto board = [](const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); };
    const auto ratCard = [](const Picture& p) { return countMatching(p, 322, 584, 380, 150, parchment); };
    const auto shows = dialogButtonShows;
    const Picture bareCellar = readGameParts(display_, window_, {bubbleTop});
    ASSERT_FALSE(bareCellar.pixels.empty());

    log_.markEnd();
    const size_t before = log_.text().size();
    ASSERT_TRUE(click(290, 280));
    ASSERT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; }, 60)), 20000) << "no plague-rat panel";
    ASSERT_TRUE(log_.waitFor(kNextWhole, 60)) << "no Next on the keeper's remarks; the log ends:\n" << log_.tail();
    // The ✕ at once (a press held long enough for a busy machine's frame to
    // see it apart from its release): it closes the panel and nothing of
    // his speech.  Unless the log says his first line ended by itself by
    // then, the picture that shows the panel closed still shows that line,
    // with its Next.
    ASSERT_TRUE(pointer({"754", "226", "mousedown", "1", "sleep", "0.3", "mouseup", "1"}));
    ASSERT_TRUE(pointer({"980", "60"}));
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    Picture closed = readGameParts(display_, window_, {boardPart, kDialogButtonPart});
    while (board(closed) >= 1000 && Clock::now() < deadline)
        closed = readGameParts(display_, window_, {boardPart, kDialogButtonPart});
    ASSERT_LT(board(closed), 1000) << "the close button left the panel open";
    const std::string sinceOpened = log_.text().substr(before);
    if (endedByItself(sinceOpened, kFirstRemark) == std::string::npos)
        EXPECT_TRUE(shows(kNextTeal)(closed) && !shows(kCloseMaroon)(closed))
            << "the click on the panel's close button skipped the keeper's line; the log ends:\n" << log_.tail();
    EXPECT_EQ(sinceOpened.find("TReactiveText: button \""), std::string::npos)
        << "the close button's click reached his button:\n" << sinceOpened;
    EXPECT_EQ(sinceOpened.find("closed by a click"), std::string::npos)
        << "the close button's click closed his line:\n" << sinceOpened;

    // He goes on over the cellar to his end; his bubble fades out whole.
    // The note, were it to come without its panel, would come at the next
    // frame, before the cage takes the next click.
    const Picture gone = watchPart(
        display_, window_, bubbleTop,
        [&](const Picture& p) { return countChanged(p, bareCellar, 436, 84, 288, 18) == 0; }, 60);
    ASSERT_EQ(countChanged(gone, bareCellar, 436, 84, 288, 18), 0) << "his bubble did not go";
    EXPECT_LT(ratCard(read()), 2000) << "the panel's note came over the bare cellar";
    // Opened again (he has nothing more to say), the panel comes with its
    // note at once, under the note's gray layer.
    ASSERT_TRUE(click(290, 280));
    ASSERT_TRUE(pointer({"980", "60"}));
    ASSERT_NO_FATAL_FAILURE(expectTutorialCard(ratCard, "rat_construction"));
    // The game's own account since the first opening: two clicks on the
    // cage, and the note shown after the second only.
    const std::string logged = log_.text().substr(before);
    const std::string onCage = "CallLuaEventOnLMouseUp(rat_cage";
    const size_t first = logged.find(onCage);
    const size_t second = first == std::string::npos ? first : logged.find(onCage, first + 1);
    const size_t note = logged.find("Show TUTORIAL rat_construction");
    EXPECT_TRUE(note == std::string::npos || (second != std::string::npos && note > second))
        << "the panel's note was shown before the cage opened again:\n" << logged;
    ASSERT_NE(second, std::string::npos) << "the log tells no second click on the cage:\n" << logged;
    // It waits: still there seconds later.
    EXPECT_GT(ratCard(waitFor([&](const Picture& p) { return ratCard(p) < 2000; }, 4)), 20000)
        << "the note went without a click";
    keepShot(display_, window_, std::string("rat_panel_note_after_close_") + (halved ? "cpu_halved" : "cpu_free"));
    ASSERT_TRUE(click(980, 60));
    ASSERT_TRUE(pointer({"980", "60"}));
    EXPECT_LT(ratCard(waitFor([&](const Picture& p) { return ratCard(p) < 2000; })), 2000)
        << "a click did not close the note";
    EXPECT_GT(board(waitFor([&](const Picture& p) { return board(p) > 20000; }, 60)), 20000)
        << "no plague-rat panel under the note";
    busy.reset();
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

INSTANTIATE_TEST_SUITE_P(Delays, RatNoteAfterClose, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CpuHalved" : "CpuFree");
                         });

// The board game played to its end on the wide desktop: its rules card, the
// banner's mark, the counter at 10 read off the screen, the ring and the
// way back to the hall.
TEST_F(FullScreenEpisode, TheBoardGameIsWonBySightAndItsCounterShowsTen)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Board"));
    ASSERT_NO_FATAL_FAILURE(takeTheKey());
    ASSERT_NO_FATAL_FAILURE(winTheGuillotine());
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

// The dog's yard on the wide desktop: its note says how the figure moves and
// its arrow points at a cell the figure can step onto, wherever it stands;
// a click on the figure's own cell is answered.
TEST_F(FullScreenEpisode, TheDogsNotePointsAtACellBesideTheFigure)
{
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall("Kennel"));
    ASSERT_NO_FATAL_FAILURE(readTheDogsNote());
    close();
    EXPECT_TRUE(cleanLog(log_.text()));
}

}  // namespace
