/*
 * Feeds input, size and focus events straight into a RenderWnd and checks which of them reach the
 * attached handlers, and in what order. It also checks how render() wraps the stages between its
 * two hooks. Handlers, stages and the window write to one log, which the tests clear between
 * steps. Ownership is tested by counting destructor calls, since the window deletes its stages and
 * those handlers that were attached as managed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render_wnd.h"
#include "test_support/input_recorder.h"

namespace {

using Log = std::vector<std::string>;

class TestWnd : public RenderWnd {
public:
    explicit TestWnd(Log* log) : log_(log) {}
    bool isMinimized() override { return false; }
    bool beforeRenderStages() override
    {
        log_->push_back("before");
        return draw;
    }
    void afterRenderStages() override { log_->push_back("after"); }
    void setWindowRenderTarget() override {}
    void setCursorPosition(int32_t, int32_t) override {}
    void showCursor(bool) override {}
    void setClientSize(int32_t, int32_t) override {}

    // Returned from beforeRenderStages(), so a test can make the window refuse to draw its stages.
    bool draw = true;

private:
    Log* log_;
};

class TestStage : public RenderStage {
public:
    TestStage(Log* log, std::string name, int* deleted = nullptr)
        : log_(log), name_(std::move(name)), deleted_(deleted)
    {
    }
    ~TestStage() override
    {
        if (deleted_)
            ++*deleted_;
    }
    void render() override { log_->push_back("stage " + name_); }

private:
    Log* log_;
    std::string name_;
    int* deleted_;
};

class RenderWndTest : public ::testing::Test {
protected:
    // Gives the window a client area of 800x600, with valid positions 0..799 and 0..599. No
    // handler is attached yet, so this resize leaves no line in the log.
    RenderWndTest() : wnd_(new TestWnd(&log_)) { wnd_->onSize(800, 600); }

    // Declared before the window so that it outlives it; the window, its stages and its handlers
    // hold pointers to it.
    Log log_;
    IntrusivePtr<TestWnd> wnd_;
};

TEST_F(RenderWndTest, MouseEventsInsideTheClientAreaOnly)
{
    wnd_->attachInputHandler(new InputRecorder(&log_), true);
    wnd_->notifyLeftButtonDown(800, 10);     // x == width: outside
    wnd_->notifyLeftButtonDown(799, 599);    // last pixel
    wnd_->notifyRightButtonUp(10, 600);      // y == height
    wnd_->notifyMiddleButtonDown(0xFFFFFFFFu, 5);  // a negative position
    wnd_->notifyMouseWheel(120, 5, 5);
    wnd_->notifyMouseWheel(120, 5, 900);
    // A move outside the area is dropped entirely: no line is logged and the remembered position
    // stays at 0,0.
    wnd_->notifyMouseMove(1000, 10);
    EXPECT_EQ(log_, (Log{"ldown 799,599", "wheel 120 5,5"}));
    EXPECT_EQ(wnd_->getLastMouseX(), 0u);
    EXPECT_EQ(wnd_->getLastMouseY(), 0u);
}

TEST_F(RenderWndTest, InputOffDropsEventsButTracksTheMouseAndSizeAndFocus)
{
    wnd_->attachInputHandler(new InputRecorder(&log_), true);
    // Input can be off in two ways: disabled in the first pass, enabled but suspended in the
    // second. Both must behave alike.
    for (int mode = 0; mode < 2; ++mode) {
        log_.clear();
        if (mode == 0) {
            wnd_->setInputEnabled(false);
        } else {
            wnd_->setInputEnabled(true);
            wnd_->suspendInput();
        }
        wnd_->notifyKeyDown(65);
        wnd_->notifyKeyUp(65);
        wnd_->notifyChar(97);
        wnd_->notifyLeftButtonDown(1, 1);
        wnd_->notifyMouseWheel(1, 1, 1);
        // The x differs between the passes, 30 and then 31, so a position left over from the first
        // pass cannot satisfy the second.
        wnd_->notifyMouseMove(30 + mode, 40);
        EXPECT_EQ(wnd_->getLastMouseX(), 30u + mode);
        EXPECT_EQ(wnd_->getLastMouseY(), 40u);
        wnd_->onSize(640, 480);
        wnd_->onActivate(false);
        // Size and focus still get through, as they describe the window's state and are not user
        // input.
        EXPECT_EQ(log_, (Log{"resize 640x480", "activate 0"})) << "mode " << mode;
    }
    // Input is still enabled from the second pass, so ending the suspension is enough to let
    // events through again.
    wnd_->resumeInput();
    log_.clear();
    wnd_->notifyKeyDown(13);
    wnd_->notifyMouseMove(3, 4);
    EXPECT_EQ(log_, (Log{"keydown 13", "move 3,4"}));
}

TEST_F(RenderWndTest, HandlerAttachedLastIsCalledFirst)
{
    // These handlers live on the stack and are attached with false, so the window must not delete
    // them.
    InputRecorder h1(&log_, "h1");
    InputRecorder h2(&log_, "h2");
    wnd_->attachInputHandler(&h1, false);
    wnd_->attachInputHandler(&h2, false);
    wnd_->notifyChar(120);
    wnd_->notifyMouseMove(2, 3);
    EXPECT_EQ(log_, (Log{"h2: char 120", "h1: char 120", "h2: move 2,3", "h1: move 2,3"}));
    log_.clear();
    wnd_->detachInputHandler(&h2);
    wnd_->notifyKeyUp(9);
    EXPECT_EQ(log_, (Log{"h1: keyup 9"}));
}

TEST_F(RenderWndTest, RenderDrawsStagesInOrderBetweenBeforeAndAfter)
{
    auto* first = new TestStage(&log_, "a");
    wnd_->addRenderStage(first);
    wnd_->addRenderStage(new TestStage(&log_, "b"));
    EXPECT_EQ(first->getRenderWnd(), wnd_.get());
    wnd_->render();
    EXPECT_EQ(log_, (Log{"before", "stage a", "stage b", "after"}));

    log_.clear();
    wnd_->draw = false;
    wnd_->render();
    // The closing hook runs even when the stages are skipped, so work placed there happens in
    // every frame.
    EXPECT_EQ(log_, (Log{"before", "after"}));
}

TEST_F(RenderWndTest, ClearedStagesAreDeletedAndReplaced)
{
    int deleted = 0;
    wnd_->addRenderStage(new TestStage(&log_, "old", &deleted));
    wnd_->clearRenderStages();
    EXPECT_EQ(deleted, 1);
    wnd_->addRenderStage(new TestStage(&log_, "new", &deleted));
    wnd_->render();
    EXPECT_EQ(log_, (Log{"before", "stage new", "after"}));
    // Drops the last reference to the window, which deletes the remaining stage and brings the
    // count from 1 to 2.
    wnd_.reset();
    EXPECT_EQ(deleted, 2);
}

TEST_F(RenderWndTest, ManagedHandlersDieWithTheWindowAndDestroyedOnesDropOut)
{
    struct Counted : InputRecorder {
        Counted(Log* log, int* dead) : InputRecorder(log), dead_(dead) {}
        ~Counted() override { ++*dead_; }
        int* dead_;
    };
    int dead = 0;
    auto* gone = new Counted(&log_, &dead);
    wnd_->attachInputHandler(gone, false);
    wnd_->attachInputHandler(new Counted(&log_, &dead), true);
    // Deleted while still attached. The key event below must reach only the managed handler; a
    // leftover entry would mean a call into a dead object.
    delete gone;
    EXPECT_EQ(dead, 1);
    wnd_->notifyKeyDown(1);
    EXPECT_EQ(log_, (Log{"keydown 1"}));
    wnd_.reset();
    EXPECT_EQ(dead, 2);
}

}  // namespace
