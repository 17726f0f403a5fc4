// Starts the game program on the test's X display, finds its window, and
// closes it through the window manager's delete protocol.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "sample_screens.h"
#include "wave_gain.h"

extern char** environ;

namespace {

using namespace program_driver;

// The HUD's trophies button, a 60 x 60 disc at (946, 696) in
// content/gui/hud/hud.gui: the olive of its face around the cup.
int countTrophiesButtonFace(const Picture& picture)
{
    int count = 0;
    for (int y = 696; y < 756; ++y)
        for (int x = 946; x < 1006; ++x) {
            const unsigned long rgb = picture.at(x, y);
            const int r = int((rgb >> 16) & 0xFF), g = int((rgb >> 8) & 0xFF), b = int(rgb & 0xFF);
            count += std::abs(r - 130) <= 8 && std::abs(g - 110) <= 8 && std::abs(b - 30) <= 8;
        }
    return count;
}

// Settings of a program test run: scripts/run's, with the cheat keys on for
// F11, which leaves the first start's full screen.
constexpr const char* kRunSettings =
    "<game_settings><use_logger value=\"1\"/><use_cheats value=\"1\"/><use_voice value=\"1\"/>"
    "<use_save value=\"1\"/><current_episode value=\"1\"/></game_settings>";

// The loudest 16-bit sample of a WAV file from byte `from` on, or -1 when it
// is no such file.
int wavPeak(const std::string& path, size_t from = 0)
{
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u16 = [&](size_t at) { return uint32_t(uint8_t(data[at])) | uint32_t(uint8_t(data[at + 1])) << 8; };
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
        return -1;
    uint32_t bits = 0;
    for (size_t at = 12; at + 8 <= data.size();) {
        const std::string id = data.substr(at, 4);
        const size_t size = u32(at + 4);
        const size_t body = at + 8;
        if (id == "fmt " && body + 16 <= data.size())
            bits = u16(body + 14);
        if (id == "data") {
            if (bits != 16)
                return -1;
            int peak = 0;
            const size_t first = from > body ? body + ((from - body) & ~size_t(1)) : body;
            for (size_t i = first; i + 1 < data.size() && i + 1 < body + size; i += 2)
                peak = std::max(peak, std::abs(int(int16_t(u16(i)))));
            return peak;
        }
        at = body + size + (size & 1);
    }
    return -1;
}

// The lantern's light: pixels of its rectangle, (150, 420) 120 x 130, as
// warm and bright as its lit pane (neither the dusk sky nor the hills are).
int lanternLight(const Picture& picture)
{
    int count = 0;
    for (int y = 420; y < 550; ++y)
        for (int x = 150; x < 270; ++x) {
            const unsigned long rgb = picture.at(x, y);
            count += ((rgb >> 16) & 0xFF) >= 190 && ((rgb >> 8) & 0xFF) >= 150;
        }
    return count;
}

// A click on the feather runs the location's script, which asks for the
// lantern to be dimmed a second later: its light goes out, and not before
// that second.
void expectFeatherDimsTheLantern(Display* display, Window window)
{
    // The least light the lantern gives over one whole breath (2.4 s).
    int least = -1;
    for (int i = 0; i < 13; ++i) {
        const Picture picture = readWindow(display, window);
        ASSERT_EQ(picture.width, 1024);
        least = least < 0 ? lanternLight(picture) : std::min(least, lanternLight(picture));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    ASSERT_GT(least, 300) << "the lantern gives no light";
    ASSERT_TRUE(clickAt(window, 820, 520));
    const auto clicked = Clock::now();
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    int light = least;
    while (Clock::now() < clicked + std::chrono::seconds(8) && light >= least / 4) {
        const Picture picture = readWindow(display, window);
        ASSERT_EQ(picture.width, 1024);
        light = lanternLight(picture);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_LT(light, least / 4) << "the lantern did not dim after the click on the feather";
    EXPECT_GE(Clock::now() - clicked, std::chrono::milliseconds(800)) << "the lantern dimmed before its delay";
}

// The HUD's trophies button, the room's cut-scene viewer and its intro
// button replay the intro seen on the first visit, for the exit to end.
void replayTheIntroFromTheViewer(Display* display, Window window, LogWatch& log)
{
    ASSERT_TRUE(clickAt(window, 976, 726));
    const auto unlocked = [](const Picture& p) { return colourPixels(p, 290, 210, 180, 36, Rgb{40, 70, 110}); };
    // The room comes first; its viewer button then opens the list.
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    const auto room = [](const Picture& p) {
        return countMatching(p, 0, 0, 1024, 100, [](const Rgb& c) { return c.r >= 60 && c.r <= 125 && c.g <= 35; }) > 60000;
    };
    ASSERT_TRUE(room(waitForPicture(display, window, room, 60))) << "no trophy room";
    ASSERT_TRUE(pressUntilTaken(log, [&] { return clickAt(window, 512, 697) && xdotool(window, {"600", "300"}); },
                                "TTrophyRoomView: button \"cut_scenes_viewer\" clicked"))
        << "the viewer's button took no click; the log ends:\n" << log.tail();
    const Picture viewer = waitForPicture(display, window, [&](const Picture& p) { return unlocked(p) > 3000; }, 60);
    ASSERT_GT(unlocked(viewer), 3000) << "no cut-scene viewer with the intro unlocked";
    LogWatch replay(log.path());
    replay.markEnd();
    ASSERT_TRUE(clickAt(window, 380, 228));
    ASSERT_TRUE(xdotool(window, {"600", "300"}));
    EXPECT_GE(introPixels(waitForIntro(display, window, replay)), 1024 * 700 * 95 / 100) << "the viewer did not replay the intro";
}

// The game plays its first level twice on one user data folder: the first
// run takes the key and dims the lantern, the second starts with both as
// they were left and goes through the door into the cellar.
TEST(GloamwickProgram, PlaysTheFirstLevelAndGoesOnWhereItWasLeft)
{
    // The program mounts the folder "resources" beside itself, as scripts/run sets it up.
    const std::string binaryDir = binaryDirWithResources();
    ASSERT_FALSE(binaryDir.empty());
    Display* display = openSharedDisplay();
    ASSERT_NE(display, nullptr);

    ProgramFolder folder(kRunSettings);
    const std::string wav = folder.soundToWaveFile();
    ProgramRun run;
    ASSERT_TRUE(run.start(binaryDir + "/bin/Gloamwick", folder));

    Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window titled \"Gloamwick   \"";

    // The studio's splash picture comes first, full screen: the gold crescent
    // in the middle of its night sky.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1920, 1080,
                            [](const Rgb& c) {
                                return c.r >= 235 && c.g >= 180 && c.g <= 220 && c.b >= 40 && c.b <= 100;
                            }, 1000),
              1000)
        << "no splash picture";
    saveScreenshot(display, window);
    createFirstProfile(display, window, "Wick 7");

    // The client area is 1024 x 768 at (100, 200).
    XWindowAttributes attributes;
    ASSERT_TRUE(XGetWindowAttributes(display, window, &attributes));
    EXPECT_EQ(attributes.width, 1024);
    EXPECT_EQ(attributes.height, 768);
    // The window takes its place a little after its size on a busy machine.
    int x = 0, y = 0;
    Window child = 0;
    for (const auto deadline = Clock::now() + std::chrono::seconds(20);
         XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child) &&
         (x != 100 || y != 200) && Clock::now() < deadline;)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);

    // Frames keep coming while it runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(run.wait(std::chrono::seconds(0)), -1);

    // Play leads through the loading screen into the hall.  Its background
    // layer's dust drifts over the picture: a green no part of the picture has.
    pressPlayThroughTheLoadingScreen(display, window, folder.path() + "/program.log");
    // The first visit of the hall opens with the episode's intro; Esc ends it.
    EXPECT_GE(introPixels(waitForIntro(display, window, LogWatch(folder.path() + "/program.log"))), 1024 * 700 * 95 / 100)
        << "no intro on the first visit";
    ASSERT_TRUE(xdotool(window, {"980", "60", "key", "Escape"}));
    // The first frames of play wait for the start-up on a busy machine.
    EXPECT_GT(waitForPixels(
                  display, window, 0, 540, 1024, 228,
                  [](const Rgb& c) { return c.g >= 150 && c.g >= c.r + 100 && c.g >= c.b + 30; }, 0, 180),
              0)
        << "no dust over the hills";
    // Stars, layers of the background, in the sky: mint green, a colour the
    // dusk sky lacks.
    EXPECT_GT(waitForPixels(display, window, 0, 0, 1024, 360,
                            [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }, 0),
              0)
        << "no star in the sky";
    // Embers fly above the candle: a red no flame or sky in the scene has.
    EXPECT_GT(waitForPixels(display, window, 540, 360, 200, 220,
                            [](const Rgb& c) { return c.r >= 200 && c.g <= 110 && c.b <= 90; }, 0),
              0)
        << "no ember above the candle";
    saveScreenshot(display, window);
    // Read once the welcome has faded in over the box.
    const Picture first = waitForPicture(display, window, [](const Picture& p) {
        return countWelcomeFrame(p) > 5000 && countWelcomePortrait(p) > 400 && countTestBoxCard(p) > 500;
    }, 60);
    ASSERT_EQ(first.width, 1024);
    // The end of the intro welcomes the player on the first visit: the
    // keeper's text has faded in with his portrait beside it.
    EXPECT_GT(countWelcomeFrame(first), 5000) << "no welcome text, or not faded in";
    EXPECT_GT(countWelcomePortrait(first), 400) << "no portrait beside the welcome";
    // The test box is open with its one button, Close: no green apply
    // button whose caption ("Trophies") would not say what it does here.
    EXPECT_GT(countTestBoxCard(first), 500) << "no message box";
    EXPECT_LT(countApplyButton(first), 20) << "an apply button on the keeper's letter";
    // The box holds the pointer until it is answered: its Close button
    // (110 x 32 at (210, 616)) closes it, and the level gets clicks again.
    LogWatch programLog(folder.path() + "/program.log");
    ASSERT_TRUE(pressUntilTaken(
        programLog, [&] { return clickAt(window, kTestBoxCloseX, kTestBoxCloseY) && xdotool(window, {"980", "60"}); },
        boxButtonTaken("button_close_small")))
        << "the box's Close did not take a click; the log ends:\n" << programLog.tail();
    // Closed, and the game's own pointer drawn where the pointer went.
    const Picture answered = waitForPicture(display, window, [](const Picture& p) {
        return countTestBoxCard(p) <= 100 && countPointerArrow(p, 980, 60) > 30;
    }, 30);
    ASSERT_EQ(answered.width, 1024);
    EXPECT_LT(countTestBoxCard(answered), 100) << "the message box did not close on its Close button";
    // The HUD lies along the bottom, and the game draws its own pointer, the
    // idle arrow, where the pointer was moved.
    EXPECT_GT(countTrophiesButtonFace(answered), 300) << "no HUD trophies button";
    EXPECT_GT(countPointerArrow(answered, 980, 60), 30) << "no game cursor at the pointer";
    expectMapOpensOverTheLevel(display, window);
    expectTrophyRoomFromTheHud(display, window);
    ASSERT_TRUE(xdotool(window, {"980", "60"}));

    // The feather sways and the lantern's glow breathes by their animation
    // sets: a later picture differs around them.
    const Picture second = waitForPicture(display, window, [&](const Picture& p) {
        return countChanged(first, p, 740, 440, 160, 160) > 50 && countChanged(first, p, 150, 420, 120, 130) > 50;
    }, 20);
    ASSERT_EQ(second.width, 1024);
    EXPECT_GT(countChanged(first, second, 740, 440, 160, 160), 50) << "the feather does not move";
    EXPECT_GT(countChanged(first, second, 150, 420, 120, 130), 50) << "the lantern's glow does not change";

    // The key is an object of the level: under the pointer it shows its
    // over look.
    const int brass = brassPixels(second);
    EXPECT_GT(brass, 300) << "no key on the grass";
    EXPECT_EQ(palePixels(second), 0) << "the key lit up with the pointer away";
    EXPECT_EQ(itemRimPixels(second), 0) << "an item in the inventory before any click";
    const std::pair<int, int> keyAt = keyPoint(second);
    ASSERT_GE(keyAt.first, 0);
    ASSERT_TRUE(xdotool(window, {std::to_string(keyAt.first), std::to_string(keyAt.second)}));
    const auto overDeadline = Clock::now() + std::chrono::seconds(20);
    int pale = 0;
    while ((pale = palePixels(readWindow(display, window))) <= 150 && Clock::now() < overDeadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(pale, 150) << "the key does not show its over look under the pointer";

    // A click on the key takes it and dims it (the pointer then leaves): its
    // dimmed look fades in.
    const std::pair<int, int> key = keyPoint(second);
    ASSERT_GE(key.first, 0);
    ASSERT_TRUE(pressUntilTaken(
        programLog, [&] { return clickAt(window, key.first, key.second) && xdotool(window, {"980", "60"}); },
        "CallLuaEventOnLMouseUp(key, "))
        << "the key took no click; the log ends:\n" << programLog.tail();
    // Dimmed, its over look gone with the pointer.
    const Picture dimmed = waitForPicture(display, window, [&](const Picture& p) {
        return brassPixels(p) < brass / 4 && palePixels(p) < 20;
    }, 30);
    ASSERT_EQ(dimmed.width, 1024);
    EXPECT_LT(brassPixels(dimmed), brass / 4) << "the clicked key is not dimmed";
    EXPECT_LT(palePixels(dimmed), 20) << "the clicked key still shows its over look";
    // The click that dimmed the key put it into the inventory: its picture
    // flew into the HUD's inventory bar, which slides up once the pointer
    // comes down to the bottom edge, and shows, framed by its rim, in the
    // bar's first slot.
    EXPECT_GT(openInventoryBar(display, window), 100) << "no key in the inventory bar";
    ASSERT_TRUE(xdotool(window, {"980", "60"}));
    // The bar slides away with the pointer gone.
    EXPECT_EQ(itemRimPixels(waitForPicture(display, window, [](const Picture& p) { return itemRimPixels(p) == 0; }, 20)),
              0)
        << "the bar stayed up";
    expectFeatherDimsTheLantern(display, window);
    expectAtticPlayed(display, window);
    expectGuillotineBoard(display, window);
    replayTheIntroFromTheViewer(display, window, programLog);

    // Closed while the viewer replays the intro: the exit ends the scene and
    // still saves the level's state (below).
    EXPECT_EQ(closeWindow(display, window, run), 0);
    // The level's music was heard.
    EXPECT_GT(wavPeak(wav), 1000) << wav;
    const std::string log = folder.path() + "/program.log";
    std::string logged = ProgramFolder::read(log);
    EXPECT_NE(logged.find("CallLuaEventOnLMouseUp(key, "), std::string::npos) << log;
    EXPECT_NE(logged.find("checkpoint end save"), std::string::npos) << log;
    EXPECT_NE(logged.find("attic round0 onEnter"), std::string::npos) << log;
    EXPECT_NE(logged.find("attic round0 onExit"), std::string::npos) << log;
    // The intro's script heard both ends of the skipped scene.
    EXPECT_NE(logged.find("episode1_intro onFinish"), std::string::npos) << log;
    EXPECT_TRUE(inOrder(logged, {"[02] stage 2", "[04] stage 4 SAVE"})) << log;
    const std::string shared = folder.path() + "/data/Gloamwick Shared/0/shared_save.xml";
    EXPECT_NE(ProgramFolder::read(shared).find("<cut_scene id=\"episode1_intro\""), std::string::npos) << shared;
    // The dimmed key went into the interim profile's save at the exit.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    std::string text = ProgramFolder::read(save);
    EXPECT_NE(text.find("<parameter name=\"key_dimmed\" value=\"yes\" />"), std::string::npos) << save;
    EXPECT_NE(text.find("<parameter name=\"lantern\" value=\"dim\" />"), std::string::npos) << save;

    // The exit saved the options with full screen on, the first start's
    // choice, which the next start applies: this test reads a window.
    const std::string firstOptions = folder.path() + "/data/Gloamwick Shared/0/options.xml";
    text = ProgramFolder::read(firstOptions);
    const size_t fullScreen = text.find("<full_screen value=\"");
    ASSERT_NE(fullScreen, std::string::npos) << firstOptions << ": " << text;
    text[fullScreen + std::strlen("<full_screen value=\"")] = '0';
    std::ofstream(firstOptions, std::ios::binary | std::ios::trunc) << text;

    // The second run on the same folder goes on in the hall with the key
    // dimmed and taken and the lantern out.
    ProgramRun again;
    ASSERT_TRUE(again.start(std::string(binaryDir) + "/bin/Gloamwick", folder));
    window = waitForWindow(display, again);
    ASSERT_NE(window, 0u) << "no window in the second run";
    // The profile is known: the menu, no dialog, and play goes on.
    pressPlay(display, window, folder.path() + "/program.log");
    EXPECT_LT(countPixels(display, window, 0, 0, 1024, 768, dialogOak), 2000) << "a profile was asked for again";
    EXPECT_GT(waitForPixels(
                  display, window, 0, 0, 1024, 360,
                  [](const Rgb& c) { return c.g >= 100 && c.g >= c.r + 40 && c.g > c.b; }, 0, 180),
              0)
        << "no frame in the second run";
    // The restored hall: read until the key and the lantern show as the
    // first run left them (never, when they are not restored).
    const Picture restored = waitForPicture(display, window, [&](const Picture& p) {
        return brassPixels(p) < brass / 4 && lanternLight(p) < 100 && countWelcomeFrame(p) < 500;
    }, 30);
    ASSERT_EQ(restored.width, 1024);
    EXPECT_LT(brassPixels(restored), brass / 4) << "the key dimmed in the first run is not dimmed";
    EXPECT_GT(openInventoryBar(display, window), 100) << "the key taken in the first run is not in the inventory";
    EXPECT_LT(lanternLight(restored), 100) << "the lantern dimmed in the first run is lit";
    EXPECT_LT(countWelcomeFrame(restored), 500) << "the welcome shows again on a later visit";

    // The hall is level 0 of the episode's files; with the key taken its
    // door opens into level 1, the cellar, whose barrel then shows where the
    // hall has none, and whose music and ambience take over.
    EXPECT_EQ(barrelPixels(restored), 0) << "the cellar's barrel shows in the hall";
    std::error_code sizeError;
    const size_t beforeDoor = size_t(std::filesystem::file_size(wav, sizeError));
    ASSERT_TRUE(clickAt(window, 80, 560));
    const auto cellarDeadline = Clock::now() + std::chrono::seconds(20);
    Picture cellar = readWindow(display, window);
    while (barrelPixels(cellar) < 2000 && Clock::now() < cellarDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        cellar = readWindow(display, window);
    }
    EXPECT_GT(barrelPixels(cellar), 2000) << "the door did not lead to the cellar";
    EXPECT_GT(countChanged(restored, cellar, 20, 400, 120, 200), 2000) << "the hall's door still shows in the cellar";
    expectSecretMessageFromTheCellar(display, window);
    expectBillPuzzleOpensAndLeaves(display, window, folder.path() + "/program.log");

    // The HUD's menu button (60 x 60 at 876, 696) opens the options panel
    // over play: its cobalt card (the panel at 292, 174 on the 1024 x 768
    // screen; a strip inside the rim clear of the widgets) and the crimson
    // plate around the exit button (136 x 48 at 334, 518), shown only over
    // play.  Its close button (at 562, 524) writes the profile's options
    // file and closes it.
    const Rgb cobalt{28, 40, 120}, crimson{150, 30, 40};
    EXPECT_LT(colourPixels(readWindow(display, window), 300, 230, 20, 300, cobalt), 100)
        << "the options show before the button";
    ASSERT_TRUE(clickAt(window, 906, 726));
    ASSERT_TRUE(xdotool(window, {"980", "20"}));
    const auto optionsDeadline = Clock::now() + std::chrono::seconds(20);
    Picture options = readWindow(display, window);
    while (colourPixels(options, 300, 230, 20, 300, cobalt) < 5500 && Clock::now() < optionsDeadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        options = readWindow(display, window);
    }
    EXPECT_GT(colourPixels(options, 300, 230, 20, 300, cobalt), 5500) << "no options panel after the HUD's menu button";
    EXPECT_GT(colourPixels(options, 334, 518, 136, 48, crimson), 1200) << "no exit plate on the panel over play";
    saveScreenshot(display, window);
    const std::string optionsFile = folder.path() + "/data/Gloamwick Shared/0/options.xml";
    std::error_code removed;
    std::filesystem::remove(optionsFile, removed);
    ASSERT_TRUE(clickAt(window, 620, 540));
    ASSERT_TRUE(xdotool(window, {"980", "20"}));
    const auto optionsClosed = Clock::now() + std::chrono::seconds(20);
    Picture afterOptions = readWindow(display, window);
    while (colourPixels(afterOptions, 300, 230, 20, 300, cobalt) >= 100 && Clock::now() < optionsClosed) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        afterOptions = readWindow(display, window);
    }
    EXPECT_LT(colourPixels(afterOptions, 300, 230, 20, 300, cobalt), 100) << "the close button left the panel open";
    EXPECT_NE(ProgramFolder::read(optionsFile).find("<wide_screen value="), std::string::npos)
        << "the close button wrote no options file";
    // Past the half-second fades (a second more of the recording) the
    // cellar's own sound plays; two seconds more of it are recorded.
    const auto recordFor = [&](long samples) {
        const long until = WaveGain::recordedSamples(wav) + samples;
        for (const auto deadline = Clock::now() + std::chrono::seconds(60);
             WaveGain::recordedSamples(wav) < until && Clock::now() < deadline;)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_GE(WaveGain::recordedSamples(wav), until) << "the recording stopped in the cellar";
    };
    recordFor(WaveGain::kRate);
    std::error_code afterError;
    const size_t afterFades = size_t(std::filesystem::file_size(wav, afterError));
    recordFor(2 * WaveGain::kRate);
    EXPECT_EQ(closeWindow(display, window, again), 0);
    XCloseDisplay(display);
    EXPECT_GT(afterFades, beforeDoor);
    EXPECT_GT(wavPeak(wav, afterFades), 1000) << "no sound once the cellar's music took over";

    // Entering the cellar saved a checkpoint holding the key.
    logged = ProgramFolder::read(log);
    EXPECT_NE(logged.find("CallLuaEventOnLMouseUp(door, "), std::string::npos) << log;
    text = ProgramFolder::read(save);
    const size_t quantity = text.find("inventory_visible_items_quantity");
    ASSERT_NE(quantity, std::string::npos) << save;
    EXPECT_NE(text.find("01000000", quantity), std::string::npos) << text.substr(quantity, 120);
}

