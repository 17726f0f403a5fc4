// Pointer and key routing of a GUI manager over widgets made in code.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/gui/group.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_node.h"
#include "engine/gui/test_widget.h"
#include "test_support/log_capture.h"

namespace {

using Log = std::vector<std::string>;

// Feeds hand-made pointer and key events to a GUI manager and compares what it sends, in exact
// order, with a list of strings. The widgets and the recording callbacks append to one shared log,
// so a widget's own calls, the callbacks on its id and those on all widgets show up as a single
// sequence. Tests clear the log between events to look at one step alone, and call update where
// something must happen without an event. The later tests check state instead: shortcuts, hit
// tests, deletion and the scene node behind a widget.
class GuiManagerTest : public ::testing::Test {
protected:
    Gui::GuiManager gui{"test", 1024, 768};
    Log log;

    // Position is relative to the parent, and a null parent means the root widget. A null id makes
    // a widget that logs itself as "anon".
    TestWidget* add(const char* id, int x, int y, int w, int h, Gui::Widget* parent = nullptr)
    {
        auto* widget = new TestWidget(gui, id, x, y, w, h, &log);
        (parent ? *parent : gui.getRootWidget()).addChild(widget);
        return widget;
    }
    // May run before the widgets exist, as callbacks are attached by id. The "all" callback is
    // attached first, yet the expected logs show it after the id callback, so that order comes
    // from the manager. Other ids, such as "cover", log only their widget's own calls.
    void listen()
    {
        gui.attachWidgetCallback(new RecordingCallback("all", &log), true);
        for (const char* id : {"a", "b", "w"})
            gui.attachWidgetCallback(Gui::WidgetId(id), new RecordingCallback("id", &log), true);
    }
};

TEST_F(GuiManagerTest, MovingFromOneWidgetToAnotherLeavesEntersThenDelivers)
{
    add("a", 0, 0, 100, 100);
    add("b", 200, 0, 100, 100);
    add(nullptr, 400, 0, 100, 100);
    listen();
    EXPECT_TRUE(gui.onMouseEvent(6, 10, 10));
    // Entering "a" is only the setup; from here the log holds the move from "a" to "b" alone.
    log.clear();
    EXPECT_TRUE(gui.onMouseEvent(6, 210, 10));
    // The old widget's leave is finished for all listeners before the new one hears its enter, and
    // the move comes last. Within each step the order is widget, id, all.
    EXPECT_EQ(log, (Log{"a leave", "id leave a", "all leave a", "b enter", "id enter b", "all enter b", "b move",
                        "id over b", "all over b"}));
    // A widget without id gets its own calls only.
    log.clear();
    // A press can be the first event over a widget: the enter is still sent before the down.
    EXPECT_TRUE(gui.onMouseEvent(0, 410, 10));
    EXPECT_EQ(log, (Log{"b leave", "id leave b", "all leave b", "anon enter", "anon down"}));
    log.clear();
    // Nothing lies at 700,700, so the result is false, but the widget left behind must still hear
    // its leave.
    EXPECT_FALSE(gui.onMouseEvent(6, 700, 700));
    EXPECT_EQ(log, (Log{"anon leave"}));
    EXPECT_EQ(gui.getHoveredWidget(), nullptr);
}

TEST_F(GuiManagerTest, AWidgetAppearingUnderAStillPointerIsEnteredAtTheNextUpdate)
{
    listen();
    add("w", 0, 0, 50, 50);
    gui.update(0.016);  // no pointer event yet: nothing is sent
    EXPECT_TRUE(log.empty());

    TestWidget* w = static_cast<TestWidget*>(gui.getRootWidget().getChild(0));
    // Moves the widget out of the way, so that the event at 20,20 only gives the manager a pointer
    // position and hits nothing.
    w->setX(500);
    EXPECT_FALSE(gui.onMouseEvent(6, 20, 20));
    w->setX(0);
    log.clear();
    gui.update(0.016);
    // The update repeats the last pointer position as a move, so a widget that slid under it gets
    // the same calls as from a real move.
    EXPECT_EQ(log, (Log{"w enter", "id enter w", "all enter w", "w move", "id over w", "all over w"}));
    log.clear();
    gui.update(0.016);  // still there: over again, no second enter
    EXPECT_EQ(log, (Log{"w move", "id over w", "all over w"}));
}

TEST_F(GuiManagerTest, EnterCallbacksThatChangeTheTreeLeaveTheEnteredWidgetToGetTheLeave)
{
    // Entering "a" covers it with "cover": "a" stays hovered, so the next
    // event leaves it and enters the cover.
    add("a", 0, 0, 100, 100);
    // The lambda is named because the reaction template needs its type through decltype. The cover
    // is added after "a", and the later sibling wins the hit test.
    auto cover = [this] { add("cover", 0, 0, 100, 100); };
    gui.attachWidgetCallback(Gui::WidgetId("a"), new Gui::WidgetMouseEnterReaction<decltype(cover)>(cover), true);
    EXPECT_TRUE(gui.onMouseEvent(6, 10, 10));
    // The move still goes to "a" although the cover is on top by now: the target was chosen before
    // the enter callbacks ran.
    EXPECT_EQ(log, (Log{"a enter", "a move"}));
    EXPECT_EQ(gui.getHoveredWidget(), gui.getRootWidget().getChild(0));
    log.clear();
    EXPECT_TRUE(gui.onMouseEvent(6, 11, 10));
    EXPECT_EQ(log, (Log{"a leave", "cover enter", "cover move"}));

    // Entering "b" deletes it: the event ends there, and nothing keeps it.
    TestWidget* b = add("b", 200, 0, 100, 100);
    // Deletes the widget while its own enter is being sent, so the manager must not touch it once
    // the callback returns.
    auto remove = [this, b] { gui.removeWidget(b, true); };
    gui.attachWidgetCallback(Gui::WidgetId("b"), new Gui::WidgetMouseEnterReaction<decltype(remove)>(remove), true);
    log.clear();
    // The press has lost its target: no "b down" is logged and the event counts as not taken.
    EXPECT_FALSE(gui.onMouseEvent(0, 210, 10));
    EXPECT_EQ(log, (Log{"cover leave", "b enter"}));
    EXPECT_EQ(gui.getHoveredWidget(), nullptr);
    log.clear();
    // The pointer is still remembered at 210,10, but a deleted widget must get neither a move nor
    // a leave.
    gui.update(0.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiManagerTest, DuringADragNobodyGetsEventsAndTheLeftReleaseDrops)
{
    TestWidget* w = add("w", 0, 0, 50, 50);
    add("b", 100, 0, 50, 50);
    listen();
    bool dropReacted = false;
    auto drop = [&] { dropReacted = true; };
    gui.attachWidgetCallback(Gui::WidgetId("w"), new Gui::WidgetDropReaction<decltype(drop)>(drop), true);
    gui.onMouseEvent(6, 10, 10);
    log.clear();
    w->startDrag(false);
    // The drag is reported to the callbacks at once, without waiting for a pointer event.
    EXPECT_EQ(log, (Log{"id drag w", "all drag w"}));
    log.clear();
    EXPECT_TRUE(gui.onMouseEvent(0, 110, 10));
    EXPECT_TRUE(gui.onMouseEvent(6, 110, 10));
    // There is no widget at 600,600, and still the event counts as taken, because a running drag
    // consumes it.
    EXPECT_TRUE(gui.onMouseEvent(3, 600, 600));
    EXPECT_TRUE(log.empty());
    // The pointer has been over "b" meanwhile, but the hovered widget is frozen during the drag.
    EXPECT_EQ(gui.getHoveredWidget(), w);
    EXPECT_TRUE(gui.onMouseEvent(1, 120, 30));
    // The point 120,30 lies over "b", yet the drop is reported for the dragged widget, with the
    // place of the release.
    EXPECT_EQ(log, (Log{"id drop 120,30 w", "all drop 120,30 w"}));
    // The drop callbacks on "w" have run, but a drop reaction attached to the same id does not
    // fire for this drop.
    EXPECT_FALSE(dropReacted);
    EXPECT_EQ(gui.getDraggedWidget(), nullptr);
}

TEST_F(GuiManagerTest, ALockedWidgetGetsEveryPointerEventAndKeysGoOnWhenItRefuses)
{
    TestWidget* slider = add("w", 0, 0, 50, 50);
    TestWidget* focused = add("b", 100, 0, 50, 50);
    slider->lockEventsOnSelf();
    // Far outside the 50 by 50 widget: the lock replaces the hit test, and no enter comes before
    // the move.
    EXPECT_TRUE(gui.onMouseEvent(6, 900, 700));
    EXPECT_EQ(log, (Log{"w move"}));
    gui.setFocusedWidget(focused);
    log.clear();
    EXPECT_FALSE(gui.onKeyEvent(0, 65));
    // The locked widget is asked first and the focused one only after it refuses. Both refuse
    // here, hence the false result.
    EXPECT_EQ(log, (Log{"w key 65", "b key 65"}));
    focused->takesKeys = true;
    EXPECT_TRUE(gui.onKeyEvent(0, 66));
    slider->unlockEventsOnSelf();
    EXPECT_EQ(gui.getLockedWidget(), nullptr);
}

TEST_F(GuiManagerTest, KeyCodeShortcutsClickOnTheReleaseOfASeenPress)
{
    listen();
    TestWidget* button = add("w", 0, 0, 50, 50);
    // 'P' (0x50) is a key code: lower-casing it would give the code of F1.
    button->setVisible(false);
    // Registered while hidden and usable once shown: visibility is judged when the key arrives,
    // not at registration.
    gui.registerButtonShortcut(0, 0x50, button);
    button->setVisible(true);
    // The press is consumed and remembered, but the click waits for the release.
    EXPECT_TRUE(gui.onKeyEvent(0, 0x50));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(gui.onKeyEvent(1, 0x50));
    EXPECT_EQ(log, (Log{"id click w", "all click w"}));
    log.clear();
    EXPECT_TRUE(gui.onKeyEvent(1, 0x50));  // up without a down
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(gui.onKeyEvent(0, 0x70));  // F1 is not the shortcut

    // Under a hidden group the button counts as hidden; disabled likewise.
    Gui::Group* group = new Gui::Group(gui);
    gui.addWidget(group);
    // Taken out without being deleted, so the same button can go into the group; its shortcut
    // survives the move.
    gui.removeWidget(button, false);
    group->addChild(button);
    group->setVisible(false);
    // The button's own visible flag is still set here; the hidden parent alone makes the shortcut
    // refuse the key.
    EXPECT_FALSE(gui.onKeyEvent(0, 0x50));
    group->setVisible(true);
    button->enabled = false;
    EXPECT_FALSE(gui.onKeyEvent(0, 0x50));
    button->enabled = true;
    EXPECT_TRUE(gui.onKeyEvent(0, 0x50));
    // Disabled between press and release: the release belongs to a press already taken, so it is
    // consumed, but no click follows.
    button->enabled = false;
    EXPECT_TRUE(gui.onKeyEvent(1, 0x50));  // the recorded press is still consumed
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiManagerTest, CharacterShortcutsIgnoreCaseAndTakenKeysAreRefused)
{
    LogCapture capture;
    listen();
    TestWidget* a = add("a", 0, 0, 50, 50);
    TestWidget* b = add("b", 100, 0, 50, 50);
    gui.registerButtonShortcut(1, 'A', a);
    // A character event clicks at once, with no release to wait for. Registered as 'A', the
    // shortcut answers to both cases.
    EXPECT_TRUE(gui.onKeyEvent(2, 'a'));
    EXPECT_TRUE(gui.onKeyEvent(2, 'A'));
    EXPECT_EQ(log, (Log{"id click a", "all click a", "id click a", "all click a"}));

    gui.registerButtonShortcut(0, 27, a);
    gui.registerButtonShortcut(0, 27, b);
    // Key 27 is 0x1B in the message. The second button is refused, not swapped in.
    EXPECT_TRUE(capture.contains(
        "GuiManager::registerButtonShortcut: scan code 0x1B is already a shortcut for another button!", 3));
    gui.unregisterButtonShortcut(1, 'a', b);
    EXPECT_TRUE(capture.contains("GuiManager::unregisterButtonShortcut: 'a' is not a shortcut for specified button!", 3));
    TestWidget* anonymous = add(nullptr, 0, 0, 1, 1);
    gui.registerButtonShortcut(0, 13, anonymous);
    EXPECT_TRUE(capture.contains("can't register a shortcut to button which has no id!", 3));
    // Removing ignores case as well: 'a' takes away what was registered as 'A'.
    gui.unregisterButtonShortcut(1, 'a', a);
    log.clear();
    EXPECT_FALSE(gui.onKeyEvent(2, 'a'));
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiManagerTest, HitTestTakesTheLaterSiblingAndSkipsHiddenOrTransparentSubtrees)
{
    TestWidget* first = add("a", 0, 0, 100, 100);
    TestWidget* second = add("b", 50, 50, 100, 100);
    // Both widgets cover 50 to 100 on each axis, so 60,60 is in both and the one added later wins.
    EXPECT_EQ(gui.getWidgetAt(60, 60), second);
    EXPECT_EQ(gui.getWidgetAt(10, 10), first);

    TestWidget* parent = add("w", 300, 300, 100, 100);
    TestWidget* child = add("c", 10, 10, 20, 20, parent);
    // The child sits at 10,10 inside a parent at 300,300 and so covers 310 to 330 on the screen.
    EXPECT_EQ(gui.getWidgetAt(315, 315), child);
    EXPECT_EQ(gui.getWidgetAt(350, 350), parent);
    parent->setVisible(false);
    // isVisible tells only the widget's own flag. The hit test must therefore stop at the hidden
    // parent and not rely on the child's answer.
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(gui.getWidgetAt(315, 315), nullptr);
    EXPECT_FALSE(gui.isEnabledWidgetAt(315, 315));
    parent->setVisible(true);
    parent->setTransparent(true);
    // Transparency hides the whole subtree from the pointer, not just the parent's own area.
    EXPECT_EQ(gui.getWidgetAt(315, 315), nullptr);
    parent->setTransparent(false);
    EXPECT_TRUE(gui.isEnabledWidgetAt(315, 315));
    child->enabled = false;
    EXPECT_FALSE(gui.isEnabledWidgetAt(315, 315));

    // A click on an empty area of a group passes through to what lies behind.
    auto* group = new Gui::Group(gui);
    // The group covers the full screen and is added last, so it would win everywhere if a group
    // itself could be hit.
    group->setSize(1024, 768);
    gui.addWidget(group);
    EXPECT_EQ(gui.getWidgetAt(10, 10), first);
    add("g", 600, 600, 10, 10, group);
    EXPECT_NE(gui.getWidgetAt(605, 605), nullptr);
    group->setVisible(false);
    EXPECT_EQ(gui.getWidgetAt(605, 605), nullptr);
}

TEST_F(GuiManagerTest, ReactionsOnOneIdRunLatestFirst)
{
    add("w", 0, 0, 10, 10);
    Log order;
    auto a = [&] { order.push_back("A"); };
    auto b = [&] { order.push_back("B"); };
    gui.attachWidgetCallback(Gui::WidgetId("w"), new Gui::WidgetClickReaction<decltype(a)>(a), true);
    gui.attachWidgetCallback(Gui::WidgetId("w"), new Gui::WidgetClickReaction<decltype(b)>(b), true);
    gui.getRootWidget().getChild(0)->notifyClick();
    // Attached as A then B, run as B then A.
    EXPECT_EQ(order, (Log{"B", "A"}));
}

TEST_F(GuiManagerTest, ADeletedWidgetLeavesItsParentAndEveryReference)
{
    TestWidget* parent = add("w", 0, 0, 100, 100);
    TestWidget* child = add("c", 0, 0, 10, 10, parent);
    gui.onMouseEvent(6, 5, 5);
    ASSERT_EQ(gui.getHoveredWidget(), child);
    gui.setFocusedWidget(child);
    child->lockEventsOnSelf();
    // Deleted directly, not through removeWidget, while it is hovered, focused and locked at once.
    // The destructor alone has to unlink it from the parent and clear the manager's three
    // pointers.
    delete child;
    EXPECT_EQ(parent->getNumChildren(), 0u);
    EXPECT_EQ(gui.getHoveredWidget(), nullptr);
    EXPECT_EQ(gui.getFocusedWidget(), nullptr);
    EXPECT_EQ(gui.getLockedWidget(), nullptr);

    parent->startDrag(false);
    // Removal in the middle of a drag must end the drag too, or the next release would drop a dead
    // widget.
    gui.removeWidget(parent, true);
    EXPECT_EQ(gui.getDraggedWidget(), nullptr);
    EXPECT_FALSE(gui.onMouseEvent(1, 5, 5));  // no drop of a deleted widget

    // Managers are listed from construction to destruction.
    auto* other = new Gui::GuiManager("other", 10, 10);
    EXPECT_NE(std::find(Gui::GuiManager::managers.begin(), Gui::GuiManager::managers.end(), other),
              Gui::GuiManager::managers.end());
    delete other;
    EXPECT_EQ(std::find(Gui::GuiManager::managers.begin(), Gui::GuiManager::managers.end(), other),
              Gui::GuiManager::managers.end());
}

TEST_F(GuiManagerTest, UpdatePushesPositionAndRotationToTheNode)
{
    TestWidget* w = add("w", 0, 0, 10, 10);
    EXPECT_TRUE(w->isDirty());
    gui.update(0.0);
    EXPECT_FALSE(w->isDirty());
    // Setting the values it already has does not mark the widget dirty; a change of z alone, as
    // below, does.
    w->setPosition(0, 0, 0.0f);
    EXPECT_FALSE(w->isDirty());
    w->setPosition(0, 0, 2.0f);
    EXPECT_TRUE(w->isDirty());
    w->setPosition(30, 40, 2.0f);
    // The factor is pi / 180, so this is 90 degrees in radians. The quaternion holds the half
    // angle: sin 45° in z and cos 45° in w, both 0.7071068.
    w->setRotationZ(90.0f * 0.017453292f);
    gui.update(0.0);
    const SceneNode* node = w->getSceneNode();
    EXPECT_EQ(node->getPosition(), Vector3(30.0f, 40.0f, 2.0f));
    EXPECT_NEAR(node->getRotation().z, 0.7071068f, 1e-6f);
    EXPECT_NEAR(node->getRotation().w, 0.7071068f, 1e-6f);
    EXPECT_EQ(node->getParent(), gui.getRootWidget().getSceneNode());
}

}  // namespace
