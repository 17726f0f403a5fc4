// The screen size under the test display, and the error box falling back to
// standard error when there is no display to show it on.

#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/process/desktop.h"
#include "test_support/scoped_variable.h"

namespace {

TEST(Desktop, SizeOfTheDisplay)
{
    int width = 0, height = 0;
    ASSERT_TRUE(platformDesktopSize(&width, &height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
}

// Processes forked by this one (SDL draws its X11 box in a forked child,
// which can hang when forked from a threaded process).
std::atomic<int> gForks{0};

// Where no one could see a box, its text goes to standard error at once,
// and no box is tried: not even a forked child of SDL's to draw one.
TEST(Desktop, WithoutADisplayTheBoxGoesToStandardError)
{
    static const int registered = pthread_atfork(nullptr, [] { ++gForks; }, nullptr);
    ASSERT_EQ(registered, 0);
    const std::string shownDisplay = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    ASSERT_FALSE(shownDisplay.empty()) << "the test display is missing";
    struct Case {
        const char* driver;
        const char* display;
    };
    const Case cases[] = {
        {nullptr, nullptr},                       // no display server at all
        {"dummy", shownDisplay.c_str()},          // a display, but a driver that draws nowhere
        {"offscreen", shownDisplay.c_str()},
        {"dummy", ""},                            // as the game runs without a device
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + (c.driver ? c.driver : "(unset)") +
                     " DISPLAY=" + (c.display ? c.display : "(unset)"));
        ScopedVariable display("DISPLAY", c.display);
        ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
        ScopedVariable driver("SDL_VIDEODRIVER", c.driver);
        testing::internal::CaptureStderr();
        const int forks = gForks.load();
        EXPECT_TRUE(platformShowErrorBox("Error", "Error! Your screen resolution must be 1024x768 or higher"));
        EXPECT_EQ(gForks.load(), forks) << "a box was tried";
        EXPECT_NE(testing::internal::GetCapturedStderr().find(
                      "Error: Error! Your screen resolution must be 1024x768 or higher\n"),
                  std::string::npos);
    }
}

}  // namespace
