// The sample episode's first run as a player makes it, with the general
// settings of a player's copy (no cheat keys): the front end, the hall's HUD
// and overlays, the route through the cellar to the second location group,
// the rooms of the trophies, and a restart on the same folders that goes on
// where the profile left off.  Each test runs the real program in its own
// folder and reads its window back at named points.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"
#include "screen_sight.h"
#include "test_support/unwritable_folder.h"
#include "wave_gain.h"

namespace {

using namespace program_driver;

// A player's settings: episode 1, saves, the log and the episodes button;
// no cheat keys, so full screen is left through the options.
constexpr const char* kPlayerSettings =
    "<game_settings><use_logger value=\"1\"/><use_save value=\"1\"/><current_episode value=\"1\"/>"
    "<use_episodes_button value=\"1\"/></game_settings>";

// The options panel's cobalt card, in a strip inside its rim clear of the widgets.
int optionsCard(const Picture& p) { return colourPixels(p, 300, 230, 20, 300, Rgb{28, 40, 120}); }

// The trophy room's wine-red wall along the top.
int trophyWall(const Picture& p)
{
    return countMatching(p, 0, 0, 1024, 100,
                         [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35 && c.b >= 20 && c.b <= 55; });
}

// The cursor "Interact" centred at (x, y): the green of its 32 x 32 disc.
int interactDisc(const Picture& p, int x, int y)
{
    return countMatching(p, x - 16, y - 16, 32, 32, [](const Rgb& c) { return near(c, Rgb{40, 150, 90}, 20); });
}

// The close button of the middle boxes (content/gui/messagebox, 110 x 32
// at 457, 416): its brick red.
int boxCloseButton(const Picture& p) { return colourPixels(p, 460, 418, 104, 28, Rgb{196, 72, 56}); }

// The plague-rat panel (content/gui/rat, at 232, 194): its dark board below
// the ingredients, and the white cotton balls and green jelly the cellar gave.
int ratBoard(const Picture& p) { return colourPixels(p, 250, 500, 520, 60, Rgb{60, 50, 45}); }

// The hall's two wisps (content/episode01/pictures/wisp.png at (230, 230)
// and (390, 220)): their pale cyan, which neither the sky nor its stars have.
int wispPixels(const Picture& p)
{
    return countMatching(p, 220, 210, 220, 60, [](const Rgb& c) { return near(c, Rgb{150, 255, 250}, 40); });
}

// The hall's door (120 x 200 at (20, 400)): the gold of its rim, which its
// look under the pointer has and its plain look lacks.
int doorRim(const Picture& p)
{
    return countMatching(p, 20, 400, 120, 200, [](const Rgb& c) { return near(c, Rgb{250, 210, 120}, 30); });
}

// Restful pines, the second group's location: the dark green of its pine
// forest at the foot of the screen.
int pinesForest(const Picture& p)
{
    return countMatching(p, 0, 600, 1024, 80, [](const Rgb& c) { return near(c, Rgb{10, 26, 22}, 6); });
}

// One run of the program in the test's folder, its window and its log.
class Session {
public:
    // `program` runs in place of the built one when given.
    Session(ProgramFolder& folder, Display* display, std::string program = "")
        : folder_(folder), display_(display), log_(folder.path() + "/program.log"), program_(std::move(program))
    {
    }

    // `extra` environment entries as ProgramRun::start takes them.
    bool start(const std::vector<std::string>& extra = {})
    {
        log_.markEnd();
        logStart_ = log_.text().size();
        const std::string program =
            program_.empty() ? std::string(std::getenv("CORVEL_BINARY_DIR")) + "/bin/Gloamwick" : program_;
        if (!run_.start(program, folder_, extra))
            return false;
        window_ = waitForWindow(display_, run_);
        return window_ != 0;
    }
    int close() { return closeWindow(display_, window_, run_); }

    Display* display() const { return display_; }
    Window window() const { return window_; }
    LogWatch& log() { return log_; }
    // What this run has logged (the log file holds the runs before it too).
    std::string ownLog() const { return log_.text().substr(logStart_); }
    Picture read() const { return readWindow(display_, window_); }
    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 60) const
    {
        return waitForPicture(display_, window_, done, seconds);
    }
    // A click, then the pointer rests where it covers nothing that is read back.
    void click(int x, int y, int restX = 980, int restY = 60) const
    {
        ASSERT_TRUE(clickAt(window_, x, y));
        ASSERT_TRUE(xdotool(window_, {std::to_string(restX), std::to_string(restY)}));
    }
    // The same click made until the log tells `taken` (pressUntilTaken); a
    // failure (not fatal) when the log never does.
    void clickUntilTaken(int x, int y, const std::string& taken, int restX = 980, int restY = 60) const
    {
        EXPECT_TRUE(pressUntilTaken(log_, [&] {
            return clickAt(window_, x, y) && xdotool(window_, {std::to_string(restX), std::to_string(restY)});
        }, taken)) << "no \"" << taken << "\" after the click at (" << x << ", " << y << "); the log ends:\n" << log_.tail();
    }
    // Pixels of the window's rectangle that pass the test, read until there
    // are more than `least` or `seconds` are up.
    int waitForCount(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test, int least,
                     int seconds = 60) const
    {
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(seconds);
        int count = countPixels(display_, window_, x, y, width, height, test);
        while (count <= least && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            count = countPixels(display_, window_, x, y, width, height, test);
        }
        noteWait(start, seconds, count > least);
        return count;
    }
    void key(const std::string& name) const
    {
        ASSERT_TRUE(xdotool(window_, {"980", "60", "keydown", name, "sleep", "0.3", "keyup", name}));
    }

private:
    ProgramFolder& folder_;
    Display* display_;
    ProgramRun run_;
    Window window_ = 0;
    LogWatch log_;
    std::string program_;
    size_t logStart_ = 0;
};

std::string dataFile(const ProgramFolder& folder, const std::string& name)
{
    return ProgramFolder::read(folder.path() + "/data/" + name);
}

// The first start's full screen is left through the menu's options: their
// full-screen check box (at 328, 430 of the panel's 1024 x 768 screen, where
// the full-screen picture shows it) turns it off.  With `moveSlider` the
// music knob is then dragged to the track's left end, and the close button
// writes the profile's options.
void leaveFullScreenThroughTheOptions(Session& s, bool moveSlider)
{
    const Area options = onScreen(s.display(), s.window(), 860, 278, 0, 0);
    s.click(options.x, options.y, 10, 10);
    EXPECT_GT(s.waitForCount(0, 0, 1920, 1080, [](const Rgb& c) { return near(c, Rgb{28, 40, 120}); }, 40000), 40000)
        << "no options panel over the menu";
    const Area checkBox = onScreen(s.display(), s.window(), 342, 444, 0, 0);
    s.click(checkBox.x, checkBox.y, 10, 10);
    XWindowAttributes attributes{};
    for (int i = 0; i < 100 && XGetWindowAttributes(s.display(), s.window(), &attributes) && attributes.width != 1024;
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(attributes.width, 1024) << "the full-screen check box did not leave full screen";
    // The next frames fill the window at its new size.
    EXPECT_GT(optionsCard(s.waitFor([](const Picture& p) { return p.width == 1024 && optionsCard(p) > 5500; })), 5500)
        << "no options panel in the window";
    saveScreenshot(s.display(), s.window());
    if (moveSlider) {
        // The knob: the pale disc on the music track's row.
        const auto knob = [](const Rgb& c) { return c.r >= 170 && c.g >= 170 && c.b >= 190; };
        Picture panel = s.waitFor([&](const Picture& p) { return countMatching(p, 460, 262, 240, 16, knob) > 40; });
        int sum = 0, count = 0;
        for (int x = 460; x < 700; ++x)
            for (int y = 262; y < 278; ++y) {
                if (knob(rgbOf(panel.at(x, y)))) {
                    sum += x;
                    ++count;
                }
            }
        ASSERT_GT(count, 40) << "no music knob";
        const int knobX = sum / count;
        EXPECT_GT(knobX, 500) << "the music starts at its least";
        ASSERT_TRUE(xdotool(s.window(), {std::to_string(knobX), "270", "mousedown", "1", "sleep", "0.5", "mousemove",
                                         "--window", std::to_string(s.window()), std::to_string((knobX + 440) / 2),
                                         "270", "sleep", "0.3", "mousemove", "--window", std::to_string(s.window()),
                                         "440", "270", "sleep", "0.5", "mouseup", "1", "sleep", "0.3"}));
        const Picture moved = s.read();
        EXPECT_GT(countMatching(moved, 460, 262, 40, 16, knob), 40) << "the knob did not follow the pointer";
    }
    s.click(621, 541, 10, 10);
    EXPECT_LT(optionsCard(s.waitFor([](const Picture& p) { return optionsCard(p) < 100; })), 100)
        << "the close button left the options open";
}

// Play leads through the loading screen into the hall, whose first visit
// plays the intro; Esc ends it, the keeper welcomes the player and the
// sample box waits for its close button.
void playIntoTheHall(Session& s)
{
    LogWatch intro(s.log().path());
    intro.markEnd();
    pressPlayThroughTheLoadingScreen(s.display(), s.window(), s.log().path());
    EXPECT_GE(introPixels(waitForIntro(s.display(), s.window(), intro)), 1024 * 700 * 95 / 100) << "no intro";
    s.key("Escape");
    const Picture hall = s.waitFor(
        [](const Picture& p) {
            return countWelcomeFrame(p) > 5000 && countTestBoxCard(p) > 500 && countMatching(p, 0, 0, 1024, 360, hallStar) > 0;
        },
        180);
    EXPECT_GT(countWelcomeFrame(hall), 5000) << "no welcome after the intro";
    EXPECT_GT(countTestBoxCard(hall), 500) << "no message box";
    saveScreenshot(s.display(), s.window());
    ASSERT_TRUE(pressUntilTaken(
        s.log(),
        [&] { return clickAt(s.window(), kTestBoxCloseX, kTestBoxCloseY) && xdotool(s.window(), {"980", "60"}); },
        boxButtonTaken("button_close_small")))
        << "the box's Close did not take a click; the log ends:\n" << s.log().tail();
    EXPECT_LT(countTestBoxCard(s.waitFor([](const Picture& p) { return countTestBoxCard(p) < 100; }, 30)), 100)
        << "the box did not close";
}

// A click on the key takes it: it dims and flies into the bar.
void takeTheKey(Session& s)
{
    Picture hall = s.waitFor([](const Picture& p) { return brassPixels(p) > 300; });
    const int brass = brassPixels(hall);
    ASSERT_GT(brass, 300) << "no key on the grass";
    const std::pair<int, int> key = keyPoint(hall);
    ASSERT_GE(key.first, 0);
    s.clickUntilTaken(key.first, key.second, "CallLuaEventOnLMouseUp(key, ");
    hall = s.waitFor([&](const Picture& p) { return brassPixels(p) < brass / 4; }, 30);
    EXPECT_LT(brassPixels(hall), brass / 4) << "the key was not taken";
    EXPECT_GT(openInventoryBar(s.display(), s.window()), 100) << "no key in the inventory bar";
    ASSERT_TRUE(xdotool(s.window(), {"980", "60"}));
}

// A queued tutorial of `type` comes up as its parchment card, and a click
// anywhere closes it; with `last` the card is then gone (else the next
// queued tutorial may take its place at once).
// Where a tutorial's arrow points down at: a widget's left edge, top and width.
struct Target {
    int x, y, width;
};

// The tutorial's red arrow (content/gui/tutorial/arrow.png), pointing down
// at a target whose top is at target.y, or up at one whose foot is there:
// its tip, the lowest (or highest) of its pixels, just beside the target and
// over (or under) it.
void expectArrowAt(const Picture& p, const Target& target, const std::string& type, bool up = false)
{
    int left = p.width, right = -1, top = -1, bottom = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            if (near(rgbOf(p.at(x, y)), Rgb{200, 30, 40}, 16)) {
                left = std::min(left, x);
                right = std::max(right, x);
                if (top < 0)
                    top = y;
                bottom = y;
            }
        }
    ASSERT_GE(right, 0) << "no arrow in the tutorial " << type;
    EXPECT_GE((left + right) / 2, target.x) << "the arrow of the tutorial " << type << " points beside it";
    EXPECT_LT((left + right) / 2, target.x + target.width) << "the arrow of the tutorial " << type << " points beside it";
    const int tip = up ? top : bottom;
    const int gap = up ? tip - target.y : target.y - tip;
    EXPECT_LE(gap, 12) << "the arrow of the tutorial " << type << " stops short of it";
    EXPECT_GE(gap, 0) << "the arrow of the tutorial " << type << " covers it";
}

