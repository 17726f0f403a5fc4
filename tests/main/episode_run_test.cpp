// The sample episode's first run as a player makes it, with the general
// settings of a player's copy (no cheat keys): the front end, the hall's HUD
// and overlays, the route through the cellar to the second location group,
// the rooms of the trophies, and a restart on the same folders that goes on
// where the profile left off.  Each test runs the real program in its own
// folder and reads its window back at named points.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"

namespace {

using namespace program_driver;

// A player's settings: episode 1, saves, the log and the episodes button;
// no cheat keys, so full screen is left through the options.
constexpr const char* kPlayerSettings =
    "<game_settings><use_logger value=\"1\"/><use_save value=\"1\"/><current_episode value=\"1\"/>"
    "<use_episodes_button value=\"1\"/></game_settings>";

bool near(const Rgb& c, const Rgb& k, int tolerance = 12)
{
    return std::abs(c.r - k.r) <= tolerance && std::abs(c.g - k.g) <= tolerance && std::abs(c.b - k.b) <= tolerance;
}

// Stars of the hall's sky: a mint green the dusk lacks.
bool hallStar(const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }

// The options panel's cobalt card, in a strip inside its rim clear of the widgets.
int optionsCard(const Picture& p) { return colourPixels(p, 300, 230, 20, 300, Rgb{28, 40, 120}); }

// The journal's open spread: the pale parchment of its pages.
int journalPages(const Picture& p) { return colourPixels(p, 100, 100, 820, 560, Rgb{236, 220, 178}); }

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

// Restful pines, the second group's location: the dark green of its pine
// forest at the foot of the screen.
int pinesForest(const Picture& p)
{
    return countMatching(p, 0, 600, 1024, 80, [](const Rgb& c) { return near(c, Rgb{10, 26, 22}, 6); });
}

// One run of the program in the test's folder, its window and its log.
class Session {
public:
    Session(ProgramFolder& folder, Display* display) : folder_(folder), display_(display), log_(folder.path() + "/program.log") {}

