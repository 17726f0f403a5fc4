#include "sample_screens.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace program_driver {

// The keeper's welcome (content/gui/reactivetext, variant "corvel"): the deep
// teal of its frame at (430, 84), in a strip below the text, at full opacity
// (faded in), and the rose ring of his portrait at (344, 92).
int countWelcomeFrame(const Picture& picture)
{
    return countMatching(picture, 440, 150, 280, 24, [](const Rgb& c) {
        return c.r <= 30 && c.g >= 58 && c.g <= 106 && c.b >= 68 && c.b <= 116 && c.b > c.g;
    });
}

int countWelcomePortrait(const Picture& picture)
{
    return countMatching(picture, 344, 92, 80, 80, [](const Rgb& c) {
        return c.r >= 205 && c.g >= 75 && c.g <= 110 && c.b >= 120 && c.b <= 160;
    });
}

// The message box "test" (content/gui/messagebox) at (40, 520): the wine red
// of its card in a strip left of its seal, and the green of its Apply button
// at (60, 616).
int countTestBoxCard(const Picture& picture)
{
    return countMatching(picture, 46, 530, 8, 80, [](const Rgb& c) {
        return c.r >= 80 && c.r <= 140 && c.g <= 40 && c.b >= 30 && c.b <= 60;
    });
}

int countApplyButton(const Picture& picture)
{
    return countMatching(picture, 66, 622, 12, 24,
                         [](const Rgb& c) { return c.g >= 130 && c.g >= c.r + 60 && c.b <= 120; });
}

// The first slot of the HUD's inventory bar once its panel has slid up
// (the panel at (200, 672) and its slot at (44, 16) in
// content/gui/hud/hud.gui), 64 x 64.

// Pixels of the first slot in the sky-blue rim of an inventory picture, a
// colour the location lacks.
int countPointerArrow(const Picture& picture, int x, int y)
{
    return countMatching(picture, x, y, 16, 22,
                         [](const Rgb& c) { return c.r >= 235 && std::abs(c.g - 150) <= 14 && c.b <= 40; });
}

int itemRimPixels(const Picture& picture)
{
    int count = 0;
    for (int y = kSlotTop; y < kSlotTop + 64; ++y)
        for (int x = kSlotLeft; x < kSlotLeft + 64; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r <= 150 && g >= 160 && b >= 225 && b >= r + 90;
        }
    return count;
}

// The brass of the key, which lies on the dark grass around (468, 660): full
// brass only while the key is not dimmed.
bool isBrass(unsigned long rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 170 && g >= 110 && b <= 110 && r >= g + 25 && g >= b + 40;
}

// The key's look under the pointer: paler, bluish brass.
bool isPaleBrass(unsigned long rgb)
{
    const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
    return r >= 200 && g >= 150 && b >= 120 && r >= b + 40;
}

// Around the key.

int palePixels(const Picture& picture)
{
    int count = 0;
    for (int y = kKeyTop; y < kKeyTop + kKeyHeight; ++y)
        for (int x = kKeyLeft; x < kKeyLeft + kKeyWidth; ++x)
            count += isPaleBrass(picture.at(x, y));
    return count;
}

int brassPixels(const Picture& picture)
{
    int count = 0;
    for (int y = kKeyTop; y < kKeyTop + kKeyHeight; ++y)
        for (int x = kKeyLeft; x < kKeyLeft + kKeyWidth; ++x)
            count += isBrass(picture.at(x, y));
    return count;
}

// The cellar's wine barrel, deep magenta: no picture of the hall has it.
int barrelPixels(const Picture& picture)
{
    int count = 0;
    for (int y = 470; y < 600; ++y)
        for (int x = 450; x < 560; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 140 && r >= b + 40 && b >= g + 40;
        }
    return count;
}

// The tutorial card's parchment, in its rectangle (322, 300) 380 x 150 of
// gui/tutorial/tutorials.xml: a pale sand no location has.
int parchmentPixels(const Picture& picture)
{
    return parchmentPixelsIn(picture, 322, 300, 380, 150);
}

int parchmentPixelsIn(const Picture& picture, int left, int top, int width, int height)
{
    int count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 215 && g >= 190 && b >= 135 && b <= 200 && r >= b + 35 && r >= g + 8;
        }
    return count;
}

