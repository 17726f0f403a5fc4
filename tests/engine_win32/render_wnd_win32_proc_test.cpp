// The window procedure fed with messages directly, on SDL's display-less
// video driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core.h"
#include "engine/timer.h"
#include "engine_win32/test_window.h"
#include "test_support/input_recorder.h"
#include "test_support/log_capture.h"
#include "test_support/test_render_system.h"

namespace {

using Log = std::vector<std::string>;

// Feeds messages to the window procedure through SendMessageW and checks what comes out: the lines
// an InputRecorder writes into log_, the window's rectangles and style, the captured log, the
// timer and the quit request. Every test starts with its own render system and one 1024x768 window
// at (100,200). Some effects come later than their message: a mouse move is reported in
// afterRenderStages, a close takes effect in the system's update, and a suspended cursor clip is
// put back by beforeRenderStages, so the tests make these calls by hand.
class WindowProcTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // SDL reads this variable when its video part starts, so it has to be set before the first
        // window is made.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (!Timer::instance())
            TimerBoost::install();
        // A desktop that holds the window where it is asked for.
        static const RECT desktop{0, 0, 1920, 1080};
        // The rectangle is static, so the pointer stays valid after this function returns. The
        // fixture's window ends at (1124,968), inside 1920x1080, and is therefore not moved.
        platformSetWorkAreaForTest(&desktop);
    }
    static void TearDownTestSuite() { platformSetWorkAreaForTest(nullptr); }

    WindowProcTest() : system_(&log_)
    {
        RenderSystem::setInstance(&system_);
        // createWindow builds its windows through this factory, which is what makes the
        // static_cast to TestWin32Wnd below valid.
        system_.factory = [](const std::wstring& title, int32_t x, int32_t y, int32_t w, int32_t h) {
            return new TestWin32Wnd(title, x, y, w, h);
        };
        wnd_ = static_cast<TestWin32Wnd*>(system_.createWindow(L"Proc", 100, 200, 1024, 768));
        hwnd_ = wnd_->getHwnd();
        // Attached only after creation, so messages of the creation itself leave no input lines in
        // log_ and the tests can compare it whole.
        wnd_->attachInputHandler(new InputRecorder(&log_), true);
    }
    // Closing the last window asks the whole process to quit.
    ~WindowProcTest() override { Core::instance().restart(); }

    // SendMessageW runs the procedure before it returns, so a test can check the results on the
    // next line without pumping messages.
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return SendMessageW(hwnd_, message, wParam, lParam);
    }
    // Packs x into the low word and y into the high one. The WORD casts keep a negative x from
    // spilling into y: at(-1, 10) is 0x000AFFFF. WM_SIZE packs width and height the same way.
    static LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

    // Declared before system_, which is given its address, so it is constructed first and
    // destroyed last.
    Log log_;
    TestRenderSystem system_;
    TestWin32Wnd* wnd_ = nullptr;
    // A copy of the handle, so that IsWindow can still be asked after the window object is gone.
    HWND hwnd_ = nullptr;
};

TEST_F(WindowProcTest, CreationRegistersTheClassAndLogs)
{
    LogCapture capture;
    RenderWnd* other = system_.createWindow(L"Second", 5, 6, 320, 240);
    EXPECT_TRUE(capture.contains("Created window \"Second\" at (5;6) with size (320;240)", 6));
    HWND h = static_cast<RenderWndWin32*>(other)->getHwnd();
    EXPECT_EQ(GetPropW(h, L"WNDPTR"), other);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
    // A client rectangle starts at (0,0), so right and bottom are the width and height: the size
    // asked for is that of the client area.
    RECT r;
    ASSERT_TRUE(GetClientRect(h, &r));
    EXPECT_EQ(r.right, 320);
    EXPECT_EQ(r.bottom, 240);
    EXPECT_EQ(platformWindowText(h), L"Second");
}

// A window asked for where the desktop's work area cuts it is moved into the
// area when the area can hold it; one larger than the area stays where asked.
TEST_F(WindowProcTest, AWindowThatTheDesktopCanHoldOpensWhollyOnIt)
{
    struct Case {
        int x, y, width, height;
        LONG left, top;
    };
    const RECT area{0, 30, 1024, 768};
    platformSetWorkAreaForTest(&area);
    // Case by case: 100+1024 passes 1024, so left is 0, and 200+700 passes 768, so top is 68.
    // Next, 900+320 gives left 1024-320=704, and y 10 is raised to 30. Then -50 becomes 0 while
    // 500+240=740 fits. The last, 1280 wide, is larger than the area and stays.
    for (const Case& c : {Case{100, 200, 1024, 700, 0, 68}, Case{900, 10, 320, 240, 704, 30},
                          Case{-50, 500, 320, 240, 0, 500}, Case{100, 200, 1280, 1024, 100, 200}}) {
        LogCapture capture;
        RenderWnd* window = system_.createWindow(L"Placed", c.x, c.y, c.width, c.height);
        RECT r;
        ASSERT_TRUE(GetWindowRect(static_cast<RenderWndWin32*>(window)->getHwnd(), &r));
        EXPECT_EQ(r.left, c.left) << c.x << "," << c.y;
        EXPECT_EQ(r.top, c.top) << c.x << "," << c.y;
        EXPECT_TRUE(capture.contains("Created window \"Placed\" at (" + std::to_string(c.left) + ";" +
                                     std::to_string(c.top) + ")"));
        system_.closeWindow(window);
        // Closing takes effect in the update. The fixture's own window stays open, so none of
        // these is the last window.
        system_.update(0.0);
    }
    // The area above is a local of this test, so the suite's desktop is set again before it goes
    // out of scope.
    static const RECT desktop{0, 0, 1920, 1080};
    platformSetWorkAreaForTest(&desktop);
}

