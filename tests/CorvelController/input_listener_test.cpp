// The input listener's per-frame and held values and its held-key set.

#include <gtest/gtest.h>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/game_globals.h"
#include "test_support/quiet_render_wnd.h"

namespace {

constexpr int32_t kAlt = 18;
constexpr int32_t kEscape = 27;
constexpr int32_t kF4 = 115;

class InputListenerTest : public ::testing::Test {
protected:
    InputListenerTest()
    {
        // The listener's state is the program's: start every test from nothing held.
        for (int32_t key : {kAlt, kEscape, kF4, int32_t('A')})
            listener_.onKeyUp(*wnd_, key);
        listener_.onLeftButtonUp(*wnd_, 0, 0);
        // Needed besides the key release above: when Alt is no longer in the held set, its release
        // leaves this flag standing.
        TInputListener::ResetAltDown();
        // Has to come last, since the releases sent above raise per-frame flags themselves.
        TInputListener::ResetFrameInput();
    }

    IntrusivePtr<QuietRenderWnd> wnd_{new QuietRenderWnd()};
    // Events go in through this instance and are read back through static queries, both on the
    // same program-wide state.
    TInputListener& listener_ = TInputListener::Instance();
};

TEST_F(InputListenerTest, AnEscapeReleaseWithoutAPressIsStillARelease)
{
    listener_.onKeyDown(*wnd_, kEscape);
    TInputListener::IsKeyDown(kEscape, true);  // consumed: no longer in the set
    // Drops the press flag raised by onKeyDown, so the checks below see only what the release
    // does.
    TInputListener::ResetFrameInput();
    listener_.onKeyUp(*wnd_, kEscape);
    EXPECT_EQ(TInputListener::WasEscapeReleased(), 1);
    EXPECT_EQ(TInputListener::WasEscapePressed(), 0);
    EXPECT_EQ(TInputListener::IsEscapeDown(), 0);
}

TEST_F(InputListenerTest, AnAltReleaseAfterItsKeyWasConsumedLeavesAltHeld)
{
    listener_.onKeyDown(*wnd_, kAlt);
    EXPECT_TRUE(TInputListener::IsAltDown());
    EXPECT_EQ(TInputListener::IsKeyDown(kAlt, true), 1);
    // Alt has a flag of its own beside the held-key set. The consuming query took the key out of
    // the set but left the flag, and a release of a key that is not in the set does not clear it.
    listener_.onKeyUp(*wnd_, kAlt);
    EXPECT_TRUE(TInputListener::IsAltDown());
    TInputListener::ResetAltDown();
    EXPECT_FALSE(TInputListener::IsAltDown());

    // The same press and release without a consuming query between them: the key is still in the
    // set, so the release clears the flag.
    listener_.onKeyDown(*wnd_, kAlt);
    listener_.onKeyUp(*wnd_, kAlt);
    EXPECT_FALSE(TInputListener::IsAltDown());
}

TEST_F(InputListenerTest, AConsumingQueryReportsAHeldKeyOnceUntilItGoesDownAgain)
{
    listener_.onKeyDown(*wnd_, kF4);
    // Passing false only looks, so the answer repeats. Passing true answers 1 and removes the key,
    // after which both kinds of query give 0 until the next onKeyDown.
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, false), 1);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, false), 1);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, true), 1);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, true), 0);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, false), 0);
    listener_.onKeyDown(*wnd_, kF4);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, true), 1);
}

TEST_F(InputListenerTest, TheFrameResetClearsTheFrameValuesAndKeepsTheHeldOnes)
{
    listener_.onChar(*wnd_, 'q');
    listener_.onKeyDown(*wnd_, kAlt);
    listener_.onKeyDown(*wnd_, kEscape);
    listener_.onKeyDown(*wnd_, 'A');
    listener_.onLeftButtonDown(*wnd_, 3, 4);
    // Pressed and released within one frame: both flags stay up until the reset, so a quick click
    // is not lost.
    listener_.onRightButtonDown(*wnd_, 3, 4);
    listener_.onRightButtonUp(*wnd_, 3, 4);
    EXPECT_EQ(TInputListener::GetLastChar(), uint32_t('q'));
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 1);
    EXPECT_EQ(TInputListener::WasRightButtonPressed(), 1);
    EXPECT_EQ(TInputListener::WasRightButtonReleased(), 1);
    EXPECT_EQ(TInputListener::WasEscapePressed(), 1);

    TInputListener::ResetFrameInput();
    EXPECT_EQ(TInputListener::GetLastChar(), 0u);
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 0);
    EXPECT_EQ(TInputListener::WasRightButtonPressed(), 0);
    EXPECT_EQ(TInputListener::WasRightButtonReleased(), 0);
    EXPECT_EQ(TInputListener::WasEscapePressed(), 0);
    EXPECT_EQ(TInputListener::IsLeftButtonDown(), 1);
    EXPECT_EQ(TInputListener::IsEscapeDown(), 1);
    EXPECT_TRUE(TInputListener::IsAltDown());
    // Room for four, so the returned 3 is the number of held keys and not the limit of the buffer.
    // The keys went down in ascending order of their codes, so this does not tell press order from
    // sorted order.
    uint32_t held[4] = {};
    EXPECT_EQ(TInputListener::GetHeldKeys(held, 4), 3u);
    EXPECT_EQ(held[0], uint32_t(kAlt));
    EXPECT_EQ(held[1], uint32_t(kEscape));
    EXPECT_EQ(held[2], uint32_t('A'));
}

TEST_F(InputListenerTest, SingleFlagResetsClearOnlyTheirFlag)
{
    // Two whole clicks without a frame reset. The flags do not count, so they still read 1, and a
    // single reset clears the release of both clicks.
    listener_.onLeftButtonDown(*wnd_, 0, 0);
    listener_.onLeftButtonUp(*wnd_, 0, 0);
    listener_.onLeftButtonDown(*wnd_, 0, 0);
    listener_.onLeftButtonUp(*wnd_, 0, 0);
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 1);
    TInputListener::ResetLeftButtonReleased();
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 1);
    EXPECT_EQ(TInputListener::IsLeftButtonDown(), 0);
}

TEST_F(InputListenerTest, TheGameAttachesTheListenerToItsWindow)
{
    wnd_->onSize(64, 64);
    // Initialize takes no window argument, so the global is set before the call.
    gRenderWnd = wnd_.get();
    TCorvelGame::Instance().Initialize();
    // Sent through the window instead of straight to the listener, so the values arrive only if
    // the listener is attached.
    wnd_->notifyKeyDown(kF4);
    wnd_->notifyLeftButtonDown(1, 1);
    EXPECT_EQ(TInputListener::IsKeyDown(kF4, true), 1);
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 1);
    TCorvelGame::Instance().Shutdown();
    wnd_->detachInputHandler(&listener_);
    // The global is a plain pointer to a window held by the fixture, so it is cleared before the
    // fixture lets go of it.
    gRenderWnd = nullptr;
}

}  // namespace