// The brass pixel deepest inside the key: the most brass around it.
std::pair<int, int> keyPoint(const Picture& picture)
{
    std::pair<int, int> best{-1, -1};
    int bestCount = -1;
    for (int y = kKeyTop + 4; y < kKeyTop + kKeyHeight - 4; ++y)
        for (int x = kKeyLeft + 4; x < kKeyLeft + kKeyWidth - 4; ++x) {
            if (!isBrass(picture.at(x, y)))
                continue;
            int count = 0;
            for (int dy = -4; dy <= 4; ++dy)
                for (int dx = -4; dx <= 4; ++dx)
                    count += isBrass(picture.at(x + dx, y + dy));
            if (count > bestCount) {
                bestCount = count;
                best = {x, y};
            }
        }
    return best;
}

// Moves the pointer down to the HUD's bottom edge, where the inventory bar
// slides up, and answers the rim pixels of an item in its first slot once
// they show (or after ten seconds).
int openInventoryBar(Display* display, Window window)
{
    if (!xdotool(window, {"700", "752"}))
        return -1;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    int rim = 0;
    while ((rim = itemRimPixels(readWindow(display, window))) <= 100 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return rim;
}

// The map (content/gui/mini-map) over the level: the HUD's map button (a
// 60 x 60 check box at (90, 696)) opens its main page, the ochre chart at
// (112, 64); a click on the header "old_marrow_button" at (150, 120) shows
// that region's moss page at (390, 110) over it; "exit_map" at (850, 76)
// closes the map.
void expectMapOpensOverTheLevel(Display* display, Window window)
{
    const auto ochre = [](const Rgb& c) {
        return std::abs(c.r - 200) <= 24 && std::abs(c.g - 160) <= 24 && std::abs(c.b - 90) <= 24;
    };
    const auto moss = [](const Rgb& c) {
        return c.r >= 50 && c.r <= 80 && c.g >= 90 && c.g <= 130 && c.b >= 40 && c.b <= 70;
    };
    // A strip of the chart left of the region pages, and a part of the moss
    // page clear of its check boxes and buttons.
    const auto chart = [&](const Picture& p) { return countMatching(p, 130, 300, 240, 300, ochre); };
    const auto region = [&](const Picture& p) { return countMatching(p, 640, 320, 220, 160, moss); };
    // The window's picture once `done` holds for it, or after 20 seconds.
    const auto waitFor = [&](const std::function<bool(const Picture&)>& done) {
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        Picture picture = readWindow(display, window);
        while (!done(picture) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            picture = readWindow(display, window);
        }
        return picture;
    };
    EXPECT_LT(chart(readWindow(display, window)), 1000) << "the map shows before its button";
    ASSERT_TRUE(clickAt(window, 120, 726));
    const Picture main = waitFor([&](const Picture& p) { return chart(p) > 50000; });
    EXPECT_GT(chart(main), 50000) << "no map after its button";
    EXPECT_LT(region(main), 1000) << "a region page shows before a header is clicked";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 250, 148));
    const Picture page = waitFor([&](const Picture& p) { return region(p) > 25000; });
    EXPECT_GT(region(page), 25000) << "no region page after its header";
    EXPECT_GT(chart(page), 50000) << "the header closed the map";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 874, 100));
    const Picture closed = waitFor([&](const Picture& p) { return chart(p) < 1000; });
    EXPECT_LT(chart(closed), 1000) << "the map did not close on its close button";
}

// The HUD's trophies button opens the trophy room (content/trophies): its
// wine-red wall fills the top of the screen; its exit (840, 670) 160 x 56
// returns to the level.
void expectTrophyRoomFromTheHud(Display* display, Window window)
{
    const auto wall = [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35 && c.b >= 20 && c.b <= 55; };
    const auto walls = [&] { return countPixels(display, window, 0, 0, 1024, 100, wall); };
    ASSERT_TRUE(clickAt(window, 976, 726));
    auto deadline = Clock::now() + std::chrono::seconds(60);
    while (walls() <= 60000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_GT(walls(), 60000) << "no trophy room";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 920, 698));
    deadline = Clock::now() + std::chrono::seconds(30);
    while (walls() > 20000 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(walls(), 20000) << "the room's exit did not lead back";
}

// The attic's coins, the first at (720, 640), 32 x 32, in a rose red that
// the attic's browns lack.
int rosePixels(const Picture& picture)
{
    int count = 0;
    for (int y = 640; y < 672; ++y)
        for (int x = 720; x < 752; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += r >= 150 && g <= 100 && b >= 70;
        }
    return count;
}