// The HUD's trophies button, which leads to the trophies and the album; the
// album in the trophy room.
constexpr Target kTrophiesButton{946, 696, 60};
constexpr Target kAlbum{40, 650, 140};
// The HUD's journal button.
constexpr Target kJournalButton{20, 696, 60};
// The plague-rat panel's row of ingredients, the foot of their posts.
constexpr Target kRatRow{272, 490, 470};

void expectTutorialClosedByAClick(Session& s, const std::string& type, bool last = true, const Target* arrow = nullptr)
{
    EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type " + type)) << "no tutorial " << type;
    const Picture card = s.waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; });
    EXPECT_GT(parchmentPixels(card), 20000) << "no card of the tutorial " << type;
    if (arrow) {
        expectArrowAt(card, *arrow, type);
    }
    saveScreenshot(s.display(), s.window());
    s.click(980, 60);
    if (last) {
        EXPECT_LT(parchmentPixels(s.waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "a click did not close the tutorial " << type;
    }
}

// The bell earns the golden spoon and two cards: the first card queues the
// card tutorial (the second one's entry is dropped), the trophy the trophy
// tutorial, which comes up once the first is closed.
void ringTheBell(Session& s)
{
    s.click(330, 315);
    EXPECT_TRUE(s.log().waitFor("CallLuaEventOnLMouseUp(bell, "));
    expectTutorialClosedByAClick(s, "social_card_1", false, &kTrophiesButton);
    expectTutorialClosedByAClick(s, "trophy", true, &kTrophiesButton);
}

// The HUD's menu button opens the options over play with the exit plate;
// its exit saves in game state 20 and leads to the main menu.
void exitThroughTheHudMenu(Session& s)
{
    s.click(906, 726, 600, 300);
    const Picture options = s.waitFor([](const Picture& p) { return optionsCard(p) > 5500; });
    EXPECT_GT(optionsCard(options), 5500) << "no options after the HUD's menu button";
    EXPECT_GT(colourPixels(options, 334, 518, 136, 48, Rgb{150, 30, 40}), 1200) << "no exit plate over play";
    s.click(402, 542, 600, 300);
    EXPECT_TRUE(s.log().waitFor("EXIT TO MAIN MENU CLICK"));
    EXPECT_TRUE(s.log().waitFor("Save time is: ")) << "no save in game state 20";
    EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 60), 20000) << "no menu after the exit";
}

// A new profile, out of full screen, at the menu.
void startAtTheMenu(Session& s, const std::string& name, const std::vector<std::string>& extra = {})
{
    ASSERT_TRUE(s.start(extra)) << "no window titled \"Gloamwick   \"";
    createProfileInFullScreen(s.display(), s.window(), name);
    ASSERT_NO_FATAL_FAILURE(leaveFullScreenThroughTheOptions(s, false));
}

// The same, then in the hall with its box answered.
void startAndPlayIntoTheHall(Session& s, const std::string& name, const std::vector<std::string>& extra = {})
{
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu(s, name, extra));
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
}