TEST_F(WindowProcTest, MouseMovesOfAFrameCollapseIntoOneAfterTheButtons)
{
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6));
    // The last of the twenty moves, i = 19, is at (29,39), the one position reported below.
    for (int i = 0; i < 20; ++i)
        send(WM_MOUSEMOVE, MK_LBUTTON, at(10 + i, 20 + i));
    send(WM_LBUTTONUP, 0, at(29, 39));
    send(WM_KEYDOWN, 'A');
    send(WM_CHAR, 'a');
    // No move line yet: the procedure only remembers the latest position until afterRenderStages.
    EXPECT_EQ(log_, (Log{"ldown 5,6", "lup 29,39", "keydown 65", "char 97"}));
    wnd_->afterRenderStages();
    EXPECT_EQ(log_, (Log{"ldown 5,6", "lup 29,39", "keydown 65", "char 97", "move 29,39"}));
    log_.clear();
    wnd_->afterRenderStages();  // nothing pending any more
    EXPECT_TRUE(log_.empty());
}

TEST_F(WindowProcTest, ReleaseOutsideIsReportedAtTheFirstMoveBack)
{
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(5, 6));
    send(WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, at(5, 6));
    send(WM_MBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_MBUTTON, at(5, 6));
    // Outside the client area: no repair.
    send(WM_MOUSEMOVE, 0, at(1024, 10));
    // Client columns run from 0 to 1023, so 1024 and -1 are the nearest misses on either side.
    send(WM_MOUSEMOVE, 0, at(-1, 10));
    // Inside, left still held: only middle and right are repaired, middle first.
    send(WM_MOUSEMOVE, MK_LBUTTON, at(40, 50));
    send(WM_MOUSEMOVE, MK_LBUTTON, at(41, 50));
    // The left bit is now gone from wParam, so the left release is reported here; the move after
    // it repeats nothing.
    send(WM_MOUSEMOVE, 0, at(42, 50));
    send(WM_MOUSEMOVE, 0, at(43, 50));
    EXPECT_EQ(log_, (Log{"ldown 5,6", "rdown 5,6", "mdown 5,6", "mup 40,50", "rup 40,50",
                         "lup 42,50"}));
    wnd_->afterRenderStages();
    EXPECT_EQ(log_.back(), "move 43,50");
}

TEST_F(WindowProcTest, OutOfAreaButtonsAreDropped)
{
    send(WM_LBUTTONDOWN, MK_LBUTTON, at(1024, 5));
    send(WM_RBUTTONUP, 0, at(5, 768));
    send(WM_MBUTTONDOWN, MK_MBUTTON, at(1023, 767));
    send(WM_MOUSEMOVE, 0, at(2000, 5));
    wnd_->afterRenderStages();
    // Only (1023,767), the last pixel inside, gets through. The move at x 2000 leaves nothing
    // pending either.
    EXPECT_EQ(log_, (Log{"mdown 1023,767"}));
}

TEST_F(WindowProcTest, SystemKeysReachTheHandlersWithoutSystemAction)
{
    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_MENU), 0);
    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_F4), 0);
    EXPECT_EQ(send(WM_SYSKEYUP, VK_F4), 0);
    EXPECT_EQ(send(WM_SYSKEYDOWN, VK_F10), 0);
    // System keys give the same lines as ordinary ones: 18 is VK_MENU, 115 VK_F4 and 121 VK_F10.
    EXPECT_EQ(log_, (Log{"keydown 18", "keydown 115", "keyup 115", "keydown 121"}));
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_EQ(system_.getNumWindows(), 1u);
}

