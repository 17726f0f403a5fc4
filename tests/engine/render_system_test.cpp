/*
 * Runs a test render system through its frame update and checks what happens in which order. The
 * windows, the stages and the system append lines to one shared log, so a whole frame can be
 * compared as a list of strings. Requests to close a window or change the screen mode are expected
 * to be queued first and carried out late in update(), after the windows have drawn. The quit
 * request lives in the process-wide Core, so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core.h"
#include "test_support/log_capture.h"
#include "test_support/test_render_system.h"

namespace {

using Log = std::vector<std::string>;

// Needs no real window: it logs the end of its drawing and counts its destruction. The counter
// belongs to the fixture because it is read after the window is gone.
class LoggingWnd : public RenderWnd {
public:
    LoggingWnd(Log* log, std::string name, int* destroyed = nullptr)
        : log_(log), name_(std::move(name)), destroyed_(destroyed)
    {
    }
    ~LoggingWnd() override
    {
        if (destroyed_)
            ++*destroyed_;
    }
    bool isMinimized() override { return false; }
    // True lets the stages draw; with false the window would skip them and the stage lines would
    // be absent from the log.
    bool beforeRenderStages() override { return true; }
    void afterRenderStages() override
    {
        // Logged before the hook runs, so this line stays ahead of anything the hook adds. The
        // hook may be empty, and calling an empty std::function throws.
        log_->push_back("pump " + name_);
        if (onPump)
            onPump();
    }
    void setWindowRenderTarget() override {}
    void setCursorPosition(int32_t, int32_t) override {}
    void showCursor(bool) override {}
    void setClientSize(int32_t, int32_t) override {}

    std::function<void()> onPump;

private:
    Log* log_;
    std::string name_;
    int* destroyed_;
};

class NamedStage : public RenderStage {
public:
    NamedStage(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void render() override { log_->push_back("stage " + name_); }

private:
    Log* log_;
    std::string name_;
};

class NamedFrameStage : public FrameRenderStage {
public:
    NamedFrameStage(Log* log, std::string name) : log_(log), name_(std::move(name)) {}
    void render() override { log_->push_back("frame " + name_); }

private:
    Log* log_;
    std::string name_;
};

class RenderSystemTest : public ::testing::Test {
protected:
    RenderSystemTest() : system_(&log_)
    {
        // A quit asked for stays asked for the whole process.
        Core::instance().restart();
        RenderSystem::setInstance(&system_);
        // Windows made by createWindow() come from here, so they all write to the fixture's log
        // and counter. The title is narrowed character by character, which is enough for the plain
        // ASCII titles used below.
        system_.factory = [this](const std::wstring& title, int32_t, int32_t, int32_t w, int32_t h) {
            auto* wnd = new LoggingWnd(&log_, std::string(title.begin(), title.end()), &destroyed_);
            wnd->onSize(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
            return wnd;
        };
    }
    // A test that closes its last window leaves the quit request set; without this it would reach
    // whatever runs next in the process.
    ~RenderSystemTest() override { Core::instance().restart(); }

    // The log and the counter are declared before the system, so they are destroyed after it.
    // Windows that the system still holds at the end point into both.
    Log log_;
    int destroyed_ = 0;
    TestRenderSystem system_;
};

TEST_F(RenderSystemTest, BestDisplayModeIsTheLargestThatFits)
{
    system_.modes = {{640, 480}, {800, 600}, {1024, 768}, {1280, 720}, {1920, 1080}};
    struct Case {
        uint32_t width;
        uint32_t height;
        int32_t expected;
    };
    // For 1280x768 both 1024x768 and 1280x720 fit, and the larger one, index 3, is taken. One
    // pixel less in width, 1279, rules out 1280x720 and leaves index 2.
    const Case cases[] = {
        {1024, 768, 2}, {1280, 768, 3},  {1279, 1000, 2}, {1920, 1080, 4},
        {5000, 5000, 4}, {800, 700, 1}, {639, 479, 4},  // none fits: the last
    };
    for (const Case& c : cases)
        EXPECT_EQ(system_.getBestDisplayModeIndex(c.width, c.height), c.expected)
            << c.width << "x" << c.height;
    EXPECT_EQ(system_.getDefaultDisplayModeIndex(), 4);

    system_.modes = {{1280, 1024}, {1600, 1200}};
    // Even the smallest mode is too big here, so the answer is again the last index, not the
    // nearest size.
    EXPECT_EQ(system_.getBestDisplayModeIndex(1024, 768), 1);

    LogCapture capture;
    system_.modes.clear();
    // An empty list has no last mode to fall back on: the result is -1 and the failed check is
    // logged.
    EXPECT_EQ(system_.getBestDisplayModeIndex(1024, 768), -1);
    EXPECT_TRUE(capture.contains("numModes > 0"));
}

TEST_F(RenderSystemTest, WindowsAndTheirStagesDrawInOrderAfterFrameStages)
{
    RenderWnd* a = system_.createWindow(L"a", 0, 0, 100, 100);
    RenderWnd* b = system_.createWindow(L"b", 0, 0, 100, 100);
    ASSERT_EQ(system_.getNumWindows(), 2u);
    EXPECT_EQ(system_.getWindow(0), a);
    EXPECT_EQ(system_.getWindow(1), b);
    a->addRenderStage(new NamedStage(&log_, "a1"));
    a->addRenderStage(new NamedStage(&log_, "a2"));
    b->addRenderStage(new NamedStage(&log_, "b1"));

    system_.update(0.016);
    // Each window finishes its stages and its pump before the next window starts. With no frame
    // stages added, the two frame stage brackets are not logged at all.
    EXPECT_EQ(log_, (Log{"stage a1", "stage a2", "pump a", "stage b1", "pump b", "afterUpdate"}));

    log_.clear();
    system_.addFrameRenderStage(new NamedFrameStage(&log_, "f1"));
    system_.addFrameRenderStage(new NamedFrameStage(&log_, "f2"));
    system_.update(0.016);
    EXPECT_EQ(log_, (Log{"beforeFrameStages", "frame f1", "frame f2", "afterFrameStages",
                         "stage a1", "stage a2", "pump a", "stage b1", "pump b", "afterUpdate"}));
}

TEST_F(RenderSystemTest, ClosingTheLastWindowRemovesItAtTheEndAndQuitsOnce)
{
    ASSERT_FALSE(Core::instance().isQuitRequested());
    system_.update(0.0);  // no windows from the start: nothing to quit for
    EXPECT_FALSE(Core::instance().isQuitRequested());

    auto* wnd = static_cast<LoggingWnd*>(system_.createWindow(L"only", 0, 0, 100, 100));
    // Queued from inside the frame, as the window procedure does; twice.
    wnd->onPump = [&] {
        system_.closeWindow(wnd);
        system_.closeWindow(wnd);
        // Still one window: removing it here would destroy the object whose hook is running. The
        // count of 1 destruction after update() shows that the second request does no harm.
        EXPECT_EQ(system_.getNumWindows(), 1u);
    };
    log_.clear();
    system_.update(0.0);
    EXPECT_EQ(log_, (Log{"pump only", "afterUpdate"}));
    EXPECT_EQ(system_.getNumWindows(), 0u);
    EXPECT_EQ(destroyed_, 1);
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

TEST_F(RenderSystemTest, ClosedWindowStaysAliveWhileOthersHoldIt)
{
    RenderWnd* a = system_.createWindow(L"a", 0, 0, 10, 10);
    system_.createWindow(L"b", 0, 0, 10, 10);
    // A second reference, so that removal from the system and destruction of the window can be
    // told apart.
    RenderWndPtr keep(a);
    system_.closeWindow(a);
    EXPECT_EQ(system_.getNumWindows(), 2u);
    log_.clear();
    system_.update(0.0);
    // The closed window is still pumped in this frame, because it is taken out only after the
    // windows have had their turn.
    EXPECT_EQ(log_, (Log{"pump a", "pump b", "afterUpdate"}));
    EXPECT_EQ(system_.getNumWindows(), 1u);
    EXPECT_EQ(destroyed_, 0);
    keep.reset();
    EXPECT_EQ(destroyed_, 1);

    system_.closeAllWindows();
    system_.update(0.0);
    EXPECT_EQ(system_.getNumWindows(), 0u);
    EXPECT_EQ(destroyed_, 2);
}

TEST_F(RenderSystemTest, PendingScreenModeChangeLastRequestWins)
{
    system_.modes = {{800, 600}, {1920, 1080}};
    RenderWnd* wnd = system_.createWindow(L"w", 0, 0, 10, 10);

    system_.turnOnFullscreen(wnd, 1);
    EXPECT_EQ(system_.getFullscreenWindow(), nullptr);  // only recorded
    // Replaces the full screen request before any update has seen it, so the log below holds a
    // windowed line and no full screen line.
    system_.turnOffFullscreen(1024, 768);
    log_.clear();
    system_.update(0.0);
    EXPECT_EQ(log_, (Log{"pump w", "windowed 1024x768", "afterUpdate"}));

    system_.turnOffFullscreen(1024, 768);
    system_.turnOnFullscreen(wnd, 1);
    log_.clear();
    system_.update(0.0);
    EXPECT_EQ(log_, (Log{"pump w", "fullscreen 1920x1080", "afterUpdate"}));
    EXPECT_EQ(system_.getFullscreenWindow(), wnd);

    // No request: nothing changes.
    log_.clear();
    system_.update(0.0);
    EXPECT_EQ(log_, (Log{"pump w", "afterUpdate"}));
    EXPECT_FALSE(system_.hasPendingFullscreenChange());
}

TEST_F(RenderSystemTest, FullScreenRequestForAWindowClosedInTheSameUpdateIsDropped)
{
    system_.modes = {{800, 600}};
    system_.createWindow(L"keep", 0, 0, 10, 10);
    RenderWnd* gone = system_.createWindow(L"gone", 0, 0, 10, 10);
    // The mode request names a window that is about to be removed. It has to be dropped, or the
    // system would switch to full screen for a window it no longer has.
    system_.turnOnFullscreen(gone, 0);
    system_.closeWindow(gone);
    log_.clear();
    system_.update(0.0);
    EXPECT_EQ(log_, (Log{"pump keep", "pump gone", "afterUpdate"}));
    EXPECT_FALSE(system_.hasPendingFullscreenChange());
}

TEST_F(RenderSystemTest, InstanceAndBadWindowIndexAreChecked)
{
    EXPECT_EQ(RenderSystem::instance(), &system_);
    LogCapture capture;
    EXPECT_EQ(system_.getWindow(3), nullptr);
    EXPECT_TRUE(capture.contains("index < renderWnds_.size()"));
}

}  // namespace
