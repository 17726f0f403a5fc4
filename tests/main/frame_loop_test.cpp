// The frame loop's time limit, memory lines and the keys it answers itself.

#include <gtest/gtest.h>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "frame_loop.h"
#include "test_support/log_capture.h"
#include "test_support/quiet_render_wnd.h"
#include "test_support/settings_file.h"

namespace {

// Windows virtual-key codes, the form in which the listener's onKeyDown and onKeyUp take a key
// here.
constexpr int32_t kAlt = 18;
constexpr int32_t kF4 = 115;
constexpr int32_t kF10 = 121;
constexpr int32_t kF11 = 122;

// Records the aspect ratio the wide-support cheat sets.
class AspectWnd : public QuietRenderWnd {
public:
    void setAspectRatio(float ratio) override { aspect = ratio; }
    void resetAspectRatio() override { aspect = 0.0f; }
    // Zero is both the starting value and the mark of a reset, so a test must first see another
    // ratio before a zero proves that resetAspectRatio ran.
    float aspect = 0.0f;
};

class FrameLoopTest : public ::testing::Test {
protected:
    FrameLoopTest()
    {
        // The listener is a singleton that outlives each test, so a key left held by one test
        // would still be down in the next. A test that presses a further key needs it added to
        // this list.
        for (int32_t key : {kAlt, kF4, kF10, kF11})
            listener_.onKeyUp(*window_, key);
        TInputListener::ResetAltDown();
        gRenderWnd = window_.get();
    }
    ~FrameLoopTest() override
    {
        // The members are destroyed after this body, so the global lets go of the window before
        // window_ does. Clearing the settings keeps one test's use_cheats from reaching the next.
        gRenderWnd = nullptr;
        TSystemSettings::Clear();
    }

    IntrusivePtr<AspectWnd> window_{new AspectWnd()};
    TInputListener& listener_ = TInputListener::Instance();
    TFrameLoop::State state_;
    LogCapture log_;
};

TEST_F(FrameLoopTest, AFrameAdvancesTheGameByHalfASecondAtMost)
{
    EXPECT_EQ(TFrameLoop::LimitFrameTime(2.0), 0.5);
    EXPECT_EQ(TFrameLoop::LimitFrameTime(0.5), 0.5);
    EXPECT_EQ(TFrameLoop::LimitFrameTime(0.02), 0.02);
}

TEST_F(FrameLoopTest, MemoryIsLoggedEveryFiveSeconds)
{
    TFrameLoop::LogMemoryWhenDue(state_, 2.0);
    TFrameLoop::LogMemoryWhenDue(state_, 2.0);
    // 2.0 + 2.0 makes 4 of the 5 seconds, so nothing is due yet; the next 1.0 reaches the interval
    // exactly, which already counts as due and restarts the countdown in full.
    EXPECT_FALSE(log_.contains("[MEM_02]"));
    TFrameLoop::LogMemoryWhenDue(state_, 1.0);
    EXPECT_TRUE(log_.contains("[MEM_02] memory used ", 3));
    EXPECT_EQ(state_.memoryCountdown, TFrameLoop::kMemoryLogInterval);
}

TEST_F(FrameLoopTest, AltF4EndsTheLoopAndClearsTheRunningFlag)
{
    // Set beforehand so that the false read after the call can only come from the handler.
    gIsEngineRunning = true;
    listener_.onKeyDown(*window_, kAlt);
    listener_.onKeyDown(*window_, kF4);
    EXPECT_FALSE(TFrameLoop::HandleKeysAfterRender(state_, nullptr));
    EXPECT_FALSE(gIsEngineRunning);
    // No onKeyUp was sent: the handler itself drops the Alt state on its way out.
    EXPECT_FALSE(TInputListener::IsAltDown());
}

TEST_F(FrameLoopTest, F4AloneIsSwallowed)
{
    gIsEngineRunning = true;
    listener_.onKeyDown(*window_, kF4);
    EXPECT_TRUE(TFrameLoop::HandleKeysAfterRender(state_, nullptr));
    EXPECT_TRUE(gIsEngineRunning);
    // The key reads as up without an onKeyUp, so the handler consumed it although the loop goes
    // on.
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, false), 0);
}

TEST_F(FrameLoopTest, WithoutCheatsF10AndF11DoNothingAndStayHeld)
{
    readSettingsFile("<game_settings><use_cheats value=\"0\"/></game_settings>");
    listener_.onKeyDown(*window_, kF10);
    listener_.onKeyDown(*window_, kF11);
    EXPECT_TRUE(TFrameLoop::HandleKeysAfterRender(state_, nullptr));
    // Unlike F4 alone, a cheat key that is switched off is not consumed and still reads as held.
    EXPECT_EQ(TInputListener::IsKeyDown(kF10, false), 1);
    EXPECT_EQ(TInputListener::IsKeyDown(kF11, false), 1);
    EXPECT_FALSE(state_.wideSupport);
    EXPECT_FALSE(log_.contains("Cheat"));
}

TEST_F(FrameLoopTest, WithCheatsF10SwitchesWideSupport)
{
    readSettingsFile("<game_settings><use_cheats value=\"1\"/></game_settings>");
    listener_.onKeyDown(*window_, kF10);
    TFrameLoop::HandleKeysAfterRender(state_, nullptr);
    EXPECT_TRUE(state_.wideSupport);
    EXPECT_FLOAT_EQ(window_->aspect, 4.0f / 3.0f);
    EXPECT_TRUE(log_.contains("Cheat turn on wide support", 3));
    // Taken out of the held keys: it acts once per press.
    TFrameLoop::HandleKeysAfterRender(state_, nullptr);
    // Were the key still held, this second call would have switched wide support off again.
    EXPECT_TRUE(state_.wideSupport);
    listener_.onKeyUp(*window_, kF10);
    listener_.onKeyDown(*window_, kF10);
    TFrameLoop::HandleKeysAfterRender(state_, nullptr);
    EXPECT_FALSE(state_.wideSupport);
    EXPECT_EQ(window_->aspect, 0.0f);
    EXPECT_TRUE(log_.contains("Cheat turn off wide support", 3));
    EXPECT_FALSE(log_.contains("Cheat reset device")) << "no full-screen window";
}

}  // namespace
