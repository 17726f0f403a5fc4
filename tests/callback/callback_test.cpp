/*
 * Drives CallbackSystem through listeners that write their name and the event value into a shared
 * list, so order and number of calls are checked in one comparison. A system keeps a shell for
 * each attachment, and a shell may outlive its callback: it is then empty, is skipped, and is
 * unlinked by a later dispatch. Managed shells also count references on the callback and delete it
 * when the last one goes. The later tests change the list or destroy callbacks in the middle of a
 * dispatch, which works only because the walk copes with shells that empty under it.
 */
#include "callback/callback.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "test_support/log_capture.h"

namespace {

// One handler changes state and returns nothing, the other is const and returns a value, so that
// dispatch is tried with both kinds of member pointer.
struct Listener : Callback<Listener> {
    virtual void onEvent(int value) = 0;
    virtual int tag() const = 0;
};

using Calls = std::vector<std::string>;

struct Recorder : Listener {
    // The list and the counter are borrowed and must outlive the recorder, since its destructor
    // still writes to the counter.
    Recorder(Calls* c, std::string n, int* deleted = nullptr)
        : calls(c), name(std::move(n)), deletedCount(deleted)
    {
    }
    ~Recorder() override
    {
        if (deletedCount)
            ++*deletedCount;
    }
    void onEvent(int value) override
    {
        calls->push_back(name + std::to_string(value));
        // The action comes last because it may delete this recorder; no member may be touched
        // after it returns.
        if (action)
            action();
    }
    int tag() const override { return 7; }