// The hall's door, with the key taken, leads into the cellar.
void goDownToTheCellar(Session& s)
{
    s.clickUntilTaken(80, 560, "CallLuaEventOnLMouseUp(door, ");
    EXPECT_GT(barrelPixels(s.waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
        << "the door did not lead to the cellar";
}

// The map's region page of `header` (its check box on the chart), then the
// location button `location` on that page: the map closes and the loading
// screen brings the location.
void travelByTheMap(Session& s, int headerY, int locationY, const std::string& location)
{
    const auto chart = [](const Picture& p) {
        return countMatching(p, 130, 300, 240, 300, [](const Rgb& c) { return near(c, Rgb{200, 160, 90}, 24); });
    };
    s.click(120, 726, 600, 400);
    EXPECT_GT(chart(s.waitFor([&](const Picture& p) { return chart(p) > 50000; })), 50000) << "no map";
    s.click(250, headerY, 600, 400);
    EXPECT_TRUE(s.log().waitFor("map header "));
    // The location buttons: brown plates on the region's page.
    const auto plate = [&](const Picture& p) {
        return countMatching(p, 430, locationY - 10, 160, 20, [](const Rgb& c) { return c.r < 110 && c.r > c.b + 15 && c.g < 80; });
    };
    EXPECT_GT(plate(s.waitFor([&](const Picture& p) { return plate(p) > 1000; })), 1000) << "no location on the page";
    saveScreenshot(s.display(), s.window());
    s.click(510, locationY);
    EXPECT_TRUE(s.log().waitFor("map location " + location)) << "the location's click did not reach its script";
    EXPECT_LT(chart(s.waitFor([&](const Picture& p) { return chart(p) < 1000; })), 1000) << "the map stayed open";
}

// The hall's hatch opens the attic's first round: the three coins and the
// button are found by clicks, the vase by carrying its two shards onto its
// outline; the round's box then says so, and its close button leads back
// into the hall.
void playTheAtticRound(Session& s)
{
    s.log().markEnd();
    s.clickUntilTaken(930, 620, "CallLuaEventOnLMouseUp(hatch, ", 600, 300);
    EXPECT_TRUE(s.log().waitFor("attic round0 onEnter", 60));
    EXPECT_GT(s.waitForCount(904, 8, 112, 48, exitSignBrown, 2000, 60), 2000) << "no attic after the hatch";
    // Each find is logged; a click is made again only when the scene did not
    // take it ("[13]" is the scene's word for each click it took).
    for (const std::pair<int, int>& at : {std::pair<int, int>{736, 656}, {316, 616}, {886, 666}, {434, 644}}) {
        s.log().markEnd();
        s.clickUntilTaken(at.first, at.second, "[13] HOBController: click X", 600, 300);
        EXPECT_TRUE(s.log().waitFor("HOBController: not dragable object found: name ", 20))
            << "nothing found at (" << at.first << ", " << at.second << ")";
    }
    const auto vaseBlue = [](const Picture& p) {
        return countMatching(p, 930, 560, 80, 100, [](const Rgb& c) { return c.b >= 180 && c.b >= c.r + 80; });
    };
    for (const int shardX : {560, 680}) {
        const std::string w = std::to_string(s.window());
        // Dragged again only when the log says the scene did not pick it up.
        s.log().markEnd();
        EXPECT_TRUE(pressUntilTaken(s.log(), [&] {
            return xdotool(s.window(), {std::to_string(shardX), "620", "mousedown", "1", "sleep", "0.5", "mousemove",
                                        "--window", w, "760", "615", "sleep", "0.3", "mousemove", "--window", w, "970",
                                        "610", "sleep", "0.5", "mouseup", "1", "sleep", "0.5", "mousemove", "--window",
                                        w, "600", "300"});
        }, "dragable object on cursor")) << "the shard at " << shardX << " was not picked up";
        EXPECT_TRUE(s.log().waitFor("dragable object is found: name hob_attic/vase", 60))
            << "the shard at " << shardX << " was not placed";
    }
    EXPECT_TRUE(s.log().waitFor("attic round0 onComplete", 60)) << "the round was not completed";
    const Picture box = s.waitFor([&](const Picture& p) { return boxCloseButton(p) > 1000; }, 60);
    EXPECT_GT(boxCloseButton(box), 1000) << "no box at the round's end";
    EXPECT_GT(vaseBlue(box), 2000) << "the vase is not mended";
    saveScreenshot(s.display(), s.window());
    s.click(512, 432, 600, 300);
    EXPECT_GT(waitForPixels(s.display(), s.window(), 0, 0, 1024, 360, hallStar, 0, 60), 0) << "the box did not lead back to the hall";
    EXPECT_LT(countPixels(s.display(), s.window(), 904, 8, 112, 48, exitSignBrown), 100) << "the attic still shows";
}

// Times the journal's tutorial came up in this run.
int journalTutorials(Session& s)
{
    const std::string shown = "Tutorial before init from XML. Type journal";
    const std::string log = s.log().text();
    int count = 0;
    for (size_t at = log.find(shown); at != std::string::npos; at = log.find(shown, at + shown.size()))
        ++count;
    return count;
}

// The journal's close button, pressed again when a busy machine missed the
// press.  A record that came beside the journal's first page the first time
// brings up the journal's tutorial once the journal is shut and no remark
// shows (seconds later on a busy machine); its card (far smaller than the
// open journal) goes with a click on the journal button it points at (the
// journal that click may open is shut again).
void closeTheJournal(Session& s)
{
    const auto open = [](const Picture& p) { return journalPagePixels(p) > kJournalOpen / 2; };
    const auto card = [&](const Picture& p) {
        return !open(p) && journalPagePixels(p) >= 1000 && parchmentPixels(p) > 20000;
    };
    const auto shut = [&] {
        Picture picture = s.read();
        if (open(picture)) {
            s.clickUntilTaken(960, 74, "TJournalView: button \"exit_journal\" clicked", 600, 400);
            picture = s.waitFor([&](const Picture& p) { return !open(p); }, 30);
        }
        return picture;
    };
    const int tutorialsBefore = journalTutorials(s);
    Picture after = shut();
    if (!open(after) && !card(after)) {
        if (journalTutorials(s) > tutorialsBefore)
            after = s.waitFor(card);
        else if (tutorialsBefore == 0) {
            // It may still come (once a run at most): the log tells it
            // before it is drawn.
            const auto deadline = Clock::now() + std::chrono::seconds(30);
            while (journalTutorials(s) == 0 && Clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            if (journalTutorials(s) > 0)
                after = s.waitFor(card);
        }
    }
    if (card(after)) {
        s.click(50, 726, 600, 400);
        const Picture next = s.waitFor([&](const Picture& p) { return open(p) || parchmentPixels(p) < 500; });
        if (open(next))
            shut();
    }
    EXPECT_LT(journalPagePixels(s.waitFor([](const Picture& p) { return journalPagePixels(p) < kJournalShut; })),
              kJournalShut)
        << "the journal did not close";
}

// The HUD's journal button opens the journal on its newest spread; the
// picture is read once it has settled.
Picture openTheJournal(Session& s)
{
    s.click(50, 726, 600, 400);
    // Read once two read-backs in a row show the same pages.
    Picture last;
    const Picture journal = s.waitFor(
        [&](const Picture& p) {
            const bool same = journalPagePixels(p) > kJournalOpen && last.width == p.width &&
                              countChanged(last, p, 62, 74, 900, 620) < 900 * 620 / 1000;
            last = p;
            return same;
        },
        30);
    EXPECT_GT(journalPagePixels(journal), kJournalOpen) << "no journal after its button";
    saveScreenshot(s.display(), s.window());
    closeTheJournal(s);
    return journal;
}

// Items in the bar's first `count` slots (their sky-blue rims).
int itemsInTheBar(Session& s, int count)
{
    if (!xdotool(s.window(), {"700", "752"}))
        return -1;
    const auto rim = [](const Rgb& c) { return c.r <= 150 && c.g >= 160 && c.b >= 225 && c.b >= c.r + 90; };
    int items = 0;
    const Picture bar = s.waitFor([&](const Picture& p) {
        items = 0;
        for (int i = 0; i < count; ++i)
            items += countMatching(p, kSlotLeft + 69 * i, kSlotTop, 64, 64, rim) > 100;
        return items == count;
    }, 10);
    EXPECT_TRUE(xdotool(s.window(), {"980", "60"}));
    return items;
}

// Saves a file of the content copy as an editor does, a new file put in its
// place at once; each save gets a modification time of its own, since the
// watcher reads whole seconds, and the watcher sees one change per save.
void saveContent(const std::string& path, const std::string& text)
{
    static int saves = 0;
    const std::string saving = path + ".saving";
    std::ofstream(saving, std::ios::binary) << text;
    std::filesystem::last_write_time(saving,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(2 * ++saves));
    std::filesystem::rename(saving, path);
}

// The file's text with its first `from` replaced by `to`.
std::string replaced(const std::string& path, const std::string& from, const std::string& to)
{
    std::string text = ProgramFolder::read(path);
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " not in " << path;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The log without the lines of a save that was broken on purpose.
std::string withoutBrokenSave(const std::string& log)
{
    std::string kept;
    for (size_t at = 0; at < log.size();) {
        size_t end = log.find('\n', at);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(at, end - at + 1);
        if (line.find("reload failed") == std::string::npos && line.find("hud.gui") == std::string::npos)
            kept += line;
        at = end + 1;
    }
    return kept;
}

// A music file of the content in the recording: where its first sample
// plays (sought within [lo, hi), analysis samples, by its seconds [from,
// from + length)) and its gain while it plays steadily over `steady`
// (seconds from its start).
struct MusicInRecording {
    WaveGain wave;
    long start = -1;
    double full = 0;

    // Its gain relative to the steady one in `blocks` blocks of 40 ms from
    // `begin` seconds after its start.
    std::vector<double> relative(double begin, long blocks) const
    {
        std::vector<double> out;
        for (double g : wave.gains(start, start + long(begin * WaveGain::kRate), blocks, WaveGain::kRate / 25))
            out.push_back(g / full);
        return out;
    }
};

// The median of the gains that could be told (not NaN), or NaN if none.
double medianGain(std::vector<double> gains)
{
    gains.erase(std::remove_if(gains.begin(), gains.end(), [](double g) { return std::isnan(g); }), gains.end());
    if (gains.empty())
        return std::nan("");
    std::nth_element(gains.begin(), gains.begin() + long(gains.size() / 2), gains.end());
    return gains[gains.size() / 2];
}

MusicInRecording findMusic(const WaveGain& recording, const std::string& music, long lo, long hi, double from,
                           double length, std::pair<double, double> steady)
{
    MusicInRecording out{recording};
    if (!out.wave.readReference(std::string(std::getenv("CORVEL_SOURCE_DIR")) + "/content/" + music)) {
        ADD_FAILURE() << "cannot decode " << music;
        return out;
    }
    double score = 0;
    // Other sounds (the wind) lower the correlation even where it matches.
    out.start = out.wave.align(lo, hi, long(from * WaveGain::kRate), long(length * WaveGain::kRate), 0.3, &score);
    if (out.start < 0) {
        ADD_FAILURE() << music << " is not in the recording (best correlation " << score << ")";
        return out;
    }
    out.full = 1.0;
    out.full = medianGain(out.relative(steady.first, long((steady.second - steady.first) / 0.04)));
    if (std::isnan(out.full)) {
        ADD_FAILURE() << music << " has no steady part";
        out.start = -1;
    }
    return out;
}

class EpisodeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(binaryDirWithResources().empty());
        display_ = openSharedDisplay();
        ASSERT_NE(display_, nullptr);
        // Sound goes to a wave file, as a device would play it.
        wav_ = folder_.soundToWaveFile();
    }
    void TearDown() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    ProgramFolder folder_{kPlayerSettings};
    Display* display_ = nullptr;
    std::string wav_;
};

// The front end and the hall's HUD on a first start: the splash picture and
// video, the create dialog, the options, the credits, the episodes list,
// play into the hall, the key into the bar, a hint from the bottle, and the
// HUD menu's exit back to the menu.
TEST_F(EpisodeRun, GoesFromTheSplashScreensThroughTheHallsHudBackToTheMenu)
{
    Session s(folder_, display_);
    ASSERT_TRUE(s.start()) << "no window titled \"Gloamwick   \"";
    // The studio's picture, its gold crescent.
    EXPECT_GT(waitForPixels(display_, s.window(), 0, 0, 1920, 1080,
                            [](const Rgb& c) { return c.r >= 235 && c.g >= 180 && c.g <= 220 && c.b >= 40 && c.b <= 100; }, 1000),
              1000)
        << "no splash picture";
    // Then the reel: eight solid pictures, night blues warming to lantern
    // gold (scripts/make-sample-videos), one decoded per frame at most, and
    // the splash ends by its own two seconds of the game's time: on a
    // starved machine whose frames come half a second apart the reel is cut
    // before its gold.  So any of its pictures filling the game's picture
    // shows it played: five rows across the picture, each nine tenths one
    // of the reel's colours, which the studio's picture never is.
    const Rgb reelColours[] = {{16, 24, 56},   {28, 40, 80},   {42, 60, 108},  {60, 84, 136},
                               {122, 106, 80}, {200, 154, 72}, {240, 192, 80}};
    const auto reelRows = [&] {
        const Area screen = onScreen(display_, s.window(), 0, 0, 1024, 768);
        int rows = 0;
        for (int k = 1; k <= 5; ++k)
            for (const Rgb& colour : reelColours)
                if (countPixels(display_, s.window(), screen.x, screen.y + screen.height * k / 6, screen.width, 1,
                                [&](const Rgb& c) { return near(c, colour, 10); }) *
                        10 >=
                    screen.width * 9) {
                    ++rows;
                    break;
                }
        return rows;
    };
    int reel = reelRows();
    for (const auto reelDeadline = Clock::now() + std::chrono::seconds(30); reel < 5 && Clock::now() < reelDeadline;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        reel = reelRows();
    }
    EXPECT_EQ(reel, 5) << "no splash video";
    createProfileInFullScreen(display_, s.window(), "Wren Ash");
    leaveFullScreenThroughTheOptions(s, true);
    const std::string options = dataFile(folder_, "Gloamwick Shared/0/options.xml");
    EXPECT_NE(options.find("<music_volume value=\"0.000000\" />"), std::string::npos) << options;
    EXPECT_NE(options.find("<full_screen value=\"0.000000\" />"), std::string::npos) << options;
    const std::string profiles = dataFile(folder_, "Gloamwick Shared/profiles_list.xml");
    EXPECT_NE(profiles.find("<profile name=\"Wren Ash\" slot_number=\"0\""), std::string::npos) << profiles;
    EXPECT_NE(profiles.find("<last_profile name=\"Wren Ash\" />"), std::string::npos) << profiles;

    expectCreditsFromTheMenu(display_, s.window());
    ASSERT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 30), 20000) << "no menu after the credits";
    // The episodes list (its navy ground) and its close button back to the
    // menu.  Episode 2 (its button at 392, 260), whose content does not
    // exist, leads back to the menu too, where a box says so; its close
    // leaves episode 1 current, and Play below goes on with it.
    const auto navy = [](const Rgb& c) { return near(c, Rgb{31, 40, 61}, 6); };
    s.click(860, 470);
    EXPECT_GT(s.waitForCount(0, 90, 300, 20, navy, 3000), 3000) << "no episodes list";
    saveScreenshot(display_, s.window());
    s.click(512, 584);
    EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 30), 20000) << "the list did not close";
    s.click(860, 470);
    EXPECT_GT(s.waitForCount(0, 90, 300, 20, navy, 3000), 3000) << "no episodes list";
    s.click(512, 284);
    EXPECT_TRUE(s.log().waitFor("Episode 2 has no content: the current episode stays 1"));
    EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 30), 20000) << "no menu after episode 2";
    EXPECT_GT(boxCloseButton(s.waitFor([](const Picture& p) { return boxCloseButton(p) > 1000; })), 1000)
        << "no box over the menu for episode 2";
    saveScreenshot(display_, s.window());
    s.click(512, 432);
    EXPECT_LT(boxCloseButton(s.waitFor([](const Picture& p) { return boxCloseButton(p) < 100; })), 100)
        << "the box did not close";

    playIntoTheHall(s);
    takeTheKey(s);

    // Without cheats the letters, F1 and F2 do nothing in a level: no
    // overlay, puzzle, scene or tutorial comes, and nothing reaches the save.
    s.log().markEnd();
    const size_t beforeKeys = s.log().text().size();
    for (char letter = 'a'; letter <= 'z'; ++letter)
        ASSERT_TRUE(xdotool(s.window(), {"980", "60", "key", std::string(1, letter)}));
    s.key("F1");
    s.key("F2");
    // The game reads input in the order it came: once the pointer's move to
    // the bottom edge after the keys has brought the bar up, every key has
    // had its frame.
    EXPECT_GT(openInventoryBar(display_, s.window()), 100) << "the bar did not come up after the keys";
    const Picture keyed = s.read();
    ASSERT_TRUE(xdotool(s.window(), {"980", "60"}));
    EXPECT_LT(journalPagePixels(keyed), kJournalShut) << "a key opened the journal";
    EXPECT_LT(optionsCard(keyed), 100) << "a key opened the options";
    EXPECT_LT(parchmentPixels(keyed), 500) << "a key brought a tutorial";
    EXPECT_LT(ratBoard(keyed), 1000) << "a key opened the plague-rat panel";
    // The intro fills nineteen twentieths of the screen; the hall shows about
    // a thousand pixels of its colours.
    EXPECT_LT(introPixels(keyed), 1024 * 700 / 2) << "a key played the intro";
    EXPECT_GT(countMatching(keyed, 0, 0, 1024, 360, hallStar), 0) << "the hall left the screen";
    const std::string keyedLog = s.log().text().substr(beforeKeys);
    for (const char* line : {"onEnter", "Show TUTORIAL", "Showing journal", "AddItemToInventory"})
        EXPECT_EQ(keyedLog.find(line), std::string::npos) << "after the keys: " << line << "\n" << keyedLog;

    // The full bottle opens the hint list with the hints the journal offers
    // for what is still to do, the way down to the cellar at the bottom;
    // choosing it empties the bottle and opens the journal 0.79 s later.
    s.click(846, 740, 700, 300);
    EXPECT_TRUE(s.log().waitFor("Hint Name: journal/hints/door"));
    // The list stands over the strip beside the bottle (its corner at
    // (680, 648)); its one entry's text lies on the row's click mask.
    const Picture list = s.waitFor([](const Picture& p) { return colourPixels(p, 680, 600, 180, 45, Rgb{57, 38, 34}) > 2000; });
    EXPECT_GT(colourPixels(list, 680, 600, 180, 45, Rgb{57, 38, 34}), 2000) << "no hint list";
    saveScreenshot(display_, s.window());
    ASSERT_TRUE(xdotool(s.window(), {"720", "632", "mousedown", "1", "sleep", "0.5"}));
    ASSERT_TRUE(xdotool(s.window(), {"720", "632", "mouseup", "1"}));
    const auto chosen = Clock::now();
    const Picture journal = s.waitFor([](const Picture& p) { return journalPagePixels(p) > kJournalOpen; });
    const auto opened = Clock::now();
    EXPECT_GT(journalPagePixels(journal), kJournalOpen) << "no journal after the hint";
    EXPECT_GE(opened - chosen, std::chrono::milliseconds(700)) << "the journal opened before the bottle emptied";
    EXPECT_TRUE(s.log().waitFor("gBottleTimer 0.000000"));
    EXPECT_TRUE(s.log().waitFor("Showing journal"));
    saveScreenshot(display_, s.window());
    closeTheJournal(s);

    exitThroughTheHudMenu(s);
    EXPECT_EQ(s.close(), 0);
    const std::string log = s.log().text();
    EXPECT_TRUE(cleanLog(log));
    // The save holds what play gave: one item in the bar, the key.
    const std::string save = dataFile(folder_, "Gloamwick/Episode01/0/save.xml");
    const size_t quantity = save.find("inventory_visible_items_quantity");
    ASSERT_NE(quantity, std::string::npos) << save.substr(0, 300);
    // The count follows the name as a little-endian int32 in hex.
    const size_t count = save.find_first_of("0123456789ABCDEF", quantity + std::strlen("inventory_visible_items_quantity"));
    ASSERT_NE(count, std::string::npos);
    EXPECT_EQ(save.substr(count, 8), "01000000") << save.substr(quantity, 120);
    EXPECT_TRUE(inOrder(log, {"EXIT TO MAIN MENU CLICK", "##### SAVE! #####", "Save time is: ",
                              "General switching time is: "}));
}

