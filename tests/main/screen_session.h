#pragma once
// A program test's fixture for the game on a desktop of the test's own,
// played as a player who only looks plays it: an X server of its own (Xvfb)
// of the test's size is the DISPLAY of the program and of xdotool while the
// test runs, the program runs from a folder of the test's own with its sound
// written to a wave file, and the steps read the game's 1024 x 768 picture
// and point at its pixels wherever the window shows it (full screen
// letterboxes it between black bars).  The first start's way into the hall
// and on down to the cellar, which such tests pass on their way, is here
// too.
//
// Test thread only; one per test.

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program_driver.h"
#include "program_folder.h"
#include "program_run.h"
#include "screen_sight.h"

namespace program_driver {

class ScreenSession : public ::testing::Test {
protected:
    // The program's folder with `settings` as its general settings.
    explicit ScreenSession(const char* settings = ProgramFolder::kShippedSettings);

    // Starts the desktop of that size and makes it the DISPLAY, finds the
    // built program, and has its sound written to a wave file; a fatal
    // failure without Xvfb or a built program.  For a test's SetUp.
    void openScreen(int width, int height);
    // The DISPLAY back as it was before openScreen.
    void TearDown() override;

    // The game's picture as the window shows it now.
    Picture read() const;
    // Reads the window until `done` holds for the game's picture or
    // `seconds` are up; the last game's picture.
    Picture waitFor(const std::function<bool(const Picture&)>& done, int seconds = 60) const;
    // Where the game's pixel (x, y) is drawn in the window as it is now.
    std::pair<int, int> onWindow(int x, int y) const;
    // xdotool with the pointer first moved to the game's pixel (x, y), then
    // `then`; true when it succeeded.
    bool pointer(int x, int y, std::vector<std::string> then = {}) const;
    // A click as a hand makes it (see clickAt) on the game's pixel (x, y).
    bool click(int x, int y) const;
    // A drag as a hand makes it (see dragFromTo), in the game's pixels.
    bool drag(const drag_puzzle_sight::Drag& d) const;
    // The steps of screen_sight.h played through this session's window.
    Hands hands() const;
    // Waits for a log line past the mark; a failure (not fatal) without it.
    void expectLogged(const std::string& text, int seconds = 60);

    // A new profile's first play up to the hall: the program started, the
    // first start's dialog answered with `name` and Enter, play, the intro
    // ended by Esc, and the welcome's test box closed.  Fatal failures.
    void playIntoTheHall(const std::string& name);
    // The key taken from the hall's grass, and the door, with the key, down
    // into the cellar, whose barrel then shows.
    void goDownToTheCellar();

    std::unique_ptr<VirtualScreen> screen_;
    std::string savedDisplay_;
    std::string binaryDir_;
    ProgramFolder folder_;
    ProgramRun run_;
    Display* display_ = nullptr;
    Window window_ = 0;
    LogWatch log_{folder_.path() + "/program.log"};
};

}  // namespace program_driver