// The width and height of the first picture of the window's _NET_WM_ICON.
std::pair<long, long> windowIconSize(Display* display, Window window)
{
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, left = 0;
    unsigned char* data = nullptr;
    std::pair<long, long> size{0, 0};
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_ICON", False), 0, 2, False,
                           XA_CARDINAL, &type, &format, &items, &left, &data) == Success &&
        data && items == 2 && format == 32) {
        const long* values = reinterpret_cast<const long*>(data);
        size = {values[0], values[1]};
    }
    if (data)
        XFree(data);
    return size;
}

// One running copy: a second start while the first plays ends at once with
// 0.  The game window carries the program's icon; closing it runs the exit's
// numbered stages in order, and the log file beside the program holds the
// memory lines.
TEST(GloamwickProgram, RunsOnceAndEndsThroughItsStages)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(binaryDir, nullptr);
    ASSERT_NE(sourceDir, nullptr);
    Display* display = openSharedDisplay();
    ASSERT_NE(display, nullptr);

    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programCopy(binaryDir, programFolder);
    ASSERT_EQ(symlink((std::string(sourceDir) + "/content").c_str(), (programFolder + "/resources").c_str()), 0);

    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window titled \"Gloamwick   \"";

    ProgramRun second;
    ASSERT_TRUE(second.start(program, folder, {withoutLeakCheck()}));
    EXPECT_EQ(second.wait(std::chrono::seconds(60)), 0) << "a second copy did not end with 0";
    EXPECT_EQ(run.wait(std::chrono::seconds(0)), -1) << "the first copy ended";
    createFirstProfile(display, window, "Ann");
    expectCreditsFromTheMenu(display, window);
    pressPlay(display, window, folder.path() + "/program.log");
    // Play has begun once the hall's checkpoint is written.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    EXPECT_TRUE(waitForFile(save)) << "no checkpoint save";
    // The icon is set once the services are up, before play.
    const std::pair<long, long> icon = windowIconSize(display, window);
    EXPECT_EQ(icon, std::make_pair(48L, 48L)) << "not the program's icon on the window";

    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);
    const std::string logged = ProgramFolder::read(folder.path() + "/program.log");
    EXPECT_TRUE(inOrder(logged, {"[MEM_01] memory used", "[MEM_03] memory used", "[01] stage 1", "EXIT X BUTTON",
                                 "[02] stage 2", "[03] stage 3", "[04] stage 4 SAVE", "[05] stage 5 SAVE options",
                                 "[06] stage 6 shutdown journal", "[07] stage 7 shutdown cut scenes renderer",
                                 "[08] stage 8 shutdown font man", "[09] stage 9 shutdown lua fsm man",
                                 "[10] stage 10 shutdown anim set man", "[11] stage 11 shutdown anim man",
                                 "[12] stage 12 shutdown sound player", "[13] stage 13 shutdown string base",
                                 "[14] stage 14 shutdown render system dx",
                                 "[15] stage 15 shutdown resource update listener"}))
        << logged.substr(logged.size() > 4000 ? logged.size() - 4000 : 0);
    std::string logFile;
    for (const auto& entry : std::filesystem::directory_iterator(programFolder + "/logs"))
        if (entry.path().filename().string().rfind("corvel_", 0) == 0)
            logFile = ProgramFolder::read(entry.path().string());
    EXPECT_NE(logFile.find("[MEM_01] memory used"), std::string::npos) << "no memory line in the log file";
    EXPECT_NE(logFile.find("[15] stage 15"), std::string::npos) << "the log file ends early";
}