// The hall's bell brings the card and trophy tutorials; the cellar's rat
// cage opens the plague-rat panel, whose tutorial follows the two remarks on
// what the cellar gave; its close button closes it and the map takes the
// player to the second location group; the trophy room shows the spoon, its
// album the two cards and its viewer replays the intro.  The sound the device
// played has the menu's music rising over its fade-in and the pines' music
// falling over its fade-out when the trophy room takes over.
TEST_F(EpisodeRun, ShowsTheTutorialsThePanelTheMapAndTheTrophyRooms)
{
    Session s(folder_, display_);
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu(s, "Ida"));
    // The menu's music has played since the menu came up; play ends it.
    const long beforePlay = WaveGain::recordedSamples(wav_);
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
    takeTheKey(s);
    // The game cursor: the idle arrow over the sky, the green disc of
    // "Interact" over the bell (its hot spot the disc's centre).
    ASSERT_TRUE(xdotool(s.window(), {"600", "100"}));
    EXPECT_GT(countPointerArrow(s.waitFor([](const Picture& p) { return countPointerArrow(p, 600, 100) > 30; }), 600, 100), 30)
        << "no idle arrow over the sky";
    ASSERT_TRUE(xdotool(s.window(), {"330", "315"}));
    const Picture overBell = s.waitFor([](const Picture& p) { return interactDisc(p, 330, 315) > 150; });
    EXPECT_GT(interactDisc(overBell, 330, 315), 150) << "the cursor did not change over the bell";
    EXPECT_LT(countPointerArrow(overBell, 330, 315), 10) << "the idle arrow stays over the bell";
    saveScreenshot(display_, s.window());
    ringTheBell(s);
    // The bell's moment passes: the wisps it called up fade away, and its
    // words (a passing remark) are gone from under it.
    const Picture afterBell = s.waitFor([](const Picture& p) { return wispPixels(p) < 40; }, 15);
    EXPECT_LT(wispPixels(afterBell), 40) << "the wisps stay in the hall after the bell";
    EXPECT_LT(colourPixels(afterBell, 260, 358, 170, 26, Rgb{255, 208, 112}), 20) << "the bell's words stay under it";
    goDownToTheCellar(s);

    s.click(290, 280);
    const Picture panel = s.waitFor([](const Picture& p) { return ratBoard(p) > 20000; });
    EXPECT_GT(ratBoard(panel), 20000) << "no plague-rat panel";
    saveScreenshot(display_, s.window());
    // The panel says what it is for, and under each post whether the
    // ingredient is in (green) or still missing (amber): the cellar gave the
    // first two.
    EXPECT_GT(colourPixels(panel, 300, 210, 420, 32, Rgb{255, 230, 176}), 150) << "no title on the rat panel";
    const auto added = [&](int column) { return colourPixels(panel, 247 + 130 * column, 516, 130, 22, Rgb{156, 224, 160}); };
    const auto missing = [&](int column) { return colourPixels(panel, 247 + 130 * column, 516, 130, 22, Rgb{255, 176, 112}); };
    for (int column = 0; column < 4; ++column) {
        EXPECT_GT(column < 2 ? added(column) : missing(column), 30) << "no word on the state of ingredient " << column;
        EXPECT_LT(column < 2 ? missing(column) : added(column), 5) << "the wrong word under ingredient " << column;
    }
    EXPECT_GT(colourPixels(panel, 280, 310, 60, 40, Rgb{245, 245, 240}), 1000) << "no cotton balls on the panel";
    EXPECT_GT(colourPixels(panel, 410, 310, 60, 40, Rgb{110, 200, 130}), 1000) << "no mint jelly on the panel";
    EXPECT_LT(colourPixels(panel, 540, 310, 60, 40, Rgb{110, 200, 130}) + colourPixels(panel, 540, 310, 60, 40, Rgb{245, 245, 240}),
              100)
        << "an ingredient the cellar did not give";
    // The tutorial waits for the two remarks (5 s each) to go.
    EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type rat_construction", 40));
    // Its card stands below the panel (gui/tutorial/tutorials.xml).
    const auto ratCard = [](const Picture& p) { return parchmentPixelsIn(p, 322, 584, 380, 150); };
    const Picture tutorial = s.waitFor([&](const Picture& p) { return ratCard(p) > 20000; });
    EXPECT_GT(ratCard(tutorial), 20000) << "no tutorial over the panel";
    // Its arrow points up at the row of ingredients it speaks of, and its
    // card stands clear of that row.
    expectArrowAt(tutorial, kRatRow, "rat_construction", true);
    EXPECT_LT(parchmentPixelsIn(tutorial, 232, 300, 560, 260), 500) << "the tutorial's card covers the ingredients";
    saveScreenshot(display_, s.window());
    // The first click closes the tutorial only; the panel's close button then closes it.
    s.click(980, 60);
    const Picture under = s.waitFor([&](const Picture& p) { return ratCard(p) < 500; });
    EXPECT_LT(ratCard(under), 500) << "the tutorial did not close";
    EXPECT_GT(ratBoard(under), 20000) << "the click that closed the tutorial closed the panel too";
    s.click(754, 226);
    EXPECT_LT(ratBoard(s.waitFor([](const Picture& p) { return ratBoard(p) < 1000; })), 1000)
        << "the close button left the panel open";

    // The cellar's sign climbs back up to the hall, whose door, opened on the
    // way down, shows its gold rim only while the pointer is on it.
    s.click(95, 48, 600, 100);
    // (Left of the cellar's plaque, whose teal letters pass for stars.)
    EXPECT_GT(s.waitForCount(0, 0, 820, 360, hallStar, 0, 60), 0) << "the cellar's sign did not lead to the hall";
    EXPECT_LT(doorRim(s.waitFor([](const Picture& p) { return doorRim(p) < 50; }, 30)), 50)
        << "the door keeps its outline with the pointer away";
    ASSERT_TRUE(xdotool(s.window(), {"80", "520"}));
    EXPECT_GT(doorRim(s.waitFor([](const Picture& p) { return doorRim(p) > 200; }, 30)), 200)
        << "no outline with the pointer on the door";
    ASSERT_TRUE(xdotool(s.window(), {"600", "100"}));
    EXPECT_LT(doorRim(s.waitFor([](const Picture& p) { return doorRim(p) < 50; }, 30)), 50)
        << "the door's outline stays after the pointer left";

    // The brindle region's mill cannot be visited: its click closes the map
    // and the keeper says why.
    travelByTheMap(s, 228, 185, "mill");
    const Picture mill = s.waitFor([](const Picture& p) { return countWelcomePortrait(p) > 400; }, 10);
    EXPECT_GT(countWelcomePortrait(mill), 400) << "the mill's click said nothing on screen";
    EXPECT_GT(countWelcomeFrame(mill), 5000) << "the mill's click said nothing on screen";
    saveScreenshot(display_, s.window());
    s.click(980, 60);
    // The brindle region's page, its restful pines: the second group loads.
    travelByTheMap(s, 228, 265, "ep1_restful_pines");
    const Picture pinesScene = s.waitFor([](const Picture& p) { return pinesForest(p) > 40000; }, 60);
    EXPECT_GT(pinesForest(pinesScene), 40000) << "no restful pines";
    // The pines lead nowhere but by the map: no way-out sign stands at their
    // foot (the puzzle's sign, cream letters on a dark plate, leads here).
    EXPECT_LT(colourPixels(pinesScene, 412, 600, 200, 80, Rgb{240, 230, 200}), 20) << "a sign in the pines leads nowhere";
    LogWatch pinesMusic(s.log().path());
    pinesMusic.markEnd();
    saveScreenshot(display_, s.window());
    // The pines' music, its one track of eleven seconds and then six of the
    // game's seconds of quiet, past its fade-in: four seconds of the
    // recording from a start the game logs once the pines show.  The track
    // the level change started may have run out while a starved machine
    // loaded the pines, and its quiet may stretch over many slow frames; a
    // track started here still plays as the trophy room takes over.
    ASSERT_TRUE(pinesMusic.waitFor("TSoundPlayer: level music \"music/location_01\" starts over", 180))
        << "the pines' music did not start while they showed";
    const long pinesPlaying = WaveGain::recordedSamples(wav_);
    for (const auto deadline = Clock::now() + std::chrono::seconds(180);
         WaveGain::recordedSamples(wav_) < pinesPlaying + 4 * WaveGain::kRate && Clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_GE(WaveGain::recordedSamples(wav_), pinesPlaying + 4 * WaveGain::kRate) << "the recording stopped in the pines";

    // The trophy room, entered with two cards, shows their tutorial at once.
    const long leavingPines = WaveGain::recordedSamples(wav_);
    LogWatch pinesStop(s.log().path());
    pinesStop.markEnd();
    s.click(976, 726, 600, 300);
    const bool pinesStopLogged = pinesStop.waitFor("TSoundPlayer: level music \"music/location_01\" stops over 0.50 s", 120);
    // The pines' music was told to stop no later than here in the recording.
    const long pinesStopped = WaveGain::recordedSamples(wav_);
    EXPECT_GT(trophyWall(s.waitFor([](const Picture& p) { return trophyWall(p) > 60000; }, 60)), 60000)
        << "no trophy room";
    expectTutorialClosedByAClick(s, "social_card_2", true, &kAlbum);
    // The golden spoon stands on the third shelf (134, 416); a click on it
    // opens its box with its cup beside the text (at 568, 318), closed by
    // its button.
    EXPECT_GT(countMatching(s.read(), 134, 416, 96, 96, [](const Rgb& c) { return c.r >= 100 && c.r >= c.b + 50 && c.g >= c.b + 30; }),
              500)
        << "no golden spoon";
    s.click(182, 464, 600, 200);
    const Picture spoonBox = s.waitFor([](const Picture& p) { return boxCloseButton(p) > 1000; });
    EXPECT_GT(boxCloseButton(spoonBox), 1000) << "no box for the golden spoon";
    EXPECT_GT(colourPixels(spoonBox, 568, 318, 96, 96, Rgb{230, 180, 50}), 500) << "no spoon's cup in its box";
    EXPECT_FALSE(s.log().holds("lists no box")) << "the box list lacks the spoon";
    saveScreenshot(display_, s.window());
    s.click(512, 432, 600, 200);
    EXPECT_LT(boxCloseButton(s.waitFor([](const Picture& p) { return boxCloseButton(p) < 100; })), 100)
        << "the spoon's box did not close";
    // The album shows the two cards on its first spread; its close button goes back.
    s.click(110, 698, 600, 300);
    const auto albumGreen = [](const Picture& p) { return colourPixels(p, 0, 100, 100, 500, Rgb{25, 61, 42}); };
    const Picture album = s.waitFor([&](const Picture& p) { return albumGreen(p) > 30000; });
    EXPECT_GT(albumGreen(album), 30000) << "no album";
    EXPECT_GT(colourPixels(album, 200, 140, 220, 260, Rgb{49, 49, 133}) + colourPixels(album, 200, 140, 220, 260, Rgb{60, 60, 150}),
              5000)
        << "no moth keeper card";
    EXPECT_GT(countMatching(album, 600, 140, 220, 260, [](const Rgb& c) { return c.r >= 150 && c.g >= 90 && c.b <= 60 && c.r >= c.g + 40; }),
              20000)
        << "no lantern girl card";
    saveScreenshot(display_, s.window());
    s.click(512, 722, 600, 300);
    EXPECT_GT(trophyWall(s.waitFor([](const Picture& p) { return trophyWall(p) > 60000; })), 60000) << "the album did not close";
    // The viewer: the intro seen in the hall is unlocked and replays; Esc ends it.
    s.click(512, 697, 600, 300);
    const auto unlocked = [](const Picture& p) { return colourPixels(p, 290, 210, 180, 36, Rgb{40, 70, 110}); };
    const auto locked = [](const Picture& p) { return colourPixels(p, 550, 210, 180, 36, Rgb{70, 70, 74}); };
    const Picture viewer = s.waitFor([&](const Picture& p) { return unlocked(p) > 3000; });
    EXPECT_GT(unlocked(viewer), 3000) << "the intro's button is not enabled";
    EXPECT_GT(locked(viewer), 3000) << "the outro's button is enabled before the outro was seen";
    LogWatch replay(s.log().path());
    replay.markEnd();
    s.click(380, 228, 600, 300);
    EXPECT_GE(introPixels(waitForIntro(display_, s.window(), replay)), 1024 * 700 * 95 / 100) << "the viewer did not replay the intro";
    s.key("Escape");
    EXPECT_GT(unlocked(s.waitFor([&](const Picture& p) { return unlocked(p) > 3000; })), 3000) << "Esc did not end the replay";
    s.click(512, 642, 600, 300);
    EXPECT_GT(trophyWall(s.waitFor([](const Picture& p) { return trophyWall(p) > 60000; })), 60000) << "the viewer did not close";
    // Back in the pines their music starts again: the recording up to here
    // is the trophy room's.
    const long leavingRoom = WaveGain::recordedSamples(wav_);
    s.click(920, 697, 600, 300);
    EXPECT_GT(pinesForest(s.waitFor([](const Picture& p) { return pinesForest(p) > 40000; }, 60)), 40000)
        << "the room's exit did not lead back to the pines";
    EXPECT_EQ(s.close(), 0);

    // What the device played: the menu's music rose from silence over its
    // half-second fade-in, and the pines' music fell over its half-second
    // fade-out as the trophy room took over.  Each fade's length is the
    // game's, which it logs when it starts or stops the music; in the
    // recording a fade lasts as long as the sound worker's passes, which a
    // starved machine spaces out as it pleases, so the recording shows only
    // where the music began, played and went.
    WaveGain recording;
    ASSERT_TRUE(recording.readRecording(wav_)) << wav_;
    EXPECT_TRUE(inOrder(s.ownLog(), {"TSoundPlayer: music \"/Music/main_menu\" starts over 0.50 s", kPlayTaken}))
        << "the menu's music did not fade in";
    // The menu's music begins silent at its first sample and rises to its
    // level.
    const MusicInRecording menu = findMusic(recording, "music/main_menu.ogg", 0, beforePlay, 1.0, 1.5, {0.8, 2.5});
    if (menu.start >= 0) {
        const std::vector<double> rise = menu.relative(0.0, 40);
        EXPECT_LT(rise[0], 0.2) << "the menu's music began loud";
        EXPECT_NE(std::find_if(rise.begin(), rise.end(), [](double g) { return g > 0.8; }), rise.end())
            << "the menu's music did not rise to its level";
    }
    // The pines' music fades out over half a second as the trophy room takes
    // over: the game says so when it stops the track.  The recording cannot
    // time the fall: its writer and the sound worker's passes run when a
    // starved machine lets them, and the trophy room's own sounds swamp the
    // track's gain in short blocks.  So the recording is asked only whether
    // the track plays, where any part of it matches best: in the seconds
    // before the pines were left, and not in the room from a second and a
    // half after the stop (its gain's median there in fifth-of-a-second
    // blocks, which the room's sounds scatter around nothing).
    EXPECT_TRUE(pinesStopLogged)
        << "the pines' music did not fade out as the trophy room took over";
    const MusicInRecording pines = findMusic(recording, "music/location_01.ogg", pinesPlaying - 2 * WaveGain::kRate,
                                             leavingPines + WaveGain::kRate, 1.0, 3.0, {1.0, 4.0});
    if (pines.start >= 0) {
        const long length = pines.wave.referenceLength();
        // The median gain in fifth-of-a-second blocks of recording [from, to)
        // with the track's turn from `start`, NaN where it cannot be told;
        // the blocks in % for messages.
        const auto median = [&](long start, long from, long to, std::string& series) {
            const std::vector<double> g = pines.wave.gains(
                start, from, std::max(0L, to - from) / (WaveGain::kRate / 5), WaveGain::kRate / 5);
            for (double v : g)
                if (!std::isnan(v))
                    series += std::to_string(std::lround(v / pines.full * 100)) + " ";
            return medianGain(g) / pines.full;
        };
        // Where the track plays in recording [lo, hi), as the recording
        // sample its first would play at: the best match of any of its parts
        // there (a starved stream may have stalled and put it behind where
        // it began); its correlation in `score`.
        const auto playsAt = [&](long lo, long hi, double& score) {
            const long part = 3 * WaveGain::kRate / 2;
            long best = -1;
            score = 0;
            for (long from = 0; from + part <= length; from += WaveGain::kRate / 4) {
                double matched = 0;
                const long at = pines.wave.align(lo, hi, from, part, 0.0, &matched);
                if (at >= 0 && matched > score) {
                    score = matched;
                    best = at;
                }
            }
            return best;
        };
        // The seconds before the pines were left.
        double score = 0;
        const long leftFrom = std::max(pines.start, leavingPines - 4 * WaveGain::kRate);
        std::string series;
        const double whenLeft = median(playsAt(leftFrom, leavingPines, score), leftFrom, leavingPines, series);
        std::printf("the pines' music when they were left: gain %.2f, correlation %.2f\n", whenLeft, score);
        EXPECT_GT(whenLeft, 0.5) << "the pines' music was not playing when they were left; its gains in %: " << series;
        // The trophy room, from a second and a half after the stop.
        const long roomFrom = pinesStopped + 3 * WaveGain::kRate / 2;
        const long roomTo = std::min(leavingRoom, roomFrom + 15 * WaveGain::kRate);
        ASSERT_GT(roomTo - roomFrom, 3 * WaveGain::kRate) << "the stay in the trophy room is too short to hear";
        series.clear();
        const double inRoom = median(playsAt(roomFrom, roomTo, score), roomFrom, roomTo, series);
        std::printf("the pines' music in the trophy room: gain %.2f, correlation %.2f\n", inRoom, score);
        EXPECT_FALSE(inRoom >= 0.4) << "the pines' music played on in the trophy room; its gains in %: " << series;
    }

    EXPECT_TRUE(cleanLog(s.ownLog()));
    const std::string shared = dataFile(folder_, "Gloamwick Shared/0/shared_save.xml");
    EXPECT_TRUE(inOrder(shared, {"<trophies>", "<trophy id=\"golden_spoon\" />", "<social_cards>",
                                 "<card id=\"socialcards/cards/moth_keeper.gui\" />",
                                 "<card id=\"socialcards/cards/lantern_girl.gui\" />", "<cut_scenes>",
                                 "<cut_scene id=\"episode1_intro\" />", "<tutorials>", "<tutorial id=\"social_card_1\" />",
                                 "<tutorial id=\"trophy\" />", "<tutorial id=\"rat_construction\" />",
                                 "<tutorial id=\"social_card_2\" />"}))
        << shared;
}

