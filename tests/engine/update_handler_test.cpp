/*
 * Checks the order, lifetime and change rules of the update handler tree, and that the core drives
 * its root. An update runs the children attached before, then the handler itself, then those
 * attached after, and does the same inside each child. The handlers here add their names to a
 * shared list, so a whole run is compared in one go. The last test works on the process-wide root
 * and quit state, so it has to put both back.
 */
#include "engine/update_handler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core.h"
#include "test_support/log_capture.h"

namespace {

using Calls = std::vector<std::string>;

// Records its name on each run, then calls an optional action, which lets a test change the tree
// in the middle of a walk. The call list and the counter belong to the test and must outlive the
// handler.
struct Recording : UpdateHandler {
    Recording(Calls* c, std::string n, int* deleted = nullptr)
        : calls(c), name(std::move(n)), deletedCount(deleted)
    {
    }
    ~Recording() override
    {
        if (deletedCount)
            ++*deletedCount;
    }
    void handleUpdate(double dt) override
    {
        calls->push_back(name);
        lastDt = dt;
        if (action)
            action();
    }
    Calls* calls;
    std::string name;
    int* deletedCount;
    double lastDt = -1.0;
    std::function<void()> action;
};

TEST(UpdateHandler, RunsBeforeChildrenThenItselfThenAfterChildren)
{
    Calls calls;
    Recording parent(&calls, "P"), b1(&calls, "B1"), b2(&calls, "B2"), a(&calls, "A");
    Recording b1Before(&calls, "B1.before"), aAfter(&calls, "A.after");
    parent.attachBefore(&b1);
    parent.attachBefore(&b2);
    parent.attachAfter(&a);
    b1.attachBefore(&b1Before);
    a.attachAfter(&aAfter);
    parent.update(0.25);
    // Within a list the child attached last runs first, hence B2 ahead of B1. B1.before runs just
    // ahead of its own parent, not at the start of the whole walk.
    EXPECT_EQ(calls, (Calls{"B2", "B1.before", "B1", "P", "A", "A.after"}));
    EXPECT_EQ(aAfter.lastDt, 0.25);
    EXPECT_TRUE(parent.isAttachedBefore(&b1));
    EXPECT_FALSE(parent.isAttachedAfter(&b1));
}

TEST(UpdateHandler, DeleteAfterUpdateRunsOnceMoreAndTakesManagedChildren)
{
    Calls calls;
    int deleted = 0;
    Recording root(&calls, "R");
    auto* doomed = new Recording(&calls, "D", &deleted);
    auto* owned = new Recording(&calls, "O", &deleted);
    // Lives on the stack and is attached unmanaged below. It shares the counter, so deleting it by
    // mistake would show as a 3.
    Recording kept(&calls, "K", &deleted);
    doomed->attachAfter(owned, true);
    doomed->attachBefore(&kept, false);
    root.attachAfter(doomed);
    doomed->setDeleteAfterUpdate(true);
    root.update(0.1);
    EXPECT_EQ(calls, (Calls{"R", "K", "D", "O"}));
    EXPECT_EQ(deleted, 2);  // the doomed handler and its managed child
    calls.clear();
    root.update(0.1);
    EXPECT_EQ(calls, (Calls{"R"}));
    EXPECT_EQ(root.AfterList::getNumShells(), 0u);
}

TEST(UpdateHandler, DestroyedChildLeavesAtParentsNextUpdate)
{
    Calls calls;
    Recording parent(&calls, "P");
    auto* child = new Recording(&calls, "C");
    parent.attachAfter(child);
    // The child is deleted without being detached first. Its entry stays behind as an empty shell,
    // which the parent drops at its next update.
    delete child;
    parent.update(0.0);
    EXPECT_EQ(calls, (Calls{"P"}));
    EXPECT_EQ(parent.AfterList::getNumShells(), 0u);
}

TEST(UpdateHandler, ChildAttachedDuringUpdateRunsFromNextFrame)
{
    Calls calls;
    Recording parent(&calls, "P"), first(&calls, "F"), late(&calls, "L"), before(&calls, "B");
    parent.attachAfter(&first);
    // The actions run on each update, so the check keeps a child from being attached twice.
    first.action = [&] {
        if (!parent.isAttachedAfter(&late))
            parent.attachAfter(&late);
    };
    parent.action = [&] {
        // The after-list has not been walked yet: a child added now runs now.
        if (!parent.isAttachedAfter(&before))
            parent.attachAfter(&before);
    };
    parent.update(0.0);
    // L went in at the front of a list whose walk had already reached F, so it has to wait. B was
    // attached while P itself ran, before that walk began.
    EXPECT_EQ(calls, (Calls{"P", "B", "F"}));
    calls.clear();
    parent.update(0.0);
    EXPECT_EQ(calls, (Calls{"P", "L", "B", "F"}));
}

TEST(UpdateHandler, CopyIsDetachedAndDumpListsTheTree)
{
    Calls calls;
    Recording parent(&calls, "P"), child(&calls, "C");
    parent.attachAfter(&child);
    // Copying a handler does not copy its links to children.
    UpdateHandler copy(parent);
    EXPECT_FALSE(copy.isAttachedAfter(&child));
    LogCapture log;
    parent.dump("> ");
    const auto lines = log.lines();
    // Three lines for the parent and three for its child: the handler, then a heading for each of
    // its two lists.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].text.find("> "), std::string::npos);
    EXPECT_NE(lines[0].text.find("Recording"), std::string::npos);
    EXPECT_EQ(lines[1].text, "> before:");
    EXPECT_EQ(lines[2].text, "> after:");
    // Searching backwards from position 0 tests for a prefix: the child is indented two spaces
    // deeper than the parent.
    EXPECT_EQ(lines[3].text.rfind(">   ", 0), 0u);
    EXPECT_EQ(lines[4].text, ">   before:");
    EXPECT_EQ(lines[5].text, ">   after:");
    EXPECT_EQ(lines[0].level, 7);
}

TEST(Core, RunsTheRootAndReportsQuitFromTheUpdateThatAskedForIt)
{
    // A quit asked for stays asked for the whole process.
    Core::instance().restart();
    Calls calls;
    Recording handler(&calls, "H");
    UpdateHandler::root().attachAfter(&handler);
    EXPECT_TRUE(Core::instance().update(0.02));
    EXPECT_EQ(Core::instance().getFrameTime(), 0.02);
    EXPECT_EQ(handler.lastDt, 0.02);
    // Quits from inside the tree, so the very update that runs this action has to report it.
    handler.action = [] { Core::instance().quit(); };
    EXPECT_FALSE(Core::instance().update(0.03));
    handler.action = nullptr;
    EXPECT_FALSE(Core::instance().update(0.04));  // stays quit, the tree still runs
    EXPECT_EQ(calls, (Calls{"H", "H", "H"}));
    // The root outlives this test while the handler is a local, so it is taken out before it goes.
    UpdateHandler::root().detachAfter(&handler);
    EXPECT_TRUE(Core::instance().isQuitRequested());
    // Clears the quit request, which would otherwise carry over into tests that run later in the
    // process.
    Core::instance().restart();
}

}  // namespace