// A click on the first coin finds it: the coin goes for good and a gold ring
// flashes where it lay (for the 0.2 s of its fade-in and the 3 s of its
// fade-out).
void expectCoinFound(Display* display, Window window)
{
    const Picture before = readWindow(display, window);
    ASSERT_EQ(before.width, 1024);
    ASSERT_GT(rosePixels(before), 300) << "no coin in the attic";
    // The press counts where the pointer is at the end of its frame: it rests
    // there a moment before moving off the coin.
    ASSERT_TRUE(xdotool(window, {"736", "656", "click", "1", "sleep", "0.5"}));
    const auto clicked = Clock::now();
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    auto gold = [](const Rgb& c) { return c.r >= 200 && c.g >= 160 && c.b <= 150; };
    int ring = 0;
    while ((ring = countPixels(display, window, 712, 632, 48, 48, gold)) <= 40 &&
           Clock::now() < clicked + std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GT(ring, 40) << "no gold ring where the coin was found";
    const Picture after = readWindow(display, window);
    ASSERT_EQ(after.width, 1024);
    EXPECT_LT(rosePixels(after), 10) << "the found coin is still in the attic";
}

// The HUD's hint bottle (the button at (826, 690)) starts full, and shows so
// in the attic: a click on it empties it (a hint circles an object) and a
// click on the emptied bottle says it is not full yet in the small reactive
// text, a teal
// card (220 x 64 at (470, 100)), for 5 seconds (its variant's own 3 seconds
// raised), then fades.
void expectTheEmptiedBottleSaysSo(Display* display, Window window)
{
    const auto teal = [](const Rgb& c) {
        return c.r <= 40 && c.g >= 50 && c.g <= 125 && c.b >= 55 && c.b <= 135 && std::abs(c.g - c.b) <= 25;
    };
    const auto card = [&] { return countPixels(display, window, 470, 100, 220, 64, teal); };
    // The gauge over the bottle: blood red up to the charge.
    const auto blood = [](const Rgb& c) { return c.r >= 120 && c.g <= 60 && c.b <= 80; };
    const auto gauge = [&] { return countPixels(display, window, 826, 690, 44, 72, blood); };
    EXPECT_GT(gauge(), 600) << "the full bottle does not show full";
    ASSERT_TRUE(clickAt(window, 848, 726));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    // The click's answer: the gauge empties (and no text comes with it).
    const Picture emptied = waitForPicture(display, window, [&](const Picture& p) {
        return countMatching(p, 826, 690, 44, 72, blood) < 100;
    }, 20);
    EXPECT_LT(countMatching(emptied, 470, 100, 220, 64, teal), 100) << "a text at the full bottle's click";
    EXPECT_LT(countMatching(emptied, 826, 690, 44, 72, blood), 100) << "the emptied bottle does not show empty";
    // The game's time runs no faster than the clock's (slower when a frame
    // takes long): 4 seconds after the release a text of 3 seconds is gone,
    // one of 5 still there.
    ASSERT_TRUE(clickAt(window, 848, 726));
    const auto released = Clock::now() - std::chrono::milliseconds(500);
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    EXPECT_GT(waitForPixels(display, window, 470, 100, 220, 64, teal, 5000, 30), 5000)
        << "no text at the emptied bottle's click";
    saveScreenshot(display, window);
    std::this_thread::sleep_for(released + std::chrono::milliseconds(4000) - Clock::now());
    EXPECT_GT(card(), 5000) << "the text went before its 5 seconds";
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (card() >= 100 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(card(), 100) << "the text stayed";
}

bool hallStar(const Rgb& c)
{
    return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b;
}

// The attic's exit sign, its HOB file's second sprite, at (904, 8): a brown
// board around a white arrow.
bool exitSignBrown(const Rgb& c)
{
    return std::abs(c.r - 120) <= 8 && std::abs(c.g - 60) <= 8 && std::abs(c.b - 30) <= 8;
}

// The hall's hatch (96 x 64 at (900, 600)) leads up into the attic's
// hidden-object scene: its picture with the round's coins and the exit
// sign, whose click goes back down into the hall.
void expectAtticPlayed(Display* display, Window window)
{
    ASSERT_TRUE(clickAt(window, 930, 620));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    EXPECT_GT(waitForPixels(display, window, 904, 8, 112, 48, exitSignBrown, 2000), 2000) << "no attic after the hatch";
    // Read once its floor boards show where the hall has hills.
    const Picture attic = waitForPicture(display, window, [](const Picture& p) {
        const unsigned long floor = p.at(512, 600);
        return int((floor >> 16) & 0xFF) > int(floor & 0xFF) + 20;
    }, 20);
    ASSERT_EQ(attic.width, 1024);
    // Its floor boards, where the hall has hills.
    const unsigned long floor = attic.at(512, 600);
    EXPECT_GT(int((floor >> 16) & 0xFF), int(floor & 0xFF) + 20) << std::hex << floor;
    expectCoinFound(display, window);
    saveScreenshot(display, window);
    expectTheEmptiedBottleSaysSo(display, window);
    ASSERT_TRUE(clickAt(window, 960, 30));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    // The attic's own dust is as green as the hall's stars: wait for its sign
    // to go before looking for the stars.
    const auto leftDeadline = Clock::now() + std::chrono::seconds(20);
    while (countPixels(display, window, 904, 8, 112, 48, exitSignBrown) >= 100 && Clock::now() < leftDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_LT(countPixels(display, window, 904, 8, 112, 48, exitSignBrown), 100) << "the attic still shows";
    // Stars again: back in the hall.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360, hallStar, 0), 0)
        << "the exit sign did not lead back to the hall";
}

// The hall's board-game box (80 x 72 at (920, 240)) opens the guillotine
// board on its start screen, a violet panel (660 x 480 at (181, 101)) under
// the board's glass; the exit strip at the board's foot (from y 649) leads
// back into the hall.
void expectGuillotineBoard(Display* display, Window window)
{
    const auto violet = [](const Rgb& c) { return c.b >= c.r + 25 && c.r >= c.g + 10 && c.b >= 80 && c.b <= 140; };
    ASSERT_TRUE(clickAt(window, 960, 280));
    EXPECT_GT(waitForPixels(display, window, 200, 120, 620, 440, violet, 50000), 50000) << "no guillotine start screen";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 300, 662));
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360, hallStar, 0), 0)
        << "the board's exit did not lead back to the hall";
    EXPECT_LT(countPixels(display, window, 200, 120, 620, 440, violet), 1000) << "the board still shows";
}