// The profiles list opened from the menu's profiles button.
void openTheProfilesList(Session& s)
{
    s.click(860, 342);
    EXPECT_GT(s.waitForCount(0, 0, 1024, 768, dialogOak, 20000), 20000) << "no profiles list";
}

// The create dialog, opened from the list in the game's window: the name
// typed and Enter make the profile, which the menu then plays.
void makeAProfileInTheWindow(Session& s, const std::string& name)
{
    EXPECT_GT(s.waitForCount(0, 0, 1024, 768, dialogOak, 20000), 20000) << "no create dialog";
    ASSERT_TRUE(xdotool(s.window(), {"10", "10", "type", "--delay", "700", name}));
    ASSERT_TRUE(xdotool(s.window(), {"10", "10", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (countPixels(s.display(), s.window(), 0, 0, 1024, 768, dialogOak) > 2000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(countPixels(s.display(), s.window(), 0, 0, 1024, 768, dialogOak), 2000) << "the dialog stays";
}

// The name labels' red ink of the profile in play, in slot `slot`'s label.
int markedSlotInk(const Picture& p, int slot)
{
    return colourPixels(p, 340, 230 + 66 * slot, 180, 32, Rgb{145, 27, 24});
}

// A tutorial comes up in the play of the profile that brought it, never in
// another's.  Ida rings the bell, and its card and trophy tutorials come up.
// Bob, made then, plays into the cellar, where the rat panel's own tutorial
// comes up and none of Ida's before it.  The profiles list marks the profile
// in play, and a click on another moves the mark to it.
TEST_F(EpisodeRun, ATutorialShowsOnlyInThePlayOfTheProfileThatBroughtIt)
{
    Session s(folder_, display_);
    ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Ida"));
    takeTheKey(s);
    ringTheBell(s);
    exitThroughTheHudMenu(s);

    openTheProfilesList(s);
    // The list's "New profile", left of its "Close".
    s.click(412, 565);
    makeAProfileInTheWindow(s, "Bob");
    s.log().markEnd();
    const size_t switched = s.log().text().size();
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
    takeTheKey(s);
    goDownToTheCellar(s);
    s.click(290, 280);
    EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type rat_construction", 40));
    const std::string bobs = s.log().text().substr(switched);
    for (const char* type : {"social_card_1", "trophy"})
        EXPECT_EQ(bobs.find(std::string("Tutorial before init from XML. Type ") + type), std::string::npos)
            << "Ida's tutorial " << type << " came up in Bob's play";
    // Its card stands below the panel (gui/tutorial/tutorials.xml).
    const auto ratCard = [](const Picture& p) { return parchmentPixelsIn(p, 322, 584, 380, 150); };
    const Picture tutorial = s.waitFor([&](const Picture& p) { return ratCard(p) > 20000; });
    EXPECT_GT(ratCard(tutorial), 20000) << "no tutorial over the panel";
    s.click(980, 60);
    EXPECT_LT(ratCard(s.waitFor([&](const Picture& p) { return ratCard(p) < 500; })), 500);
    s.click(754, 226);
    EXPECT_LT(ratBoard(s.waitFor([](const Picture& p) { return ratBoard(p) < 1000; })), 1000);
    exitThroughTheHudMenu(s);

    // Bob in play is marked; a click on Ida moves the mark to her.
    openTheProfilesList(s);
    Picture list = s.read();
    EXPECT_GT(markedSlotInk(list, 1), 25) << "the profile in play is not marked";
    EXPECT_LT(markedSlotInk(list, 0), 5);
    s.click(432, 245);
    list = s.waitFor([](const Picture& p) { return markedSlotInk(p, 0) > 25; }, 10);
    saveScreenshot(s.display(), s.window());
    EXPECT_GT(markedSlotInk(list, 0), 25) << "the profile just chosen is not marked";
    EXPECT_LT(markedSlotInk(list, 1), 5) << "the profile chosen before keeps its mark";
    s.click(626, 245);
    EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 60), 20000) << "no menu after the list";
    EXPECT_GT(s.waitForCount(40, 32, 260, 36, darkInk, 100), 100) << "no profile name on the plate";
    EXPECT_EQ(s.close(), 0);
    // Bob's profile, just made, has no save for the menu to read yet.
    const std::string noSaveYet = "could not open file: " + folder_.path() + "/data/Gloamwick/Episode01/1/save.xml";
    std::string logged = s.ownLog();
    for (size_t at = logged.find(noSaveYet); at != std::string::npos; at = logged.find(noSaveYet))
        logged.erase(logged.rfind('\n', at) + 1, logged.find('\n', at) - logged.rfind('\n', at));
    EXPECT_TRUE(cleanLog(logged));
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/shared_save.xml").find("<tutorial id=\"social_card_1\""),
              std::string::npos);
    EXPECT_EQ(dataFile(folder_, "Gloamwick Shared/1/shared_save.xml").find("<tutorial id=\"social_card_1\""),
              std::string::npos);
}

