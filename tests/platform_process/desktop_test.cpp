// The screen size under the test display, and the error box falling back to
// standard error when there is no display to show it on.

#include <gtest/gtest.h>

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

TEST(Desktop, WithoutADisplayTheBoxGoesToStandardError)
{
    ScopedVariable display("DISPLAY", nullptr);
    ScopedVariable wayland("WAYLAND_DISPLAY", nullptr);
    ScopedVariable driver("SDL_VIDEODRIVER", nullptr);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(platformShowErrorBox("Error", "Error! Your screen resolution must be 1024x768 or higher"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Error: Error! Your screen resolution must be 1024x768 or higher\n"),
              std::string::npos);
}

}  // namespace