// The sample intro (content/episode01/cutscenes/episode1_intro.ogv): solid
// frames of cobalt, amber and jade, stretched over the whole screen.
bool isIntroColour(const Rgb& c)
{
    const Rgb colours[] = {{40, 72, 200}, {216, 144, 40}, {40, 168, 104}};
    for (const Rgb& k : colours)
        if (std::abs(c.r - k.r) <= 24 && std::abs(c.g - k.g) <= 24 && std::abs(c.b - k.b) <= 24)
            return true;
    return false;
}

// Pixels of the screen above the skip button's row showing the intro.
int introPixels(const Picture& picture)
{
    return countMatching(picture, 0, 0, 1024, 700, isIntroColour);
}

// The cut scene's skip button (140 x 44 at (864, 704)): its charcoal plate.
int skipButtonPixels(const Picture& picture)
{
    return countMatching(picture, 864, 704, 140, 44, [](const Rgb& c) {
        return std::abs(c.r - 34) <= 10 && std::abs(c.g - 34) <= 10 && std::abs(c.b - 38) <= 10;
    });
}

Picture waitForIntro(Display* display, Window window, LogWatch log)
{
    EXPECT_TRUE(log.waitFor(kIntroDrawn, 300)) << "the game drew no picture of the intro; the log ends:\n" << log.tail();
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    Picture picture = readWindow(display, window);
    while (introPixels(picture) < 1024 * 700 * 95 / 100 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        picture = readWindow(display, window);
    }
    return picture;
}

// The key "f" opens the five-dollar-bill puzzle over the level: its violet
// felt table fills the screen with the bill's four mint pieces scattered on
// it.  The puzzle's exit button (120 x 40 at (20, 630)) leaves through the
// loading screen back to the level.
void expectBillPuzzleOpensAndLeaves(Display* display, Window window, const std::string& logPath)
{
    const auto felt = [](const Rgb& c) { return c.b >= c.r + 10 && c.r >= c.g + 10 && c.b <= 100 && c.g <= 45; };
    const auto mint = [](const Rgb& c) {
        return std::abs(c.r - 170) <= 25 && std::abs(c.g - 215) <= 25 && std::abs(c.b - 170) <= 25;
    };
    // The glue pot gives the glue the bill needs (its record brings up the
    // journal's tutorial, which a click on the journal button closes); the
    // torn bill opens it.
    ASSERT_TRUE(clickAt(window, 232, 552));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_GT(waitForPicture(display, window, [](const Picture& p) { return parchmentPixels(p) > 20000; }).width, 0);
    ASSERT_TRUE(clickAt(window, 50, 726));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    EXPECT_LT(parchmentPixels(waitForPicture(display, window, [](const Picture& p) { return parchmentPixels(p) < 500; })),
              500)
        << "the journal's tutorial did not close";
    ASSERT_TRUE(clickAt(window, 680, 355));
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    Picture bill = readWindow(display, window);
    while (countMatching(bill, 0, 60, 1024, 540, felt) < 200000 && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bill = readWindow(display, window);
    }
    ASSERT_EQ(bill.width, 1024);
    EXPECT_GT(countMatching(bill, 0, 60, 1024, 540, felt), 200000) << "no felt table after the torn bill";
    EXPECT_GT(countMatching(bill, 0, 60, 1024, 560, mint), 40000) << "no bill pieces on the table";
    saveScreenshot(display, window);
    const LogWatch log(logPath);
    ASSERT_TRUE(pressUntilTaken(
        log, [&] { return clickAt(window, 80, 650) && xdotool(window, {"980", "60"}); }, kBillExitTaken))
        << "the exit button took no click; the log ends:\n" << log.tail();
    // The level's dusk holds a few such pixels of its own.
    const Picture level = waitForPicture(display, window, [&](const Picture& p) {
        return countMatching(p, 0, 60, 1024, 540, felt) <= 100000;
    });
    EXPECT_LT(countMatching(level, 0, 60, 1024, 540, felt), 100000) << "the exit button did not leave the puzzle";
}

