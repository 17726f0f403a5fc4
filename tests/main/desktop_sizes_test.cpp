// The game on desktops whose one display mode is not its own 1024 x 768,
// each an X server of the test's own: the first start's full screen keeps
// the picture's 4:3 shape between black bars, a name typed at xdotool's own
// pace arrives whole, and a click where "play" is drawn enters the level.
// Without a video driver that draws, the program ends with an error status.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"

namespace {

using namespace program_driver;

constexpr const char* kSettings =
    "<game_settings><use_logger value=\"1\"/><use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>";

bool near(const Rgb& c, const Rgb& k, int tolerance)
{
    return std::abs(c.r - k.r) <= tolerance && std::abs(c.g - k.g) <= tolerance && std::abs(c.b - k.b) <= tolerance;
}

Rgb rgbAt(const Picture& p, int x, int y)
{
    const unsigned long v = p.at(x, y);
    return Rgb{int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
}

bool black(const Rgb& c) { return c.r <= 4 && c.g <= 4 && c.b <= 4; }

// The menu's moon (content/gui/mainmenu/sky.png): a disc of 104 pixels at
// (250, 150) of the 1024 x 768 screen, pale on the plum sky; the glow
// drifting over it only brightens it.
bool moon(const Rgb& c) { return c.r >= 200 && c.g >= 180 && c.b >= 190; }

// The menu's buttons: parchment plates, or their paler hover.
bool buttonPlate(const Rgb& c) { return near(c, Rgb{222, 204, 160}, 12) || near(c, Rgb{232, 219, 188}, 12); }

// The bounding box of the pixels in `a` that pass the test.
Area boundsOf(const Picture& p, const Area& a, bool (*test)(const Rgb&))
{
    int left = a.x + a.width, right = a.x - 1, top = a.y + a.height, bottom = a.y - 1;
    for (int y = a.y; y < a.y + a.height; ++y)
        for (int x = a.x; x < a.x + a.width; ++x)
            if (test(rgbAt(p, x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return {left, top, right - left + 1, bottom - top + 1};
}

// The centre of the topmost plate in the right half of the game's picture:
// the first band of rows that the plates fill across.
bool findTopPlate(const Picture& p, const Area& screen, int* cx, int* cy)
{
    const int x0 = screen.x + screen.width / 2, width = screen.width / 2;
    const int least = screen.width / 8;
    int top = -1, bottom = -1;
    long sumX = 0, count = 0;
    for (int y = screen.y; y < screen.y + screen.height; ++y) {
        const int inRow = countMatching(p, x0, y, width, 1, buttonPlate);
        if (inRow >= least) {
            if (top < 0)
                top = y;
            bottom = y;
            for (int x = x0; x < x0 + width; ++x)
                if (buttonPlate(rgbAt(p, x, y))) {
                    sumX += x;
                    ++count;
                }
        } else if (top >= 0) {
            break;
        }
    }
    if (top < 0 || count == 0)
        return false;
    *cx = int(sumX / count);
    *cy = (top + bottom) / 2;
    return true;
}

class DesktopSizes : public ::testing::TestWithParam<std::pair<int, int>> {};

// The first start on a desktop of one mode: full screen at the desktop's
// size, the name typed at xdotool's default pace, the 4:3 menu between black
// bars with its round moon, and "play" clicked where it is drawn.
TEST_P(DesktopSizes, TheFirstStartKeepsThePicturesShapeAndItsClicksLandWhereDrawn)
{
    const auto [width, height] = GetParam();
    const std::string binaryDir = binaryDirWithResources();
    ASSERT_FALSE(binaryDir.empty()) << "CORVEL_BINARY_DIR or CORVEL_SOURCE_DIR missing";
    const VirtualScreen screen(width, height);
    ASSERT_NE(screen.display(), nullptr) << "no Xvfb";
    Display* display = screen.display();
    // The program and xdotool go to this screen.
    setenv("DISPLAY", screen.name().c_str(), 1);

    ProgramFolder folder(kSettings);
    ProgramRun run;
    ASSERT_TRUE(run.start(binaryDir + "/bin/Gloamwick", folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window titled \"Gloamwick   \"";
    LogWatch log(folder.path() + "/program.log");

    ASSERT_GT(waitForPixels(display, window, 0, 0, width, height, dialogOak, 10000, 180), 10000) << "no create dialog";
    XWindowAttributes attributes{};
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, width) << "not in full screen";
    EXPECT_EQ(attributes.height, height) << "not in full screen";
    ASSERT_TRUE(xdotool(window, {"10", "10", "type", "Tester"}));
    ASSERT_TRUE(xdotool(window, {"10", "10", "keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
    const std::string profiles = folder.path() + "/data/Gloamwick Shared/profiles_list.xml";
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (ProgramFolder::read(profiles).find("<profile name=") == std::string::npos && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_NE(ProgramFolder::read(profiles).find("<profile name=\"Tester\""), std::string::npos)
        << "the typed name did not arrive whole: " << ProgramFolder::read(profiles);

    // The 4:3 picture at the desktop's height or width, the rest black.
    const Area game = onScreen(display, window, 0, 0, 1024, 768);
    EXPECT_EQ(game.width * 3, game.height * 4) << game.width << " x " << game.height;
    // The menu once the dialog has gone.
    const Picture menu = waitForPicture(display, window, [&](const Picture& p) {
        return countMatching(p, game.x, game.y, game.width, game.height / 6, menuSky) > game.width * game.height / 10 &&
               countMatching(p, 0, 0, p.width, p.height, dialogOak) < 2000;
    });
    ASSERT_EQ(menu.width, width);
    saveScreenshot(display, window);
    EXPECT_GT(countMatching(menu, game.x, game.y, game.width, game.height / 6, menuSky), game.width * game.height / 10)
        << "no menu sky across the picture";
    const int barPixels = width * height - game.width * game.height;
    const int inPicture = countMatching(menu, game.x, game.y, game.width, game.height, black);
    EXPECT_EQ(countMatching(menu, 0, 0, width, height, black) - inPicture, barPixels) << "the bars are not black";
    // The moon is as high as it is wide, and where the picture has it.
    // Clear of the name's plate above it.
    const Area sky = onScreen(display, window, 170, 80, 160, 150);
    const Area disc = boundsOf(menu, sky, moon);
    EXPECT_NEAR(disc.width, disc.height, 3) << "the moon is not round";
    EXPECT_NEAR(disc.width, 104 * game.width / 1024, 4);
    const Area centre = onScreen(display, window, 250, 150, 0, 0);
    EXPECT_NEAR(disc.x + disc.width / 2, centre.x, 3);
    EXPECT_NEAR(disc.y + disc.height / 2, centre.y, 3);

    // "play", the topmost button, clicked where the screenshot shows it.
    int playX = 0, playY = 0;
    ASSERT_TRUE(findTopPlate(menu, game, &playX, &playY)) << "no button on the menu";
    const Area drawnPlay = onScreen(display, window, 740, 190, 240, 48);
    EXPECT_GE(playY, drawnPlay.y);
    EXPECT_LT(playY, drawnPlay.y + drawnPlay.height);
    ASSERT_TRUE(clickAt(window, playX, playY));
    // Play has begun once the hall's checkpoint is written.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    const auto played = Clock::now() + std::chrono::seconds(120);
    while (access(save.c_str(), F_OK) != 0 && Clock::now() < played)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(access(save.c_str(), F_OK), 0) << "play did not enter the level\n" << log.tail();
    EXPECT_EQ(closeWindow(display, window, run), 0);
}

INSTANTIATE_TEST_SUITE_P(OneMode, DesktopSizes, ::testing::Values(std::make_pair(1920, 1080), std::make_pair(1280, 1024)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" + std::to_string(size.param.second);
                         });

// A video driver without OpenGL gives the window no device: the program says
// why and ends with 1 through the stages of the services it started, not by
// a signal.
TEST(DesktopWithoutDevice, EndsWithAnErrorStatusAndSaysWhy)
{
    const std::string binaryDir = binaryDirWithResources();
    ASSERT_FALSE(binaryDir.empty()) << "CORVEL_BINARY_DIR or CORVEL_SOURCE_DIR missing";
    ProgramFolder folder(kSettings);
    ProgramRun run;
    // No display: no error box, its text goes to standard error, which the
    // run appends to "program.log" with the log.
    ASSERT_TRUE(run.start(binaryDir + "/bin/Gloamwick", folder,
                          {"SDL_VIDEODRIVER=dummy", "DISPLAY=", withoutLeakCheck()}));
    EXPECT_EQ(run.wait(std::chrono::seconds(180)), 1);
    const std::string logged = ProgramFolder::read(folder.path() + "/program.log");
    EXPECT_TRUE(inOrder(logged, {"OpenGL window creation failed", "Can't create device",
                                 "The game cannot draw and ends: Can't create device", "Error: Can't create device\n",
                                 "[13] stage 13", "[15] stage 15"}))
        << logged;
    EXPECT_EQ(logged.find("[14] stage 14"), std::string::npos) << "no render system was made, yet stage 14 ran";
}

}  // namespace