// A shorter way through the hall and the cellar, left through the HUD's
// menu: the save holds the round, the items, the flags, the journal and the
// map, the shared file the trophy, cards, scene and tutorials.  The next
// start on the same folders knows the profile, and play goes on in the
// cellar with the bar's items, the same journal, the map's regions, the
// finished round and no tutorial shown again.
TEST_F(EpisodeRun, SavesTheRouteAndGoesOnAfterARestart)
{
    Picture journal;
    {
        Session s(folder_, display_);
        ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Bo"));
        takeTheKey(s);
        ringTheBell(s);
        playTheAtticRound(s);
        goDownToTheCellar(s);
        s.click(230, 550);
        EXPECT_TRUE(s.log().waitFor("TInventoryModel::AddItemToInventory(\"invisi_glue\")"));
        // The glue's record is the first beside the journal's first page: the
        // journal's tutorial points at its button, which a click there closes
        // (while its card shows, the bar does not come up).
        EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type journal")) << "no journal tutorial";
        const Picture card = s.waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; });
        EXPECT_GT(parchmentPixels(card), 20000) << "no card of the journal tutorial";
        expectArrowAt(card, kJournalButton, "journal");
        s.click(50, 726, 600, 400);
        EXPECT_LT(parchmentPixels(s.waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "a click on the journal button did not close its tutorial";
        EXPECT_EQ(itemsInTheBar(s, 2), 2) << "not the key and the glue in the bar";
        journal = openTheJournal(s);
        // The first page's title on the left page, the glue record's picture
        // (the violet band of its glue pot) on the right one.
        EXPECT_GT(colourPixels(journal, 112, 100, 360, 44, Rgb{74, 42, 20}), 100) << "no first page in the journal";
        EXPECT_GT(colourPixels(journal, 540, 128, 160, 160, Rgb{150, 90, 200}), 1200) << "no glue record in the journal";
        exitThroughTheHudMenu(s);
        EXPECT_EQ(s.close(), 0);
        EXPECT_TRUE(cleanLog(s.ownLog()));
    }
    const std::string save = dataFile(folder_, "Gloamwick/Episode01/0/save.xml");
    // The attic's first round is finished (the table's first int32 is 1) and
    // its found flags are kept; the bar holds the key and the glue.
    EXPECT_NE(save.find("<hobs_finished>01000000"), std::string::npos) << save.substr(0, 300);
    for (const char* blob : {"<hobs_game_indexes00>", "<hob_000>", "<hob_001>", "<hob_002>"})
        EXPECT_NE(save.find(blob), std::string::npos) << blob;
    EXPECT_NE(save.find("6B65790000"), std::string::npos) << "no key in the inventory blob";
    EXPECT_NE(save.find("696E766973695F676C7565"), std::string::npos) << "no glue in the inventory blob";
    EXPECT_TRUE(inOrder(save, {"<inventory />", "<flag_system>", "<parameter name=\"trophy_tutorial_shown\" value=\"yes\" />",
                               "</flag_system>", "<journal>", "<record name=\"GUI/Journal/records/first_page.gui\" />",
                               "<record name=\"GUI/Journal/records/glue.gui\" />",
                               "</journal>", "<map>", "<region name=\"old_marrow\" />", "<region name=\"brindle\" />",
                               "<location name=\"hall\" />", "<location name=\"ep1_restful_pines\" />",
                               "<location name=\"cellar\" />", "<current_region name=", "</map>"}))
        << save.substr(save.find("<inventory"));
    const std::string shared = dataFile(folder_, "Gloamwick Shared/0/shared_save.xml");
    EXPECT_TRUE(inOrder(shared, {"<trophy id=\"golden_spoon\" />", "<card id=\"socialcards/cards/moth_keeper.gui\" />",
                                 "<card id=\"socialcards/cards/lantern_girl.gui\" />", "<cut_scene id=\"episode1_intro\" />",
                                 "<tutorial id=\"social_card_1\" />", "<tutorial id=\"trophy\" />",
                                 "<tutorial id=\"journal\" />"}))
        << shared;
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/profiles_list.xml").find("<last_profile name=\"Bo\" />"), std::string::npos);

    Session s(folder_, display_);
    ASSERT_TRUE(s.start()) << "no window in the second run";
    // The profile is current again: the menu with its name, no dialog.
    pressPlay(display_, s.window(), folder_.path() + "/program.log");
    EXPECT_LT(countPixels(display_, s.window(), 0, 0, 1024, 768, dialogOak), 2000) << "a profile was asked for again";
    const Picture cellar = s.waitFor([](const Picture& p) { return barrelPixels(p) > 2000; }, 180);
    EXPECT_GT(barrelPixels(cellar), 2000) << "play did not go on in the cellar";
    EXPECT_LT(introPixels(cellar), 1024 * 700 / 2) << "the intro played again";
    EXPECT_EQ(itemsInTheBar(s, 2), 2) << "the bar lost its items";
    // The cards read back queue their tutorial again; it was shown before, so
    // it is dropped.
    EXPECT_TRUE(s.log().waitFor("Show TUTORIAL social_card_1"));
    EXPECT_FALSE(s.log().holds("Tutorial before init from XML")) << "a tutorial shown before came up again";
    EXPECT_LT(parchmentPixels(s.read()), 500) << "a tutorial card over the cellar";
    const Picture again = openTheJournal(s);
    EXPECT_LT(countChanged(journal, again, 62, 74, 900, 620), 900 * 620 / 100) << "the journal's pages changed";
    // The map still knows the hall's region, and the hatch goes on with the
    // attic's second round.
    travelByTheMap(s, 148, 185, "hall");
    EXPECT_GT(waitForPixels(display_, s.window(), 0, 0, 1024, 360, hallStar, 0, 60), 0) << "no hall";
    s.clickUntilTaken(930, 620, "CallLuaEventOnLMouseUp(hatch, ", 600, 300);
    EXPECT_TRUE(s.log().waitFor("attic round1 onEnter")) << "the finished round was played again";
    EXPECT_EQ(s.close(), 0);
    const std::string log = s.ownLog();
    EXPECT_EQ(log.find("could not open file"), log.npos) << "a file was missed after the restart";
    EXPECT_TRUE(cleanLog(log));
}