// Play as pressPlay, but the loading screen (content/episode01/loading)
// comes between the menu and the hall: its wine-red sky and the progress
// picture at (675, 360), 300 x 40, an amber bar on a dark ground.  It lasts
// only while the hall's textures load, one a frame, so it is read back at
// once after the click.
void pressPlayThroughTheLoadingScreen(Display* display, Window window, const std::string& logPath)
{
    const LogWatch log(logPath);
    ASSERT_GT(waitForPixels(display, window, 0, 0, 1024, 120, menuSky, 20000, 180), 20000) << "no menu";
    const auto wine = [](const Rgb& c) { return c.r >= 70 && c.r >= c.g + 30 && c.b >= c.g + 5 && c.b < c.r; };
    const auto bar = [](const Rgb& c) {
        return (c.r >= 220 && c.g >= 140 && c.g <= 200 && c.b <= 80) || (c.r <= 60 && c.g <= 30 && c.b <= 60 && c.r > c.g);
    };
    // Pressed until the log tells the press taken (as pressUntilTaken), with
    // the screen read between the log's reads, since it may come and go
    // before the log is read again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const size_t mark = log.text().size();
        ASSERT_TRUE(clickAt(window, 860, 214));
        const size_t pressed = log.text().size();
        PressTold told = PressTold::kNothingYet;
        for (auto deadline = Clock::now() + std::chrono::seconds(120); Clock::now() < deadline;) {
            if (countPixels(display, window, 0, 0, 200, 100, wine) > 15000 &&
                countPixels(display, window, 690, 370, 270, 20, bar) > 4000) {
                saveScreenshot(display, window);
                return;
            }
            if (told == PressTold::kNothingYet && (told = pressTold(log.text(), mark, pressed, kPlayTaken)) ==
                                                      PressTold::kNotTaken)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (told != PressTold::kNotTaken)
            break;
    }
    ADD_FAILURE() << "no loading screen between the menu and the hall";
}

// The cellar's plaque (120 x 90 at (840, 150)), clicked with no overlay over
// the cellar, opens the secret message: its wooden letter tiles over the oak
// desk.  The way out (a plate at (412, 600) above the HUD) goes back to the
// cellar through the loading screen.
void expectSecretMessageFromTheCellar(Display* display, Window window)
{
    const auto letterWood = [](const Rgb& c) {
        return std::abs(c.r - 150) <= 10 && std::abs(c.g - 98) <= 10 && std::abs(c.b - 52) <= 10;
    };
    ASSERT_TRUE(clickAt(window, 900, 195));
    ASSERT_TRUE(xdotool(window, {"600", "420"}));
    EXPECT_GT(waitForPixels(display, window, 0, 60, 800, 300, letterWood, 0), 0) << "no secret message after the plaque";
    EXPECT_GT(countMatching(waitForPicture(display, window, [&](const Picture& p) {
                  return countMatching(p, 0, 60, 800, 300, letterWood) > 15000;
              }, 20),
                            0, 60, 800, 300, letterWood),
              15000)
        << "too few letter tiles";
    saveScreenshot(display, window);
    ASSERT_TRUE(clickAt(window, 512, 640));
    ASSERT_TRUE(xdotool(window, {"980", "20"}));
    EXPECT_GT(waitForPixels(display, window, 450, 470, 110, 130,
                            [](const Rgb& c) { return c.r >= 140 && c.r >= c.b + 40 && c.b >= c.g + 40; }, 0),
              0)
        << "the way out did not lead back to the cellar";
}

}  // namespace program_driver