    Calls* calls;
    std::string name;
    int* deletedCount;
    std::function<void()> action;
};

using System = CallbackSystem<Listener>;

TEST(Callback, AttachCallsFrontFirstAttachBackInOrder)
{
    Calls calls;
    Recorder a(&calls, "A"), b(&calls, "B");
    {
        // The inner scope destroys this system before the same two recorders are attached to
        // another one.
        System front;
        front.attach(&a);
        front.attach(&b);
        front.dispatch(&Listener::onEvent, 1);
        EXPECT_EQ(calls, (Calls{"B1", "A1"}));
    }
    calls.clear();
    System back;
    back.attachBack(&a);
    back.attachBack(&b);
    back.dispatch(&Listener::onEvent, 2);
    EXPECT_EQ(calls, (Calls{"A2", "B2"}));
    EXPECT_TRUE(back.isAttached(&a));
    back.detach(&a);
    EXPECT_FALSE(back.isAttached(&a));
    calls.clear();
    back.dispatch(&Listener::onEvent, 3);
    EXPECT_EQ(calls, (Calls{"B3"}));
}

// Neither a callback that was never attached nor a null pointer may disturb the shell that is
// there.
TEST(Callback, DetachingUnattachedCallbackChangesNothing)
{
    Calls calls;
    Recorder a(&calls, "A"), b(&calls, "B");
    System system;
    system.attach(&a);
    system.detach(&b);
    system.detach(nullptr);
    EXPECT_EQ(system.getNumShells(), 1u);
    EXPECT_TRUE(system.isAttached(&a));
}

TEST(Callback, DoubleAttachIsReportedAndCallsTwice)
{
    Calls calls;
    Recorder a(&calls, "A");
    System system;
    system.attach(&a);
    LogCapture log;
    // The failed debug check only reports: a second shell is added all the same, so one dispatch
    // calls the recorder twice.
    system.attach(&a);
    EXPECT_TRUE(log.contains("debug check (!isAttached(callback))", 1));
    system.dispatch(&Listener::onEvent, 0);
    EXPECT_EQ(calls, (Calls{"A0", "A0"}));
}

TEST(Callback, ManagedCallbackDiesWithItsLastManagedShell)
{
    Calls calls;
    int deleted = 0;
    auto* shared = new Recorder(&calls, "S", &deleted);
    // On the heap so that the test can choose the moment this system dies.
    auto* first = new System;
    System second, unmanaged;
    first->attach(shared, true);
    second.attach(shared, true);
    unmanaged.attach(shared, false);
    // Only the two managed shells count. Deleting the first system brings the count to 1 and the
    // detach from the second brings it to 0, which deletes the recorder.
    EXPECT_EQ(shared->getManagedRefs(), 2);
    delete first;
    EXPECT_EQ(deleted, 0);
    second.detach(shared);
    EXPECT_EQ(deleted, 1);
    // The unmanaged shell lost its callback and is dropped at the next walk.
    EXPECT_EQ(unmanaged.getNumShells(), 1u);
    unmanaged.dispatch(&Listener::onEvent, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(unmanaged.getNumShells(), 0u);
}

TEST(Callback, DestroyingSystemKeepsUnmanagedCallbacksAlive)
{
    Calls calls;
    int deleted = 0;
    Recorder kept(&calls, "K", &deleted);
    System other;
    other.attach(&kept);
    {
        System system;
        system.attach(&kept);
        system.attach(new Recorder(&calls, "M", &deleted), true);
    }
    // Only M was owned by the destroyed system. K has to lose just its shell there and keep the
    // one in the other system.
    EXPECT_EQ(deleted, 1);
    other.dispatch(&Listener::onEvent, 5);
    EXPECT_EQ(calls, (Calls{"K5"}));
}

TEST(Callback, DestroyedCallbackIsDroppedAtNextDispatch)
{
    Calls calls;
    Recorder a(&calls, "A");
    auto* gone = new Recorder(&calls, "G");
    System system;
    system.attach(&a);
    system.attach(gone);
    delete gone;
    // The emptied shell is still linked and counted, although the callback no longer shows as
    // attached. The dispatch below brings the count down to 1.
    EXPECT_EQ(system.getNumShells(), 2u);
    EXPECT_FALSE(system.isAttached(gone));
    system.dispatch(&Listener::onEvent, 1);
    EXPECT_EQ(calls, (Calls{"A1"}));
    EXPECT_EQ(system.getNumShells(), 1u);
}

// Changes of the list made by a callback while it is being called.
TEST(Callback, ChangesDuringDispatch)
{
    Calls calls;
    System system;
    Recorder first(&calls, "F"), late(&calls, "L"), back(&calls, "B"), victim(&calls, "V");
    system.attachBack(&first);
    system.attachBack(&victim);
    first.action = [&] {
        system.attach(&late);  // at the front: not in this walk
        system.detach(&victim);  // not reached yet: not called
        if (!system.isAttached(&back))
            system.attachBack(&back);  // at the back: still called
    };
    LogCapture log;
    system.dispatch(&Listener::onEvent, 1);
    EXPECT_EQ(calls, (Calls{"F1", "B1"}));
    // Changing the list during a dispatch is reported but still carried out. The three shells left
    // are late, first and back.
    EXPECT_TRUE(log.contains("debug check (!processing_)", 1));
    EXPECT_EQ(system.getNumShells(), 3u);
    calls.clear();
    // Otherwise the second dispatch would attach late once more.
    first.action = nullptr;
    system.dispatch(&Listener::onEvent, 2);
    EXPECT_EQ(calls, (Calls{"L2", "F2", "B2"}));
}

TEST(Callback, CallbackMayDetachOrDestroyItselfDuringDispatch)
{
    Calls calls;
    int deleted = 0;
    System system;
    Recorder after(&calls, "A");
    // Each attach goes to the front, so the calls run in reverse: P, X, D, A.
    system.attach(&after);
    auto* selfDetach = new Recorder(&calls, "D", &deleted);
    selfDetach->action = [&] { system.detach(selfDetach); };
    system.attach(selfDetach, true);  // the detach deletes it: after its call returns
    auto* selfDestroy = new Recorder(&calls, "X", &deleted);
    selfDestroy->action = [&] { delete selfDestroy; };
    system.attach(selfDestroy);
    Recorder plain(&calls, "P");
    plain.action = [&] { system.detach(&plain); };
    system.attach(&plain);

    system.dispatch(&Listener::onEvent, 1);
    EXPECT_EQ(calls, (Calls{"P1", "X1", "D1", "A1"}));
    // D is deleted by the release of its only managed shell, X by its own action.
    EXPECT_EQ(deleted, 2);
    EXPECT_FALSE(system.isAttached(&plain));
    // Detached shells are gone; the destroyed one was already passed and goes
    // with the next walk.
    EXPECT_EQ(system.getNumShells(), 2u);
    calls.clear();
    system.dispatch(&Listener::onEvent, 2);
    EXPECT_EQ(calls, (Calls{"A2"}));
    EXPECT_EQ(system.getNumShells(), 1u);
}

TEST(Callback, NestedDispatchKeepsTheOuterWalkSafe)
{
    Calls calls;
    System system;
    Recorder a(&calls, "A");
    auto* b = new Recorder(&calls, "B");
    int depth = 0;
    b->action = [&] {
        // Deleting the recorder also destroys this lambda with its captures. The pointers are
        // copied to locals first so that the system can still be reached afterwards.
        System* s = &system;
        Recorder* self = b;
        if (depth++ == 0) {
            delete self;
            // The inner walk meets the emptied shell the outer walk stands on
            // and must leave it linked.
            s->dispatch(&Listener::onEvent, 9);
        }
    };
    system.attachBack(b);
    system.attachBack(&a);
    system.dispatch(&Listener::onEvent, 1);
    // B records 1 and dies, the inner walk skips its empty shell and calls A with 9, and the outer
    // walk then moves on from that shell to call A with 1.
    EXPECT_EQ(calls, (Calls{"B1", "A9", "A1"}));
    EXPECT_FALSE(system.isProcessing());
    system.dispatch(&Listener::onEvent, 2);
    // No walk stands on the empty shell any more, so this dispatch could unlink it.
    EXPECT_EQ(system.getNumShells(), 1u);
}

TEST(Callback, ConstOperationsAndFunctionsDispatch)
{
    Calls calls;
    Recorder a(&calls, "A");
    System system;
    system.attach(&a);
    // The returned value is dropped; the call only has to compile and run.
    system.dispatch(&Listener::tag);
    int sum = 0;
    system.forEach([&](Listener& l) { sum += l.tag(); });
    EXPECT_EQ(sum, 7);
}

// Never instantiated: it only makes the second system a different type, so that one class can
// inherit both.
struct OtherTag {};

TEST(Callback, OneCallbackInSystemsOfSeveralTags)
{
    Calls calls;
    struct Both : CallbackSystem<Listener>, CallbackSystem<Listener, OtherTag> {};
    Both both;
    {
        Recorder a(&calls, "A");
        // Both bases offer the same names, so each call has to say which system it means.
        both.CallbackSystem<Listener>::attach(&a);
        both.CallbackSystem<Listener, OtherTag>::attach(&a);
        both.CallbackSystem<Listener, OtherTag>::dispatch(&Listener::onEvent, 4);
    }
    // The recorder's destruction has emptied its shells in both systems, so this calls nothing.
    // The single A4 also shows that the two lists are separate.
    both.CallbackSystem<Listener>::dispatch(&Listener::onEvent, 5);
    EXPECT_EQ(calls, (Calls{"A4"}));
}

}  // namespace