// Without resources beside it the program runs the unpacker beside it and
// acts on how it ended: none there ends with 1, a failure ends with 0 and
// nothing shown, a success mounts the archive it wrote and the game plays.
TEST(GloamwickProgram, RunsTheUnpackerWhenItHasNoResources)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    const char* sourceDir = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(binaryDir, nullptr);
    ASSERT_NE(sourceDir, nullptr);
    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    const std::string programFolder = folder.path() + "/program";
    const std::string program = programCopy(binaryDir, programFolder);
    const std::string unpacker = programFolder + "/Unbaler";

    {
        ProgramRun run;
        ASSERT_TRUE(run.start(program, folder));
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 1) << "no unpacker, yet not 1";
    }
    std::ofstream(unpacker) << "#!/bin/sh\npwd > ran_in\nexit 3\n";
    ASSERT_EQ(chmod(unpacker.c_str(), 0755), 0);
    {
        ProgramRun run;
        ASSERT_TRUE(run.start(program, folder));
        EXPECT_EQ(run.wait(std::chrono::seconds(60)), 0) << "a failed unpacking did not end with 0";
    }
    EXPECT_EQ(ProgramFolder::read(programFolder + "/ran_in"), programFolder + "\n")
        << "the unpacker did not run in the program's folder";
    EXPECT_EQ(ProgramFolder::read(folder.path() + "/program.log"), "") << "a failed unpacking was not silent";

    // This unpacker packs the sample content into the archive's place.
    std::ofstream(unpacker) << "#!/bin/sh\nset -e\nmkdir -p \"$XDG_CACHE_HOME/Gloamwick\"\n"
                            << "cd '" << sourceDir << "/content'\n"
                            << "python3 -c 'import shutil, sys; shutil.make_archive(sys.argv[1], \"zip\", \".\")' "
                            << "\"$XDG_CACHE_HOME/Gloamwick/packed\"\n"
                            << "mv \"$XDG_CACHE_HOME/Gloamwick/packed.zip\" \"$XDG_CACHE_HOME/Gloamwick/resources.dat\"\n";
    Display* display = openSharedDisplay();
    ASSERT_NE(display, nullptr);
    ProgramRun run;
    ASSERT_TRUE(run.start(program, folder, {withoutLeakCheck()}));
    const Window window = waitForWindow(display, run);
    ASSERT_NE(window, 0u) << "no window after the unpacker wrote the archive";
    EXPECT_EQ(access((folder.path() + "/cache/Gloamwick/resources.dat").c_str(), F_OK), 0);
    createFirstProfile(display, window, "Ann");
    pressPlay(display, window, folder.path() + "/program.log");
    // The hall is played from the archive: its checkpoint is written.
    const std::string save = folder.path() + "/data/Gloamwick/Episode01/0/save.xml";
    EXPECT_TRUE(waitForFile(save)) << "the level did not start from the archive";
    EXPECT_EQ(closeWindow(display, window, run), 0);
    XCloseDisplay(display);
}