TEST_F(WindowProcTest, CloseQueuesTheWindowAndTheUpdateRemovesIt)
{
    LogCapture capture;
    EXPECT_EQ(send(WM_CLOSE), 0);
    EXPECT_TRUE(capture.contains("Close message for a window", 7));
    EXPECT_TRUE(IsWindow(hwnd_));
    EXPECT_EQ(system_.getNumWindows(), 1u);
    // The close message only queued the window; this call removes it, and with the last window
    // gone the quit is requested. From here on only the copied hwnd_ is used.
    system_.update(0.0);
    EXPECT_EQ(system_.getNumWindows(), 0u);
    EXPECT_FALSE(IsWindow(hwnd_));
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

TEST_F(WindowProcTest, SizeMessagesKeepTheClientSize)
{
    LogCapture capture;
    // A size that matches reaches the handlers.
    send(WM_SIZE, SIZE_RESTORED, at(1024, 768));
    EXPECT_EQ(log_, (Log{"resize 1024x768"}));
    // Another size forces the window back.
    SetWindowPos(hwnd_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    // Drops whatever SetWindowPos itself caused to be recorded, so the next check covers only the
    // message sent by hand.
    log_.clear();
    send(WM_SIZE, SIZE_RESTORED, at(300, 200));
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(capture.contains("Window resized (300x200)", 7));
    RECT r;
    ASSERT_TRUE(GetClientRect(hwnd_, &r));
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
}

TEST_F(WindowProcTest, DraggingPausesTheClock)
{
    Timer* timer = Timer::instance();
    ASSERT_NE(timer, nullptr);
    send(WM_ENTERSIZEMOVE);
    EXPECT_TRUE(wnd_->isInSizeMove());
    EXPECT_TRUE(timer->isPaused());
    // Sizes during the loop are ignored.
    SetWindowPos(hwnd_, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    send(WM_SIZE, SIZE_RESTORED, at(300, 200));
    RECT r;
    ASSERT_TRUE(GetClientRect(hwnd_, &r));
    EXPECT_EQ(r.right, 300);
    EXPECT_TRUE(timer->isPaused());
    // The size put off during the loop is corrected on this message, without another WM_SIZE from
    // the test.
    send(WM_EXITSIZEMOVE);
    EXPECT_FALSE(wnd_->isInSizeMove());
    EXPECT_FALSE(timer->isPaused());
    ASSERT_TRUE(GetClientRect(hwnd_, &r));
    EXPECT_EQ(r.right, 1024);
}

TEST_F(WindowProcTest, FocusLossReleasesTheClipAndTheNextFrameRestoresIt)
{
    // The four values are client edges, not a width and height: with the window at (100,200),
    // right is 100+110=210 and bottom 200+220=420 on the screen.
    wnd_->setCursorClip(10, 20, 110, 220);
    RECT clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.left, 110);
    EXPECT_EQ(clip.top, 220);
    EXPECT_EQ(clip.right, 210);
    EXPECT_EQ(clip.bottom, 420);

    send(WM_KILLFOCUS);
    EXPECT_EQ(log_, (Log{"activate 0"}));
    EXPECT_TRUE(wnd_->isClipSuspended());
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_NE(clip.left, 110);  // released: the whole screen

    send(WM_SETFOCUS);
    // Focus only lifts the suspension; the test runs the start of a frame before it expects the
    // clip back.
    EXPECT_FALSE(wnd_->isClipSuspended());
    EXPECT_TRUE(wnd_->beforeRenderStages());
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_EQ(clip.left, 110);

    wnd_->releaseCursorClip();
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_NE(clip.left, 110);
}

TEST_F(WindowProcTest, FullScreenStyleAndItsRestore)
{
    LogCapture capture;
    wnd_->prepareWindowForFullscreen(ScreenSize{800, 600});
    EXPECT_TRUE(capture.contains("RenderWndWin32::prepareWindowForFullscreen: (800x600)", 6));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_SYSMENU);
    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.bottom, 600);
    // The remembered client size is still the windowed one, so the 800x600 message below does not
    // match it and yet must not force the window back.
    EXPECT_EQ(wnd_->getClientWidth(), 1024);
    // The mode's size stays while in full screen.
    send(WM_SIZE, SIZE_RESTORED, at(800, 600));
    ASSERT_TRUE(GetClientRect(hwnd_, &r));
    EXPECT_EQ(r.right, 800);

    // The position comes from the saved state, the size from the argument: 640x480, neither the
    // old window's nor the mode's.
    wnd_->restoreFromFullscreen(ScreenSize{640, 480});
    EXPECT_FALSE(wnd_->hasSavedState());
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);

    capture.clear();
    wnd_->restoreState(1024, 768);  // nothing saved: checked, nothing changes
    EXPECT_TRUE(capture.contains("savedState_"));
    wnd_->saveState();
    // The first call stores a state; the second finds it there and logs the failed check.
    wnd_->saveState();
    EXPECT_TRUE(capture.contains("!savedState_"));
}

TEST_F(WindowProcTest, DestructionDestroysTheWindowAndMessagesWithoutObjectGoToTheDefault)
{
    system_.closeWindow(wnd_);
    system_.update(0.0);
    EXPECT_FALSE(IsWindow(hwnd_));

    // A window of the class with no object behind it is handled by default.
    HWND bare = CreateWindowExW(0, L"DX_WINDOW_CLASS", L"bare", WS_CAPTION | WS_VISIBLE, 0, 0, 10, 10,
                                nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Creation by class name succeeds only while the class is registered, so it has to outlive the
    // last window object.
    ASSERT_NE(bare, nullptr);
    // The default handling of WM_CLOSE destroys the window at once, with no queue and no update.
    SendMessageW(bare, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(bare));
}

}  // namespace
