// The close signals raised in this process: each reaches the windows as the
// close button's WM_CLOSE through the message pump, one that comes before
// any window waits for the first, and once the exit has begun they are
// dropped without ending the process.

#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

#include "platform/win32/close_signals.h"
#include "platform/win32/win32.h"
#include "recording_window.h"

namespace {

class PlatformCloseSignalsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { recording_window::registerClass(L"CLOSE_SIGNALS_TEST"); }

    void SetUp() override
    {
        recording_window::received().clear();
        ASSERT_TRUE(PlatformCloseSignals::install());
    }

    void TearDown() override
    {
        for (HWND w : windows_)
            if (IsWindow(w))
                DestroyWindow(w);
        PlatformCloseSignals::uninstall();
    }

    HWND openWindow()
    {
        HWND w = CreateWindowExW(0, L"CLOSE_SIGNALS_TEST", L"Close signals", WS_CAPTION | WS_VISIBLE, 100, 100, 320,
                                 240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        windows_.push_back(w);
        return w;
    }

    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // The windows that received WM_CLOSE, in order.
    static std::vector<HWND> closed()
    {
        std::vector<HWND> out;
        for (const MSG& m : recording_window::received())
            if (m.message == WM_CLOSE)
                out.push_back(m.hwnd);
        return out;
    }

    std::vector<HWND> windows_;
};

class EachCloseSignal : public PlatformCloseSignalsTest, public ::testing::WithParamInterface<int> {};

// However many come before the pump runs, the windows get one close each,
// and the request is then spent.
TEST_P(EachCloseSignal, ReachesEveryWindowAsOneClose)
{
    HWND first = openWindow();
    HWND second = openWindow();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    pump();
    recording_window::received().clear();
    ASSERT_EQ(raise(GetParam()), 0);
    ASSERT_EQ(raise(GetParam()), 0);
    EXPECT_TRUE(PlatformCloseSignals::isRequested());
    pump();
    EXPECT_EQ(closed(), (std::vector<HWND>{first, second}));
    EXPECT_FALSE(PlatformCloseSignals::isRequested());
    recording_window::received().clear();
    pump();
    EXPECT_TRUE(closed().empty()) << "the request was handed on twice";
}

INSTANTIATE_TEST_SUITE_P(Signals, EachCloseSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(PlatformCloseSignals::name(info.param));
                         });

TEST_F(PlatformCloseSignalsTest, ASignalBeforeAnyWindowWaitsForTheFirst)
{
    ASSERT_EQ(raise(SIGTERM), 0);
    pump();
    EXPECT_TRUE(PlatformCloseSignals::isRequested()) << "the pump spent the request with no window to close";
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    pump();
    EXPECT_EQ(closed(), std::vector<HWND>{window});
}

// Once the exit has begun, neither a request noted before nor signals
// after it close anything, and the process goes on.
TEST_F(PlatformCloseSignalsTest, SignalsDuringTheExitAreDropped)
{
    HWND window = openWindow();
    ASSERT_NE(window, nullptr);
    pump();
    recording_window::received().clear();
    ASSERT_EQ(raise(SIGINT), 0);
    PlatformCloseSignals::beginExit();
    EXPECT_TRUE(PlatformCloseSignals::hasExitBegun());
    for (int s : {SIGTERM, SIGINT, SIGHUP, SIGTERM})
        ASSERT_EQ(raise(s), 0);
    EXPECT_FALSE(PlatformCloseSignals::isRequested());
    pump();
    EXPECT_TRUE(closed().empty());
    EXPECT_TRUE(IsWindow(window));
}

// Uninstalled, the dispositions found at install are back, and nothing of
// the last install's requests or exit stays.
TEST_F(PlatformCloseSignalsTest, UninstallPutsBackTheDispositionsItFound)
{
    PlatformCloseSignals::uninstall();
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
    ASSERT_TRUE(PlatformCloseSignals::install());
    struct sigaction now {};
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_NE(now.sa_handler, SIG_IGN);
    EXPECT_TRUE(now.sa_flags & SA_RESTART) << "an interrupted call would fail rather than go on";
    ASSERT_EQ(raise(SIGHUP), 0);
    PlatformCloseSignals::beginExit();
    PlatformCloseSignals::uninstall();
    ASSERT_EQ(sigaction(SIGHUP, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    EXPECT_FALSE(PlatformCloseSignals::isInstalled());
    EXPECT_FALSE(PlatformCloseSignals::hasExitBegun());
    EXPECT_FALSE(PlatformCloseSignals::isRequested());
    ASSERT_EQ(sigaction(SIGHUP, &before, nullptr), 0);
    ASSERT_TRUE(PlatformCloseSignals::install());
}

}  // namespace