// On a screen smaller than 1024 x 768 the program says so in an error box
// and ends with 0 once it is closed.  The screen is a second X server of
// 800 x 600 started for the test.
TEST(GloamwickProgram, ASmallScreenEndsAfterTheErrorBox)
{
    const char* binaryDir = std::getenv("CORVEL_BINARY_DIR");
    ASSERT_NE(binaryDir, nullptr);
    const VirtualScreen screen(800, 600);
    ASSERT_FALSE(screen.name().empty()) << "no Xvfb";
    const std::string& name = screen.name();
    Display* display = screen.display();
    ASSERT_NE(display, nullptr);

    ProgramFolder folder(kRunSettings);
    std::ofstream(folder.path() + "/alsoft.conf") << "[general]\ndrivers = null\n";
    ProgramRun run;
    ASSERT_TRUE(run.start(std::string(binaryDir) + "/bin/Gloamwick", folder, {"DISPLAY=" + name}));
    Window box = 0;
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    while (!box && Clock::now() < deadline && run.wait(std::chrono::seconds(0)) == -1) {
        box = findWindow(display, DefaultRootWindow(display), "Error", -1);
        if (!box)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_NE(box, 0u) << "no error box; the program " << (run.wait(std::chrono::seconds(0)) == -1 ? "runs" : "ended")
                       << "; it logged: " << ProgramFolder::read(folder.path() + "/program.log");
    EXPECT_EQ(findWindow(display, DefaultRootWindow(display), "Gloamwick   ", -1), 0u) << "the game opened its window";
    EXPECT_EQ(closeWindow(display, box, run), 0);
}

}  // namespace