// A note of `type` comes up as its card, its arrow at the trophies button,
// and stays for as long as the game runs on without a click: two of the
// frame loop's memory lines later (five seconds of the game's own time
// between them) the card is still there and no other note has come.  A
// click then closes it; with `last` the card is then gone (else the next
// note may take its place at once).
void expectNoteUntilClicked(Session& s, const std::string& type, bool last)
{
    ASSERT_TRUE(s.log().waitFor("Tutorial before init from XML. Type " + type, 120))
        << "no note " << type << "; the log ends:\n" << s.log().tail();
    const size_t shown = s.log().text().size();
    const Picture card = s.waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; });
    ASSERT_GT(parchmentPixels(card), 20000) << "no card of the note " << type;
    expectArrowAt(card, kTrophiesButton, type);
    saveScreenshot(s.display(), s.window());
    EXPECT_TRUE(s.log().waitFor("[MEM_02]") && s.log().waitFor("[MEM_02]")) << "the game stopped running";
    EXPECT_GT(parchmentPixels(s.read()), 20000) << "the note " << type << " went without a click";
    EXPECT_EQ(s.log().text().find("Tutorial before init from XML", shown), std::string::npos)
        << "another note came over " << type;
    s.click(980, 60);
    if (last) {
        EXPECT_LT(parchmentPixels(s.waitFor([](const Picture& p) { return parchmentPixels(p) < 500; })), 500)
            << "a click did not close the note " << type;
    }
}

// The bell's notes wait while its words show; the window closed then (as
// Alt+F4 closes it), before either came, does not lose them: the next start
// brings the card note and then the trophy note over the hall, each
// staying until it is clicked, and once seen neither is kept for a start
// after that.
TEST_F(EpisodeRun, NotesQueuedButNotYetShownComeAfterTheExitAndTheNextStart)
{
    {
        Session s(folder_, display_);
        ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Nell"));
        // The bell rung, and the window closed as soon as the log tells that
        // both its notes wait (the trophy's is queued the frame after the
        // ring): its words hold them back for four seconds of the game's
        // clock, which runs no faster than the wall's.
        ASSERT_TRUE(pressUntilTaken(
            s.log(), [&] { return xdotool(s.window(), {"330", "315", "mousedown", "1", "sleep", "0.2", "mouseup", "1"}); },
            "CallLuaEventOnLMouseUp(bell, "))
            << "the bell took no click; the log ends:\n" << s.log().tail();
        ASSERT_TRUE(s.log().waitFor("Queue TUTORIAL social_card_1") && s.log().waitFor("Queue TUTORIAL trophy"))
            << "the bell queued no notes; the log ends:\n" << s.log().tail();
        EXPECT_EQ(s.close(), 0);
        const std::string first = s.ownLog();
        ASSERT_EQ(first.find("Tutorial before init from XML"), std::string::npos)
            << "a note came before the window was closed; the log ends:\n" << s.log().tail();
        EXPECT_NE(first.find("[04] stage 4 SAVE"), std::string::npos) << "the exit did not save";
        EXPECT_TRUE(cleanLog(first));
    }
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/shared_save.xml").find("<trophy id=\"golden_spoon\" />"),
              std::string::npos);

    Session s(folder_, display_);
    ASSERT_TRUE(s.start()) << "no window in the second run";
    pressPlay(display_, s.window(), folder_.path() + "/program.log");
    ASSERT_NO_FATAL_FAILURE(expectNoteUntilClicked(s, "social_card_1", false));
    ASSERT_NO_FATAL_FAILURE(expectNoteUntilClicked(s, "trophy", true));
    EXPECT_EQ(s.close(), 0);
    EXPECT_TRUE(cleanLog(s.ownLog()));
    const std::string shared = dataFile(folder_, "Gloamwick Shared/0/shared_save.xml");
    EXPECT_TRUE(inOrder(shared, {"<tutorial id=\"social_card_1\" />", "<tutorial id=\"trophy\" />"})) << shared;
    EXPECT_EQ(shared.find("<queued "), std::string::npos) << "a note seen is kept to come again:\n" << shared;
}

// A user data folder named in Latin-1 holds the profiles.  A list that
// cannot be read, and then one naming no profile, are each kept beside the
// new list while the player makes a profile and plays into the hall, whose
// entry saves; the second profile takes a slot of its own.  A start without
// a sound device keeps the stored volumes, the files load again, and the
// missing device is logged once, the effects of the menu's buttons not at all.
TEST_F(EpisodeRun, KeepsUnreadableListsAsideAndTheFilesInALatin1FolderWithOrWithoutSound)
{
    const std::string data = folder_.path() + "/caf\xE9";
    const std::string shared = data + "/Gloamwick Shared";
    const std::string list = shared + "/profiles_list.xml";
    const std::vector<std::string> latin1{"XDG_DATA_HOME=" + data};
    const auto write = [](const std::string& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    };
    std::filesystem::create_directories(shared);
    const std::string garbage = "\x01<profiles_list><profile name=";
    const std::string empty = "<profiles_list><last_profile name=\"\"/></profiles_list>";
    write(list, garbage);
    {
        Session s(folder_, display_);
        ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Ann", latin1));
        EXPECT_TRUE(s.log().holds("##### SAVE! #####"));
        EXPECT_EQ(s.close(), 0);
    }
    EXPECT_EQ(ProgramFolder::read(list + ".damaged"), garbage);
    EXPECT_NE(ProgramFolder::read(list).find("<profile name=\"Ann\" slot_number=\"0\""), std::string::npos);
    const std::string annSave = ProgramFolder::read(data + "/Gloamwick/Episode01/0/save.xml");
    EXPECT_NE(annSave.find("<flag_system>"), std::string::npos);

    write(list, empty);
    {
        Session s(folder_, display_);
        ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Bea", latin1));
        EXPECT_EQ(s.close(), 0);
        EXPECT_EQ(s.ownLog().find("Couldn't create file for write!"), std::string::npos);
    }
    EXPECT_EQ(ProgramFolder::read(list + ".damaged.1"), empty);
    EXPECT_NE(ProgramFolder::read(list).find("<last_profile name=\"Bea\" />"), std::string::npos);
    EXPECT_NE(ProgramFolder::read(data + "/Gloamwick/Episode01/1/save.xml").find("<flag_system>"), std::string::npos);
    EXPECT_EQ(ProgramFolder::read(data + "/Gloamwick/Episode01/0/save.xml"), annSave) << "Ann's save was written over";

    std::string options;
    for (const char* name : {"music_volume", "environment_volume", "sfx_voice_volume"})
        options += std::string("<") + name + " value=\"0.300000\" />";
    write(shared + "/1/options.xml", "<options>" + options + "<full_screen value=\"0.000000\" /></options>");
    {
        Session s(folder_, display_);
        std::vector<std::string> silent = latin1;
        silent.push_back("ALSOFT_DRIVERS=nosuch");
        ASSERT_TRUE(s.start(silent));
        EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 60), 20000) << "no menu";
        EXPECT_LT(countPixels(display_, s.window(), 0, 0, 1024, 768, dialogOak), 2000) << "a profile was asked for";
        // The credits and back: button clicks, each an effect played.
        expectCreditsFromTheMenu(display_, s.window());
        EXPECT_GT(s.waitForCount(0, 0, 1024, 120, menuSky, 20000, 30), 20000) << "no menu after the credits";
        EXPECT_EQ(s.close(), 0);
        const std::string log = s.ownLog();
        EXPECT_EQ(log.find("could not open file"), log.npos) << "the files did not load again";
        // Without a device: said once, and no line for each sound.
        const std::string absent = "SoundSystemAL: can't open any device";
        ASSERT_NE(log.find(absent), log.npos);
        EXPECT_EQ(log.find(absent, log.find(absent) + absent.size()), log.npos) << "the device's absence said twice";
        EXPECT_EQ(log.find("SoundMan: resource"), log.npos) << "a line for a sound";
    }
    const std::string stored = ProgramFolder::read(shared + "/1/options.xml");
    for (const char* name : {"music_volume", "environment_volume", "sfx_voice_volume"})
        EXPECT_NE(stored.find(std::string("<") + name + " value=\"0.300000\" />"), std::string::npos) << stored;
}

// The lines of `log` that hold `text`.
int linesHolding(const std::string& log, const std::string& text)
{
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + text.size()))
        ++count;
    return count;
}

// The menu as the stored options bring it; a full screen is left through
// the options, so that play is read at the window's own size.
void atTheMenuInAWindow(Session& s)
{
    const auto deadline = Clock::now() + std::chrono::seconds(180);
    while (countIn(s.display(), s.window(), onScreen(s.display(), s.window(), 0, 0, 1024, 120), menuSky) <= 20000 &&
           Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(s.display(), s.window(), &attributes));
    if (attributes.width != 1024) {
        ASSERT_NO_FATAL_FAILURE(leaveFullScreenThroughTheOptions(s, false));
    }
    ASSERT_GT(countPixels(s.display(), s.window(), 0, 0, 1024, 120, menuSky), 20000) << "no menu";
}