    bool start()
    {
        log_.markEnd();
        logStart_ = log_.text().size();
        if (!run_.start(std::string(std::getenv("CORVEL_BINARY_DIR")) + "/bin/Gloamwick", folder_))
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
    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 20) const
    {
        return waitForPicture(display_, window_, done, seconds);
    }
    // A click, then the pointer rests where it covers nothing that is read back.
    void click(int x, int y, int restX = 980, int restY = 60) const
    {
        ASSERT_TRUE(clickAt(window_, x, y));
        ASSERT_TRUE(xdotool(window_, {std::to_string(restX), std::to_string(restY)}));
    }
    // Pixels of the window's rectangle that pass the test, read until there
    // are more than `least` or `seconds` are up.
    int waitForCount(int x, int y, int width, int height, const std::function<bool(const Rgb&)>& test, int least,
                     int seconds = 20) const
    {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        int count = countPixels(display_, window_, x, y, width, height, test);
        while (count <= least && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            count = countPixels(display_, window_, x, y, width, height, test);
        }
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
    size_t logStart_ = 0;
};

std::string dataFile(const ProgramFolder& folder, const std::string& name)
{
    return ProgramFolder::read(folder.path() + "/data/" + name);
}

// The first start's full screen is left through the menu's options: their
// full-screen check box (at 328, 430 of the panel's 1024 x 768 screen; the
// window's pointer maps one to one there, as no 4:3 picture is kept) turns
// it off.  With `moveSlider` the music knob is then dragged to the track's
// left end, and the close button writes the profile's options.
void leaveFullScreenThroughTheOptions(Session& s, bool moveSlider)
{
    s.click(860, 278, 10, 10);
    EXPECT_GT(s.waitForCount(0, 0, 1920, 1080, [](const Rgb& c) { return near(c, Rgb{28, 40, 120}); }, 40000), 40000)
        << "no options panel over the menu";
    s.click(342, 444, 10, 10);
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
                const unsigned long rgb = panel.at(x, y);
                if (knob(Rgb{int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)})) {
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
    pressPlayThroughTheLoadingScreen(s.display(), s.window());
    EXPECT_GE(introPixels(waitForIntro(s.display(), s.window())), 1024 * 700 * 95 / 100) << "no intro";
    s.key("Escape");
    const Picture hall = s.waitFor(
        [](const Picture& p) {
            return countWelcomeFrame(p) > 5000 && countTestBoxCard(p) > 500 && countMatching(p, 0, 0, 1024, 360, hallStar) > 0;
        },
        90);
    EXPECT_GT(countWelcomeFrame(hall), 5000) << "no welcome after the intro";
    EXPECT_GT(countTestBoxCard(hall), 500) << "no message box";
    saveScreenshot(s.display(), s.window());
    Picture answered = hall;
    for (int attempt = 0; attempt < 5 && countTestBoxCard(answered) > 500; ++attempt) {
        s.click(265, 678);
        answered = s.waitFor([](const Picture& p) { return countTestBoxCard(p) < 100; }, 3);
    }
    EXPECT_LT(countTestBoxCard(answered), 100) << "the box did not close";
}

// A click on the key takes it: it dims and flies into the bar.
void takeTheKey(Session& s)
{
    Picture hall = s.waitFor([](const Picture& p) { return brassPixels(p) > 300; });
    const int brass = brassPixels(hall);
    ASSERT_GT(brass, 300) << "no key on the grass";
    for (int attempt = 0; attempt < 5 && brassPixels(hall) >= brass / 4; ++attempt) {
        const std::pair<int, int> key = keyPoint(hall);
        ASSERT_GE(key.first, 0);
        s.click(key.first, key.second);
        hall = s.waitFor([&](const Picture& p) { return brassPixels(p) < brass / 4; }, 3);
    }
    EXPECT_LT(brassPixels(hall), brass / 4) << "the key was not taken";
    EXPECT_GT(openInventoryBar(s.display(), s.window()), 100) << "no key in the inventory bar";
    ASSERT_TRUE(xdotool(s.window(), {"980", "60"}));
}

// A queued tutorial of `type` comes up as its parchment card, and a click
// anywhere closes it; with `last` the card is then gone (else the next
// queued tutorial may take its place at once).
void expectTutorialClosedByAClick(Session& s, const std::string& type, bool last = true)
{
    EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type " + type)) << "no tutorial " << type;
    const Picture card = s.waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; });
    EXPECT_GT(parchmentPixels(card), 20000) << "no card of the tutorial " << type;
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
    expectTutorialClosedByAClick(s, "social_card_1", false);
    expectTutorialClosedByAClick(s, "trophy");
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

// A new profile, out of full screen, in the hall with its box answered.
void startAndPlayIntoTheHall(Session& s, const std::string& name)
{
    ASSERT_TRUE(s.start()) << "no window titled \"Gloamwick   \"";
    createProfileInFullScreen(s.display(), s.window(), name);
    ASSERT_NO_FATAL_FAILURE(leaveFullScreenThroughTheOptions(s, false));
    ASSERT_NO_FATAL_FAILURE(playIntoTheHall(s));
}

// The hall's door, with the key taken, leads into the cellar.
void goDownToTheCellar(Session& s)
{
    s.click(80, 560);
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
    s.click(930, 620, 600, 300);
    EXPECT_GT(s.waitForCount(904, 8, 112, 48, exitSignBrown, 2000), 2000) << "no attic after the hatch";
    EXPECT_TRUE(s.log().waitFor("attic round0 onEnter"));
    for (const std::pair<int, int>& at : {std::pair<int, int>{736, 656}, {316, 616}, {886, 666}, {434, 644}})
        s.click(at.first, at.second, 600, 300);
    const auto vaseBlue = [](const Picture& p) {
        return countMatching(p, 930, 560, 80, 100, [](const Rgb& c) { return c.b >= 180 && c.b >= c.r + 80; });
    };
    for (const int shardX : {560, 680}) {
        const std::string w = std::to_string(s.window());
        ASSERT_TRUE(xdotool(s.window(), {std::to_string(shardX), "620", "mousedown", "1", "sleep", "0.5", "mousemove",
                                         "--window", w, "760", "615", "sleep", "0.3", "mousemove", "--window", w, "970",
                                         "610", "sleep", "0.5", "mouseup", "1", "sleep", "0.5", "mousemove", "--window",
                                         w, "600", "300"}));
    }
    EXPECT_TRUE(s.log().waitFor("attic round0 onComplete")) << "the round was not completed";
    const Picture box = s.waitFor([&](const Picture& p) { return boxCloseButton(p) > 1000; });
    EXPECT_GT(boxCloseButton(box), 1000) << "no box at the round's end";
    EXPECT_GT(vaseBlue(box), 2000) << "the vase is not mended";
    saveScreenshot(s.display(), s.window());
    s.click(512, 432, 600, 300);
    EXPECT_GT(waitForPixels(s.display(), s.window(), 0, 0, 1024, 360, hallStar, 30), 0) << "the box did not lead back to the hall";
    EXPECT_LT(countPixels(s.display(), s.window(), 904, 8, 112, 48, exitSignBrown), 100) << "the attic still shows";
}

// The HUD's journal button opens the journal on its newest spread; the
// picture is read once it has settled.
Picture openTheJournal(Session& s)
{
    s.click(50, 726, 600, 400);
    s.waitFor([](const Picture& p) { return journalPages(p) > 200000; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const Picture journal = s.read();
    EXPECT_GT(journalPages(journal), 200000) << "no journal after its button";
    saveScreenshot(s.display(), s.window());
    s.click(960, 74, 600, 400);
    EXPECT_LT(journalPages(s.waitFor([](const Picture& p) { return journalPages(p) < 1000; })), 1000)
        << "the journal did not close";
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

class EpisodeRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(binaryDirWithResources().empty());
        display_ = openSharedDisplay();
        ASSERT_NE(display_, nullptr);
        // Sound goes to a wave file, as a device would play it.
        folder_.soundToWaveFile();
    }
    void TearDown() override
    {
        if (display_)
            XCloseDisplay(display_);
    }

    ProgramFolder folder_{kPlayerSettings};
    Display* display_ = nullptr;
};

// The front end and the hall's HUD on a first start: the splash picture and
// video, the create dialog, the options, the credits, the episodes list,
// play into the hall, the key into the bar, a hint from the bottle, and the
// HUD menu's exit back to the menu.
TEST_F(EpisodeRun, GoesFromTheSplashScreensThroughTheHallsHudBackToTheMenu)
{
    Session s(folder_, display_);
    ASSERT_TRUE(s.start()) << "no window titled \"Gloamwick   \"";
    // The studio's picture, its gold crescent; then the reel, whose last
    // frames are a solid gold over the whole screen.
    EXPECT_GT(waitForPixels(display_, s.window(), 0, 0, 1920, 1080,
                            [](const Rgb& c) { return c.r >= 235 && c.g >= 180 && c.g <= 220 && c.b >= 40 && c.b <= 100; }),
              1000)
        << "no splash picture";
    const auto reelGold = [](const Rgb& c) { return near(c, Rgb{240, 192, 80}, 10); };
    const Picture reel = s.waitFor([&](const Picture& p) { return countMatching(p, 0, 0, p.width, p.height, reelGold) > p.width * p.height * 9 / 10; });
    EXPECT_GT(countMatching(reel, 0, 0, reel.width, reel.height, reelGold), reel.width * reel.height * 9 / 10)
        << "no splash video";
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
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    const Picture keyed = s.read();
    EXPECT_LT(journalPages(keyed), 1000) << "a key opened the journal";
    EXPECT_LT(optionsCard(keyed), 100) << "a key opened the options";
    EXPECT_LT(parchmentPixels(keyed), 500) << "a key brought a tutorial";
    EXPECT_LT(ratBoard(keyed), 1000) << "a key opened the plague-rat panel";
    EXPECT_LT(introPixels(keyed), 1000) << "a key played the intro";
    EXPECT_GT(countMatching(keyed, 0, 0, 1024, 360, hallStar), 0) << "the hall left the screen";
    const std::string keyedLog = s.log().text().substr(beforeKeys);
    for (const char* line : {"onEnter", "Show TUTORIAL", "Showing journal", "AddItemToInventory"})
        EXPECT_EQ(keyedLog.find(line), std::string::npos) << "after the keys: " << line << "\n" << keyedLog;

    // The full bottle opens the hint list with the hint the journal offers;
    // choosing it empties the bottle and opens the journal 0.79 s later.
    s.click(846, 740, 700, 300);
    EXPECT_TRUE(s.log().waitFor("Hint Name: journal/hints/orrin"));
    const Picture list = s.waitFor([](const Picture& p) { return colourPixels(p, 60, 600, 190, 90, Rgb{57, 38, 34}) > 2000; });
    EXPECT_GT(colourPixels(list, 60, 600, 190, 90, Rgb{57, 38, 34}), 2000) << "no hint list";
    saveScreenshot(display_, s.window());
    ASSERT_TRUE(xdotool(s.window(), {"110", "664", "mousedown", "1", "sleep", "0.5"}));
    ASSERT_TRUE(xdotool(s.window(), {"110", "664", "mouseup", "1"}));
    const auto chosen = Clock::now();
    const Picture journal = s.waitFor([](const Picture& p) { return journalPages(p) > 200000; });
    const auto opened = Clock::now();
    EXPECT_GT(journalPages(journal), 200000) << "no journal after the hint";
    EXPECT_GE(opened - chosen, std::chrono::milliseconds(700)) << "the journal opened before the bottle emptied";
    EXPECT_TRUE(s.log().waitFor("gBottleTimer 0.000000"));
    EXPECT_TRUE(s.log().waitFor("Showing journal"));
    saveScreenshot(display_, s.window());
    s.click(960, 74);
    EXPECT_LT(journalPages(s.waitFor([](const Picture& p) { return journalPages(p) < 1000; })), 1000)
        << "the journal did not close";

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
// album the two cards and its viewer replays the intro.
TEST_F(EpisodeRun, ShowsTheTutorialsThePanelTheMapAndTheTrophyRooms)
{
    Session s(folder_, display_);
    ASSERT_NO_FATAL_FAILURE(startAndPlayIntoTheHall(s, "Ida"));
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
    goDownToTheCellar(s);

    s.click(290, 280);
    const Picture panel = s.waitFor([](const Picture& p) { return ratBoard(p) > 20000; });
    EXPECT_GT(ratBoard(panel), 20000) << "no plague-rat panel";
    EXPECT_GT(colourPixels(panel, 280, 310, 60, 40, Rgb{245, 245, 240}), 1000) << "no cotton balls on the panel";
    EXPECT_GT(colourPixels(panel, 410, 310, 60, 40, Rgb{110, 200, 130}), 1000) << "no mint jelly on the panel";
    EXPECT_LT(colourPixels(panel, 540, 310, 60, 40, Rgb{110, 200, 130}) + colourPixels(panel, 540, 310, 60, 40, Rgb{245, 245, 240}),
              100)
        << "an ingredient the cellar did not give";
    // The tutorial waits for the remarks (5 s each) to go.
    EXPECT_TRUE(s.log().waitFor("could not start voice \"Episode04/VoiceOvers/rat/corvel_lovely\""));
    EXPECT_TRUE(s.log().waitFor("Tutorial before init from XML. Type rat_construction", 40));
    const Picture tutorial = s.waitFor([](const Picture& p) { return parchmentPixels(p) > 20000; });
    EXPECT_GT(parchmentPixels(tutorial), 20000) << "no tutorial over the panel";
    saveScreenshot(display_, s.window());
    // The first click closes the tutorial only; the panel's close button then closes it.
    s.click(980, 60);
    const Picture under = s.waitFor([](const Picture& p) { return parchmentPixels(p) < 500; });
    EXPECT_LT(parchmentPixels(under), 500) << "the tutorial did not close";
    EXPECT_GT(ratBoard(under), 20000) << "the click that closed the tutorial closed the panel too";
    s.click(754, 226);
    EXPECT_LT(ratBoard(s.waitFor([](const Picture& p) { return ratBoard(p) < 1000; })), 1000)
        << "the close button left the panel open";

    // The brindle region's page, its restful pines: the second group loads.
    travelByTheMap(s, 228, 265, "ep1_restful_pines");
    EXPECT_GT(pinesForest(s.waitFor([](const Picture& p) { return pinesForest(p) > 40000; }, 60)), 40000)
        << "no restful pines";
    saveScreenshot(display_, s.window());

    // The trophy room, entered with two cards, shows their tutorial at once.
    s.click(976, 726, 600, 300);
    EXPECT_GT(trophyWall(s.waitFor([](const Picture& p) { return trophyWall(p) > 60000; }, 60)), 60000)
        << "no trophy room";
    expectTutorialClosedByAClick(s, "social_card_2");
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
    s.click(380, 228, 600, 300);
    EXPECT_GE(introPixels(waitForIntro(display_, s.window())), 1024 * 700 * 95 / 100) << "the viewer did not replay the intro";
    s.key("Escape");
    EXPECT_GT(unlocked(s.waitFor([&](const Picture& p) { return unlocked(p) > 3000; })), 3000) << "Esc did not end the replay";
    s.click(512, 642, 600, 300);
    EXPECT_GT(trophyWall(s.waitFor([](const Picture& p) { return trophyWall(p) > 60000; })), 60000) << "the viewer did not close";
    s.click(920, 697, 600, 300);
    EXPECT_GT(pinesForest(s.waitFor([](const Picture& p) { return pinesForest(p) > 40000; }, 60)), 40000)
        << "the room's exit did not lead back to the pines";
    EXPECT_EQ(s.close(), 0);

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
        EXPECT_EQ(itemsInTheBar(s, 2), 2) << "not the key and the glue in the bar";
        journal = openTheJournal(s);
        EXPECT_GT(colourPixels(journal, 112, 128, 180, 180, Rgb{40, 160, 80}), 20000) << "no glue record in the journal";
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
                               "</flag_system>", "<journal>", "<record name=\"GUI/Journal/records/glue.gui\" />",
                               "</journal>", "<map>", "<region name=\"old_marrow\" />", "<region name=\"brindle\" />",
                               "<location name=\"hall\" />", "<location name=\"cellar\" />",
                               "<location name=\"ep1_restful_pines\" />", "<current_region name=", "</map>"}))
        << save.substr(save.find("<inventory"));
    const std::string shared = dataFile(folder_, "Gloamwick Shared/0/shared_save.xml");
    EXPECT_TRUE(inOrder(shared, {"<trophy id=\"golden_spoon\" />", "<card id=\"socialcards/cards/moth_keeper.gui\" />",
                                 "<card id=\"socialcards/cards/lantern_girl.gui\" />", "<cut_scene id=\"episode1_intro\" />",
                                 "<tutorial id=\"social_card_1\" />", "<tutorial id=\"trophy\" />"}))
        << shared;
    EXPECT_NE(dataFile(folder_, "Gloamwick Shared/profiles_list.xml").find("<last_profile name=\"Bo\" />"), std::string::npos);

    Session s(folder_, display_);
    ASSERT_TRUE(s.start()) << "no window in the second run";
    // The profile is current again: the menu with its name, no dialog.
    pressPlay(display_, s.window());
    EXPECT_LT(countPixels(display_, s.window(), 0, 0, 1024, 768, dialogOak), 2000) << "a profile was asked for again";
    const Picture cellar = s.waitFor([](const Picture& p) { return barrelPixels(p) > 2000; }, 90);
    EXPECT_GT(barrelPixels(cellar), 2000) << "play did not go on in the cellar";
    EXPECT_LT(introPixels(cellar), 1000) << "the intro played again";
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
    EXPECT_GT(waitForPixels(display_, s.window(), 0, 0, 1024, 360, hallStar, 60), 0) << "no hall";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    s.click(930, 620, 600, 300);
    EXPECT_TRUE(s.log().waitFor("attic round1 onEnter")) << "the finished round was played again";
    EXPECT_EQ(s.close(), 0);
    const std::string log = s.ownLog();
    EXPECT_EQ(log.find("could not open file"), log.npos) << "a file was missed after the restart";
    EXPECT_TRUE(cleanLog(log));
}

}  // namespace