// The profile's folders go away between plays: without "Gloamwick Shared/0"
// (the options with it) the next play
// writes the options, the shared save and the save again, and keeps what it
// played; without "Gloamwick/Episode01/0" play starts over and its save is
// written again.  Then the save folder refuses new files (read-only): at the
// hall the box says the progress could not be saved and why, once, while the
// play goes on and its shared progress is still kept; the old save stays as
// it was.
TEST_F(EpisodeRun, WritesTheFilesAgainWhenTheirFoldersAreGoneAndTellsWhenTheSaveCannotBeWritten)
{
    const std::string data = folder_.path() + "/data";
    const std::string sharedFolder = data + "/Gloamwick Shared/0";
    const std::string saveFolder = data + "/Gloamwick/Episode01/0";
    const std::string key = "6B65790000";  // the key in the inventory blob
    {
        Session s(folder_, display_);
        ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Max"));
        EXPECT_EQ(s.close(), 0);
    }
    ASSERT_FALSE(dataFile(folder_, "Gloamwick Shared/0/options.xml").empty());
    ASSERT_FALSE(dataFile(folder_, "Gloamwick/Episode01/0/save.xml").empty());
    std::filesystem::remove_all(sharedFolder);
    {
        Session s(folder_, display_);
        ASSERT_TRUE(s.start());
        ASSERT_NO_FATAL_FAILURE(atTheMenuInAWindow(s));
        pressPlay(display_, s.window(), folder_.path() + "/program.log");
        EXPECT_GT(waitForPixels(display_, s.window(), 0, 0, 1024, 360, hallStar, 0, 180), 0) << "no hall";
        takeTheKey(s);
        EXPECT_EQ(s.close(), 0);
        const std::string log = s.ownLog();
        EXPECT_NE(log.find("The missing folder \"" + sharedFolder + "\" was made"), std::string::npos);
        EXPECT_EQ(log.find("Couldn't create file for write!"), std::string::npos);
        EXPECT_TRUE(cleanLog(log));
    }
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/options.xml").find("<music_volume value="), std::string::npos);
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/shared_save.xml").find("<tutorials"), std::string::npos);
    EXPECT_NE(dataFile(folder_, "Gloamwick/Episode01/0/save.xml").find(key), std::string::npos)
        << "the key taken in the play was lost";
    std::filesystem::remove_all(saveFolder);
    {
        Session s(folder_, display_);
        ASSERT_TRUE(s.start());
        ASSERT_NO_FATAL_FAILURE(atTheMenuInAWindow(s));
        // No save: the hall's first visit again, with its intro.
        ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
        takeTheKey(s);
        EXPECT_EQ(s.close(), 0);
        const std::string log = s.ownLog();
        EXPECT_EQ(log.find("Couldn't create file for write!"), std::string::npos);
        EXPECT_TRUE(cleanLog(log));
    }
    const std::string oldSave = dataFile(folder_, "Gloamwick/Episode01/0/save.xml");
    EXPECT_NE(oldSave.find(key), std::string::npos) << "the key taken in the play was lost";
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/shared_save.xml").find("<cut_scene id=\"episode1_intro\" />"),
              std::string::npos);

    UnwritableFolder readOnly(saveFolder);
    if (readOnly.how().empty())
        GTEST_SKIP() << "the save folder cannot be made read-only here";
    SCOPED_TRACE("the save folder is read-only " + readOnly.how());
    {
        Session s(folder_, display_);
        ASSERT_TRUE(s.start());
        ASSERT_NO_FATAL_FAILURE(atTheMenuInAWindow(s));
        pressPlay(display_, s.window(), folder_.path() + "/program.log");
        // The hall's entry saves, and its box tells why that failed.
        const Picture box = s.waitFor([](const Picture& p) { return boxCloseButton(p) > 1000; }, 180);
        EXPECT_GT(boxCloseButton(box), 1000) << "no box at the hall";
        saveScreenshot(display_, s.window());
        EXPECT_TRUE(s.log().waitFor(std::string("TMessageBoxXmlParser: box \"save_failed\" says \"Your progress could "
                                                "not be saved: ") + std::strerror(readOnly.error()) + "\""));
        // Its text, in the box's pale ink, on the plate above the button.
        EXPECT_GT(countMatching(box, 372, 316, 280, 88, [](const Rgb& c) { return near(c, Rgb{248, 236, 224}, 40); }), 150)
            << "no words in the box";
        s.click(512, 432, 600, 300);
        EXPECT_LT(boxCloseButton(s.waitFor([](const Picture& p) { return boxCloseButton(p) < 100; })), 100)
            << "the box did not close";
        // Play goes on: the saved key is in the bar, the bell rings.
        EXPECT_EQ(itemsInTheBar(s, 1), 1) << "the key did not come back from the old save";
        ringTheBell(s);
        exitThroughTheHudMenu(s);
        // The exit's save failed too: the player, who closed the first box,
        // is told again at the menu, and that box closes the same way.
        const Picture again = s.waitFor([](const Picture& p) { return boxCloseButton(p) > 1000; }, 30);
        EXPECT_GT(boxCloseButton(again), 1000) << "the save that failed again was not told";
        saveScreenshot(display_, s.window());
        s.click(512, 432, 600, 300);
        EXPECT_LT(boxCloseButton(s.waitFor([](const Picture& p) { return boxCloseButton(p) < 100; })), 100)
            << "the second box did not close";
        EXPECT_EQ(s.close(), 0);
        const std::string log = s.ownLog();
        EXPECT_EQ(linesHolding(log, "box \"save_failed\" says"), 2);
        // The hall's entry and the HUD menu's exit each tried (the menu's exit saves no progress).
        EXPECT_EQ(linesHolding(log, "Could not save file " + saveFolder + "/save.xml"), 2);
    }
    readOnly.writableAgain();
    EXPECT_EQ(dataFile(folder_, "Gloamwick/Episode01/0/save.xml"), oldSave) << "the old save changed";
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/0/shared_save.xml").find("<trophy id=\"golden_spoon\" />"),
              std::string::npos)
        << "the shared progress was held back by the save";
}

// An author edits the running game's own copy of the content: a menu button
// moved; in the hall the HUD's layout saved broken, mended, then with a
// comment, the HUD used after each save; the feather's animation set; back at
// the menu the buttons' font and a glow's particle layout.  Each edit shows,
// the broken save changes nothing, and the game ends cleanly.
TEST_F(EpisodeRun, ShowsLiveEditsOfItsContentAndStaysClean)
{
    const std::string program = programWithOwnContent(folder_.path() + "/program");
    ASSERT_FALSE(program.empty());
    const std::string content = folder_.path() + "/program/resources/";
    Session s(folder_, display_, program);
    ASSERT_NO_FATAL_FAILURE(startAtTheMenu(s, "Quill"));

    // Credits moves left of the other buttons; the menu's glows come back
    // on the layout read again.
    const auto parchment = [](const Picture& p, int x, int y) { return colourPixels(p, x, y, 240, 48, Rgb{222, 204, 160}); };
    const std::string menu = content + "gui/mainmenu/main_menu_ep1_all.gui";
    saveContent(menu, replaced(menu, "<position x=\"740\" y=\"382\" />", "<position x=\"340\" y=\"382\" />"));
    EXPECT_TRUE(s.log().waitFor("GuiUpdateListener: gui/mainmenu/main_menu_ep1_all.gui has changed, reloading"));
    const Picture moved = s.waitFor([&](const Picture& p) { return parchment(p, 340, 382) > 3000; });
    EXPECT_GT(parchment(moved, 340, 382), 3000) << "Credits did not move";
    EXPECT_LT(parchment(moved, 740, 382), 500) << "Credits stayed";
    EXPECT_GT(countMatching(s.waitFor([](const Picture& p) { return countMatching(p, 0, 0, 1024, 768, menuGlow) > 20; }),
                            0, 0, 1024, 768, menuGlow),
              20)
        << "no glow after the reload";
    saveScreenshot(display_, s.window());

    ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
    takeTheKey(s);

    // Broken: the HUD stays as it was.  The hint list from the bottle, the
    // journal the chosen hint opens, and the key in the bar.
    const std::string hudPath = content + "gui/hud/hud.gui";
    const std::string hud = ProgramFolder::read(hudPath);
    saveContent(hudPath, hud.substr(0, hud.rfind("</gui>")));
    EXPECT_TRUE(s.log().waitFor("GuiUpdateListener: reload failed"));
    s.click(846, 740, 700, 300);
    EXPECT_TRUE(s.log().waitFor("Hint Name: journal/hints/door"));
    EXPECT_GT(colourPixels(s.waitFor([](const Picture& p) { return colourPixels(p, 680, 600, 180, 45, Rgb{57, 38, 34}) > 2000; }),
                           680, 600, 180, 45, Rgb{57, 38, 34}),
              2000)
        << "no hint list after the broken save";
    saveScreenshot(display_, s.window());
    // The hint's row takes the press when the bottle empties.
    s.clickUntilTaken(720, 632, "gBottleTimer 0.000000", 720, 632);
    const Picture chosen = s.waitFor([](const Picture& p) { return journalPagePixels(p) > kJournalOpen; }, 60);
    EXPECT_GT(journalPagePixels(chosen), kJournalOpen) << "no journal after the hint";
    closeTheJournal(s);
    EXPECT_EQ(itemsInTheBar(s, 1), 1) << "no key in the bar after the broken save";

    // Mended, then with a comment: the HUD is read again each time, while
    // the emptied bottle fills.
    std::string commented = hud;
    commented.insert(commented.find("<gui>") + 5, "\n    <!-- The strip, edited. -->");
    for (const std::string& text : {hud, commented}) {
        saveContent(hudPath, text);
        EXPECT_TRUE(s.log().waitFor("GuiUpdateListener: gui/hud/hud.gui has changed, reloading"));
        EXPECT_EQ(itemsInTheBar(s, 1), 1) << "no key in the bar after the reload";
        openTheJournal(s);
        s.click(846, 740, 700, 300);
    }

    // The feather's look becomes the key's picture.
    const auto featherBrass = [](const Picture& p) {
        int count = 0;
        for (int y = 440; y < 600; ++y)
            for (int x = 740; x < 900; ++x)
                count += isBrass(p.at(x, y));
        return count;
    };
    EXPECT_LT(featherBrass(s.read()), 20) << "brass around the feather before the edit";
    const std::string feather = content + "anims/feather_object.animset";
    saveContent(feather, replaced(feather, "<key relative_time=\"0\">/episode01/hall/feather.png</key>",
                                  "<key relative_time=\"0\">/episode01/hall/key.png</key>"));
    EXPECT_GT(featherBrass(s.waitFor([&](const Picture& p) { return featherBrass(p) > 100; })), 100)
        << "the feather's animation set did not change its look";
    saveScreenshot(display_, s.window());

    exitThroughTheHudMenu(s);
    // The buttons' captions grow with their font.
    const auto playInk = [](const Picture& p) { return countMatching(p, 740, 190, 240, 56, darkInk); };
    const int ink = playInk(s.read());
    const std::string font = content + "fonts/dejavu_sans_24.font";
    saveContent(font, replaced(font, "size=\"24\"", "size=\"44\""));
    EXPECT_GT(playInk(s.waitFor([&](const Picture& p) { return playInk(p) > ink + 300; })), ink + 300)
        << "the captions' font did not grow";
    // The glow beside Play turns orange with its particle layout.
    const auto orange = [](const Picture& p) {
        return countMatching(p, 640, 150, 98, 100, [](const Rgb& c) { return c.r >= 200 && c.g >= 80 && c.g <= 170 && c.r >= c.b + 60; });
    };
    const std::string glow = content + "particles/backgrounds/mm_menu_glow_01.psysl";
    saveContent(glow, replaced(glow, "<fixed_vector x=\"0.3\" y=\"1\" z=\"0.9\" />", "<fixed_vector x=\"1\" y=\"0.45\" z=\"0\" />"));
    EXPECT_GT(orange(s.waitFor([&](const Picture& p) { return orange(p) > 20; })), 20) << "the glow did not turn orange";
    saveScreenshot(display_, s.window());

    EXPECT_EQ(s.close(), 0);
    const std::string log = s.ownLog();
    EXPECT_TRUE(cleanLog(withoutBrokenSave(log)));
    // The broken save alone failed.
    const std::string failure = "GuiUpdateListener: reload failed";
    const size_t failed = log.find(failure);
    EXPECT_NE(failed, std::string::npos);
    EXPECT_EQ(log.find("reload failed", failed + failure.size()), std::string::npos) << "a second reload failed";
    EXPECT_TRUE(inOrder(log, {"EXIT TO MAIN MENU CLICK", "Save time is: ", "[01] stage 1", "[08] stage 8 shutdown font man",
                              "[15] stage 15 shutdown resource update listener"}));
}

}  // namespace
