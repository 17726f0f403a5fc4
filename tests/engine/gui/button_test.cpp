// Buttons: their states under the pointer, clicks and drags, views and
// influences, the click mask, and shortcut keys with their registration.
#include <gtest/gtest.h>

#include "engine/gui/button.h"
#include "engine/gui/gui_exception.h"
#include "engine/gui/label.h"
#include "engine/gui/test_widget.h"
#include "engine/texture.h"
#include "widget_fixture.h"

namespace {

using Gui::Button;
using Log = std::vector<std::string>;

// Each state gets a picture of its own name, so that the name of the texture on show tells which
// view the button has picked.
class ButtonTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        for (const char* name : {"normal", "hover", "clicked", "disabled"})
            solid(name, 40, 20);
    }
    // A 40 x 20 button "b" at (100, 100) with a view per state, its
    // element's extra attributes and children given; ids "b" and "quiet"
    // (another button at (300, 100)) are heard by per-id callbacks.
    Button* loadButton(const std::string& attributes = "", const std::string& children = "")
    {
        const std::string views = "<view><normal src=\"normal.png\"/><hover src=\"hover.png\"/>"
                                  "<clicked src=\"clicked.png\"/><disabled src=\"disabled.png\"/></view>";
        // The label "title" is there as a target for influences, and "quiet" takes none of the
        // extra attributes or children, so differences between the two buttons come from the
        // arguments.
        load("<label id=\"title\"><text>T</text></label>"
             "<button id=\"b\" " + attributes + "><position x=\"100\" y=\"100\"/>" + views + children +
             "</button><button id=\"quiet\"><position x=\"300\" y=\"100\"/>" + views + "</button>");
        EXPECT_FALSE(loadFailed());
        // The recorder is attached for the id "b" alone, so events of "quiet" leave no entry.
        // Entries read as recorder name, event and widget id, for example "b click b".
        gui->attachWidgetCallback(Gui::WidgetId("b"), new RecordingCallback("b", &events), true);
        update(2);
        return find<Button>("b");
    }
    // The group text of the picture the button shows.
    static std::string shown(const Button& button)
    {
        // getTexture() can't be called on a const button, so the const is cast away for this
        // query.
        TextureInst* texture = const_cast<Button&>(button).getTexture();
        return texture ? texture->getTexture()->getName().getGroupName() : "none";
    }
    // Looks for a whole entry, not for a part of one, and says nothing about how often or in what
    // order it was heard.
    bool heard(const std::string& what) const { return std::find(events.begin(), events.end(), what) != events.end(); }
    // The kinds used here are 0 for a press, 1 for a release and 6 for a move. The event is also
    // expected to be taken by the GUI, so moves to bare places call onMouseEvent directly.
    void pointer(int kind, int x, int y) { EXPECT_TRUE(gui->onMouseEvent(kind, x, y)) << kind; }

    // The recorders write into this list through a pointer. Tests clear it between steps so that
    // an older entry can't satisfy a later check.
    Log events;
};

TEST_F(ButtonTest, PressingLeavingComingBackAndReleasingIsNoClick)
{
    Button* b = loadButton();
    EXPECT_EQ(shown(*b), "/gui/normal");
    // The button covers x from 100 to 140 and y from 100 to 120, so (110, 110) is inside it.
    pointer(6, 110, 110);
    EXPECT_EQ(b->getState(), Button::Hover);
    EXPECT_EQ(shown(*b), "/gui/hover");
    pointer(0, 110, 110);
    EXPECT_EQ(b->getState(), Button::Clicked);
    EXPECT_EQ(gui->getFocusedWidget(), b);
    // Nothing lies at (500, 500), so the GUI does not take the event. The button still learns of
    // it and drops back to Normal although the press was not released.
    EXPECT_FALSE(gui->onMouseEvent(6, 500, 500));
    EXPECT_EQ(b->getState(), Button::Normal);
    pointer(6, 110, 110);
    // Coming back gives Hover and not Clicked: leaving has ended the press, so the release that
    // follows has nothing to complete.
    EXPECT_EQ(b->getState(), Button::Hover);
    pointer(1, 110, 110);
    EXPECT_EQ(b->getState(), Button::Hover);
    EXPECT_FALSE(heard("b click b"));

    // A press and release on it is a click; the pointer is still over it.
    pointer(0, 110, 110);
    pointer(1, 110, 110);
    EXPECT_TRUE(heard("b click b"));
    EXPECT_EQ(b->getState(), Button::Hover);
    EXPECT_EQ(shown(*b), "/gui/hover");

    // Without callbacks for its id a click only changes the state.
    events.clear();
    Button* quiet = find<Button>("quiet");
    // No move event comes before this press. The press carries its own position, and that is
    // enough to make the pointer leave "b", which is the single entry expected below.
    pointer(0, 310, 110);
    pointer(1, 310, 110);
    EXPECT_EQ(quiet->getState(), Button::Hover);
    EXPECT_EQ(events, Log{"b leave b"}) << "only the pointer leaving b";
}

// The manager's press rule is the one every widget follows: a release over
// a button, a check box or a slider clicks it only when the press before it
// landed on that widget, not on the bare GUI nor on another widget; the
// same press and release on it clicks.
TEST_F(ButtonTest, AReleaseClicksOnlyTheWidgetItsPressLandedOn)
{
    solid("knob", 20, 20);
    // The slide line starts and ends at the same point, so the slider's knob can't move away from
    // (510, 110) while it is pressed.
    load("<button id=\"b\"><position x=\"100\" y=\"100\"/><view><normal src=\"normal.png\"/></view></button>"
         "<checkbox id=\"c\"><position x=\"300\" y=\"100\"/><view><normal src=\"normal.png\"/></view></checkbox>"
         "<slider id=\"s\"><view><normal src=\"knob.png\"/></view><slideline><start x=\"500\" y=\"100\"/>"
         "<end x=\"500\" y=\"100\"/></slideline></slider>");
    ASSERT_FALSE(loadFailed());
    // Attached without an id, this recorder hears all three widgets, and its entries end in the id
    // of the widget concerned.
    gui->attachWidgetCallback(new RecordingCallback("all", &events), true);
    update(2);
    const struct {
        const char* id;
        int x, y;
    } widgets[] = {{"b", 110, 110}, {"c", 310, 110}, {"s", 510, 110}};
    for (const auto& w : widgets) {
        const std::string click = std::string("all click ") + w.id;
        // The other widget is the check box at x = 310 when the button is tested, and the button
        // at x = 110 for the check box and the slider.
        const struct {
            const char* from;
            int x, y;
        } strays[] = {{"the bare GUI", 700, 500}, {"another widget", w.x == 110 ? 310 : 110, 110}};
        for (const auto& stray : strays) {
            events.clear();
            gui->onMouseEvent(6, stray.x, stray.y);
            gui->onMouseEvent(0, stray.x, stray.y);
            gui->onMouseEvent(6, w.x, w.y);
            // The update between the move and the release gives the manager a frame with the
            // pointer over the widget, which must not turn the stray press into one of its own.
            update(1);
            gui->onMouseEvent(1, w.x, w.y);
            EXPECT_FALSE(heard(click)) << w.id << " clicked by a press on " << stray.from;
            // Parks the pointer on bare GUI, so that the next round starts with no widget under
            // it.
            gui->onMouseEvent(6, 700, 500);
        }
        // The counterpart of the strays: without it, a widget that can't be clicked at all would
        // pass the checks above.
        events.clear();
        gui->onMouseEvent(6, w.x, w.y);
        gui->onMouseEvent(0, w.x, w.y);
        gui->onMouseEvent(1, w.x, w.y);
        EXPECT_TRUE(heard(click)) << w.id << " not clicked by a press and release on it";
        gui->onMouseEvent(6, 700, 500);
    }
}

// A button is lit only while the pointer is over it: when something covering
// the GUI takes the pointer, the lit button goes dark and stays so through
// the updates, and a press made before that clicks nothing on its release.
TEST_F(ButtonTest, APointerTakenAwayLeavesNoButtonLitAndNoPressDown)
{
    Button* b = loadButton();
    pointer(6, 110, 110);
    ASSERT_EQ(b->getState(), Button::Hover);
    gui->pointerAway();
    EXPECT_EQ(b->getState(), Button::Normal);
    EXPECT_TRUE(heard("b leave b"));
    // Updates must not light the button again from the last known pointer position. It takes a new
    // move event to do that.
    update(2);
    EXPECT_EQ(b->getState(), Button::Normal) << "lit again under the cover";
    pointer(6, 110, 110);
    EXPECT_EQ(b->getState(), Button::Hover) << "the pointer back over it";

    pointer(0, 110, 110);
    gui->pointerAway();
    update(1);
    // The release is still taken by the GUI and lands on the button, yet the press before it was
    // dropped by pointerAway(), so no click follows.
    pointer(1, 110, 110);
    EXPECT_FALSE(heard("b click b")) << "a press from before the cover clicked";
    pointer(0, 110, 110);
    pointer(1, 110, 110);
    EXPECT_TRUE(heard("b click b"));
}

TEST_F(ButtonTest, DragStartsWhenThePressOutlastsTheStartTime)
{
    Button* b = loadButton("", "<drag_and_drop enabled=\"1\"/>");
    // This is the default when the layout gives no start time. The unit is seconds, while the
    // layout attribute is in milliseconds.
    EXPECT_DOUBLE_EQ(b->getStartDragTime(), 0.1);
    pointer(0, 110, 110);
    // 0.05 s is shorter than the 0.1 s start time, so the release ends an ordinary click.
    update(1, 0.05);
    pointer(1, 110, 110);
    EXPECT_TRUE(heard("b click b"));
    EXPECT_FALSE(heard("b drag b"));

    events.clear();
    pointer(0, 110, 110);
    // The drag starts inside the update that takes the press to 0.15 s, with no pointer movement
    // needed.
    update(1, 0.15);
    EXPECT_TRUE(heard("b drag b"));
    EXPECT_EQ(gui->getDraggedWidget(), b);
    // Starting the drag ends the Clicked state, which is why the release below is no click.
    EXPECT_EQ(b->getState(), Button::Hover);
    pointer(1, 110, 110);
    EXPECT_FALSE(heard("b click b"));

    // Leaving and releasing elsewhere keeps the timer running.
    events.clear();
    pointer(0, 110, 110);
    gui->onMouseEvent(6, 500, 500);
    gui->onMouseEvent(1, 500, 500);
    EXPECT_FALSE(heard("b drag b"));
    // Three steps of 0.05 s make 0.15 s and pass the 0.1 s limit clearly, so the result doesn't
    // depend on how exactly 0.1 is compared.
    update(3, 0.05);
    EXPECT_TRUE(heard("b drag b"));
    EXPECT_EQ(b->getState(), Button::Normal);
    gui->onMouseEvent(1, 500, 500);
}

TEST_F(ButtonTest, AZeroStartTimeLeavesThePressWithoutDragOrClick)
{
    Button* b = loadButton("", "<drag_and_drop enabled=\"1\" start_drag_time_ms=\"0\"/>");
    pointer(0, 110, 110);
    EXPECT_EQ(b->getState(), Button::Clicked);
    // 0.3 s pass without a drag, so a start time of 0 means that the timer doesn't fire and not
    // that the drag starts at once.
    update(3, 0.1);
    pointer(1, 110, 110);
    EXPECT_FALSE(heard("b drag b"));
    EXPECT_FALSE(heard("b click b"));
    // The release changes nothing here: with dragging enabled and a start time of 0 the button is
    // left in Clicked.
    EXPECT_EQ(b->getState(), Button::Clicked);
}

TEST_F(ButtonTest, AutoMoveFailsTheManagersCheckAndTheButtonStaysClicked)
{
    Button* b = loadButton("", "<drag_and_drop enabled=\"1\" auto_move=\"1\" start_drag_time_ms=\"x\"/>");
    EXPECT_DOUBLE_EQ(b->getStartDragTime(), 0.0) << "no number reads as 0";
    // The unreadable "x" left a start time of 0, with which no drag would begin, so a real one is
    // set before the press.
    b->setStartDragTime(0.05);
    pointer(0, 110, 110);
    update(1, 0.1);
    EXPECT_TRUE(log.contains("!needAutoMove", 1));
    EXPECT_TRUE(heard("b drag b"));
    // The callback has already heard the drag, but the failed check comes before the change of
    // state. A drag without auto_move would have put the button into Hover.
    EXPECT_EQ(b->getState(), Button::Clicked);
}

TEST_F(ButtonTest, ADisabledButtonSwallowsPressesAndEnablesUnderThePointer)
{
    Button* b = loadButton("enabled=\"0\"");
    EXPECT_EQ(b->getState(), Button::Disabled);
    EXPECT_EQ(shown(*b), "/gui/disabled");
    EXPECT_FALSE(b->isEnabled());
    // pointer() expects the GUI to take these events, so a disabled button still blocks what lies
    // below it although it doesn't react.
    pointer(6, 110, 110);
    pointer(0, 110, 110);
    pointer(1, 110, 110);
    EXPECT_EQ(b->getState(), Button::Disabled);
    EXPECT_FALSE(heard("b click b"));
    b->enable();
    // The button kept track of the pointer while it was disabled, so enabling it goes straight to
    // Hover without another move event.
    EXPECT_EQ(b->getState(), Button::Hover);
    b->disable();
    gui->onMouseEvent(6, 500, 500);
    b->enable();
    // The pointer left while the button was disabled, so this time enabling ends in Normal.
    EXPECT_EQ(b->getState(), Button::Normal);
}

TEST_F(ButtonTest, TheClickMaskNarrowsTheHits)
{
    // Transparent on its left half.
    picture("mask", 40, 20, [](uint32_t x, uint32_t) { return x < 20 ? kClear : kOpaque; });
    Button* b = loadButton("", "<mask src=\"mask.png\"/>");
    ASSERT_TRUE(b->hasMaskTexture());
    // The button starts at x = 100, so 130 is column 30 of the mask, in the opaque half, and 110
    // is column 10, in the clear half.
    EXPECT_TRUE(b->hitTest(130, 110));
    EXPECT_FALSE(b->hitTest(110, 110)) << "the picture is opaque there, the mask is not";
    // The manager's search uses the same hit test, so a point the mask rejects finds no widget.
    EXPECT_EQ(gui->getWidgetAt(110, 110), nullptr);
    // Without a mask the opaque picture decides again, and the point rejected above becomes a hit.
    b->clearMaskTexture();
    EXPECT_TRUE(b->hitTest(110, 110));

    // A fixed mask size stretches the mask over it.
    load("<button id=\"m\"><view><normal src=\"normal.png\"/></view>"
         "<mask src=\"mask.png\" width=\"80\" height=\"20\"/></button>");
    update(2);
    Button* m = find<Button>("m");
    // The 40 pixel mask is stretched to 80, so its clear half reaches up to x = 40. Position 30
    // falls on mask column 15, which is clear, and 50 on column 25, which is opaque.
    EXPECT_FALSE(m->hitTest(30, 10));
    EXPECT_TRUE(m->hitTest(50, 10)) << "outside the picture, inside the stretched mask";
}

TEST_F(ButtonTest, ViewsShowForTheirStateWhenItIsCurrent)
{
    solid("other", 40, 20);
    Button* b = loadButton("enabled=\"0\"");
    b->setStateView(Button::Disabled, Gui::RenderableResource::create("gui/other.png"));
    EXPECT_EQ(shown(*b), "/gui/other") << "the current state's view shows at once";
    // Hover isn't the current state, so its new view is stored and shows once the button is
    // enabled under the pointer further down.
    b->setStateView(Button::Hover, Gui::RenderableResource::create("gui/clicked.png"));
    EXPECT_EQ(shown(*b), "/gui/other");
    b->setStateView(Button::Disabled, nullptr);
    EXPECT_EQ(shown(*b), "/gui/other") << "a null view changes nothing";
    pointer(6, 110, 110);
    b->enable();
    EXPECT_EQ(shown(*b), "/gui/clicked");
    // The null did replace the stored view. It just didn't take away the picture that was on show
    // at the time.
    EXPECT_EQ(b->getStateView(Button::Disabled), nullptr);
    b->clearStateViews();
    // Clearing the views also removes the picture on show, unlike setting a single view to null.
    EXPECT_EQ(shown(*b), "none");
    EXPECT_EQ(b->getStateView(Button::Normal), nullptr);
}

TEST_F(ButtonTest, InfluencesApplyOnStateChangesButNotAtLoad)
{
    // The elements inside onEnter and onLeave are named after the id of the widget they change,
    // here the label "title". Each one sets a different colour, so the final colour tells which
    // was applied last.
    const std::string influences =
        "<influence><normal><onEnter><title text_color=\"FF00FF00\"/></onEnter></normal>"
        "<hover><onEnter><title text_color=\"FFFF0000\"/></onEnter>"
        "<onLeave><title text_color=\"FF0000FF\"/></onLeave></hover>"
        "<disabled><onEnter><title visible=\"0\"/></onEnter></disabled></influence>";
    loadButton("", influences);
    auto* title = find<Gui::Label>("title");
    // The button starts in Normal, whose onEnter would turn the title green. It is still black, so
    // the initial state isn't entered as a change.
    EXPECT_EQ(title->getColor(), 0xFF000000u) << "loading enters no state";
    pointer(6, 110, 110);
    EXPECT_EQ(title->getColor(), 0xFFFF0000u);
    gui->onMouseEvent(6, 500, 500);
    // Leave of hover, then enter of normal.
    EXPECT_EQ(title->getColor(), 0xFF00FF00u);

    // "enabled" 0 enters the disabled state with its influences.
    loadButton("enabled=\"0\"", influences);
    // A button that starts disabled does change state while loading, so its onEnter has already
    // hidden the title.
    EXPECT_FALSE(find<Gui::Label>("title")->isVisible());
}

TEST_F(ButtonTest, LayoutFailures)
{
    struct Case {
        const char* button;
        const char* exceptionClass;
    };
    // Two kinds of failure: a view or mask without its src lacks a required attribute, and a
    // negative time, a flag other than 0 or 1 or a width that is no number is a bad value.
    const Case cases[] = {
        {"<button><view><hover/></view></button>", "ExceptionXml_RequiredAttributeMissing"},
        {"<button><mask width=\"3\"/></button>", "ExceptionXml_RequiredAttributeMissing"},
        {"<button><drag_and_drop start_drag_time_ms=\"-5\"/></button>", "ExceptionXml_BadValueFormat"},
        {"<button><drag_and_drop enabled=\"yes\"/></button>", "ExceptionXml_BadValueFormat"},
        {"<button enabled=\"2\"/>", "ExceptionXml_BadValueFormat"},
        {"<button><mask src=\"normal.png\" width=\"wide\"/></button>", "ExceptionXml_BadValueFormat"},
    };
    for (const Case& c : cases) {
        // Names the layout under test in a failure message, since the expectations are the same
        // lines for every case.
        SCOPED_TRACE(c.button);
        log.clear();
        load(c.button);
        EXPECT_TRUE(failedWith(c.exceptionClass));
    }
}

TEST_F(ButtonTest, ShortcutKeysAreReadByNameOrCharacter)
{
    struct Case {
        const char* shortcuts;
        std::vector<Gui::ShortcutKey> keys;
    };
    // Kind 0 is a key known by name and kind 1 a single character. Names ignore case and letters
    // are stored in lower case, so "B" becomes 'b'. Empty parts are skipped, and ';' has to be
    // written as "semicolon" because it separates the entries. Unknown names and repeats are left
    // out, so "f13;esc;esc" gives one key.
    const Case cases[] = {
        {"Enter;ESC;a;;x ", {{0, 13}, {0, 27}, {1, 'a'}}},
        {"return;PgDn;f12;semicolon;space;B", {{0, 13}, {0, 34}, {0, 123}, {0, 59}, {0, 32}, {1, 'b'}}},
        {"f13;esc;esc", {{0, 27}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shortcuts);
        // Cleared for each case, so after the loop the log holds the messages of the last one, and
        // the first list is loaded again below for its own message.
        log.clear();
        Button* b = loadButton(std::string("shortcuts=\"") + c.shortcuts + "\"");
        ASSERT_EQ(b->getShortcuts().size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            EXPECT_EQ(b->getShortcuts()[i].kind, c.keys[i].kind) << i;
            EXPECT_EQ(b->getShortcuts()[i].code, c.keys[i].code) << i;
        }
    }
    EXPECT_TRUE(log.contains("Gui::Button::load: unrecognized shortcut key \"f13\"", 3));
    EXPECT_TRUE(log.contains("Button::addShortcut(): scan code 0x1B is already a shortcut for this button!", 3));
    loadButton("shortcuts=\"Enter;ESC;a;;x \"");
    // Spaces aren't trimmed: "x " has two characters, so it is neither a single character nor a
    // known name.
    EXPECT_TRUE(log.contains("Gui::Button::load: unrecognized shortcut key \"x \"", 3));
}

TEST_F(ButtonTest, ShortcutsClickShownEnabledButtonsWithoutChangingThem)
{
    // Hides the title if the button should ever enter Clicked, so a visible title proves that the
    // shortcut clicked without passing through that state.
    const std::string influences = "<influence><clicked><onEnter><title visible=\"0\"/></onEnter></clicked>"
                                   "</influence>";
    Button* b = loadButton("shortcuts=\"esc;A\"", influences);
    EXPECT_TRUE(gui->onKeyEvent(0, 27));
    EXPECT_TRUE(gui->onKeyEvent(1, 27));
    EXPECT_TRUE(gui->onKeyEvent(2, 'a'));
    // Three events are taken but two clicks are heard: the two events for key 27 make one click
    // together, and the character makes the other. The shortcut was given as "A" and answers to
    // 'a'.
    EXPECT_EQ(std::count(events.begin(), events.end(), "b click b"), 2);
    EXPECT_EQ(b->getState(), Button::Normal);
    EXPECT_TRUE(find<Gui::Label>("title")->isVisible());

    events.clear();
    b->setVisible(false);
    gui->onKeyEvent(2, 'a');
    b->setVisible(true);
    b->disable();
    gui->onKeyEvent(2, 'a');
    // Neither a hidden nor a disabled button is clicked by its shortcut.
    EXPECT_TRUE(events.empty());
    b->enable();

    // Detached, its keys leave the manager; attached again, they come back.
    gui->getRootWidget().removeChild(b, false);
    // The false keeps the button alive after its removal, so it can be put back below with its own
    // list of shortcuts intact.
    EXPECT_FALSE(gui->onKeyEvent(2, 'a'));
    gui->getRootWidget().addChild(b);
    EXPECT_TRUE(gui->onKeyEvent(2, 'a'));
    b->removeShortcut(Gui::ShortcutKey{1, 'a'});
    EXPECT_FALSE(gui->onKeyEvent(2, 'a'));
    // Removing a key that is no longer there is harmless and leaves a message in the log.
    b->removeShortcut(Gui::ShortcutKey{1, 'a'});
    EXPECT_TRUE(log.contains("Button::removeShortcut(): 'a' is not a shortcut for this button!", 3));
}

TEST_F(ButtonTest, ADeletedButtonLeavesNoShortcutBehind)
{
    Button* b = loadButton("shortcuts=\"esc;a\"");
    log.clear();
    // Detaching and attaching again registers the keys a second time. The button is then deleted
    // while attached, and neither round may leave an entry that leads to the deleted button.
    gui->getRootWidget().removeChild(b, false);
    gui->getRootWidget().addChild(b);
    delete b;
    EXPECT_FALSE(gui->onKeyEvent(2, 'a'));
    EXPECT_FALSE(gui->onKeyEvent(0, 27));
    EXPECT_FALSE(gui->onKeyEvent(1, 27));

    // A reload and the manager's end unregister nothing one by one.
    loadButton("shortcuts=\"esc;a\"");
    log.clear();
    gui->reload();
    // The shortcut now belongs to the button that the reload created from the same layout.
    EXPECT_TRUE(gui->onKeyEvent(2, 'a'));
    gui.reset();
    // Covers both the reload and the destruction of the manager, since the log was cleared before
    // the two.
    EXPECT_FALSE(log.contains("is not a shortcut"));
}

// Hears the reloads of a manager with the number of widgets at the root.
class ReloadRecorder : public Gui::GuiManagerCallback {
public:
    explicit ReloadRecorder(Log* log) : log_(log) {}
    void onGuiReloading(Gui::GuiManager* manager) override
    {
        // The count is taken during the call, so it shows whether the old or the new widgets are
        // in place at that moment.
        log_->push_back("reloading " + std::to_string(manager->getNumTopmostWidgets()));
    }
    void onGuiReloaded(Gui::GuiManager* manager) override
    {
        log_->push_back("reloaded " + std::to_string(manager->getNumTopmostWidgets()));
    }

private:
    Log* log_;
};

TEST_F(ButtonTest, AFailedReloadKeepsTheOldWidgetsWithTheirStateAndTellsNoListener)
{
    Button* b = loadButton("shortcuts=\"a\"");
    Log reloads;
    gui->attachCallback(new ReloadRecorder(&reloads), true);
    // Hover and focus are set on the old button so that the test can tell whether a failed reload
    // disturbs them.
    pointer(6, 110, 110);
    gui->setFocusedWidget(b);
    log.clear();
    // The read fails after a first button with the same shortcut.
    const std::string views = "<view><normal src=\"normal.png\"/></view>";
    // The first button is valid and repeats the id and the shortcut of the live one. The second
    // has a hover view without a src, so the failure comes when part of the new layout has been
    // read.
    fs.write("gui/layout.xml", "<gui><button id=\"b\" shortcuts=\"a\">" + views +
                                   "</button><button id=\"c\"><view><hover/></view></button></gui>");
    EXPECT_THROW(gui->reload(), Gui::Exception);
    EXPECT_TRUE(reloads.empty());
    // The label, "b" and "quiet" are still at the root.
    EXPECT_EQ(gui->getNumTopmostWidgets(), 3u);
    EXPECT_EQ(find<Button>("b"), b);
    EXPECT_EQ(gui->getHoveredWidget(), b);
    EXPECT_EQ(gui->getFocusedWidget(), b);
    events.clear();
    EXPECT_TRUE(gui->onKeyEvent(2, 'a'));
    // Exactly one click: the half-read button with the same shortcut has left no registration
    // behind, and the old button has kept its own.
    EXPECT_EQ(events, (Log{"b click b"}));
    EXPECT_FALSE(gui->onMouseEvent(6, 10, 500));
    // The pointer's leaving is still reported, so the manager goes on tracking the old button as
    // the hovered one.
    EXPECT_TRUE(heard("b leave b"));

    // Mended: the listeners hear the reload before and after the widgets
    // change hands, and the new button has the shortcut.
    fs.write("gui/layout.xml", "<gui><button id=\"b\" shortcuts=\"a\"><position x=\"600\"/>" + views +
                                   "</button></gui>");
    gui->reload();
    // The first call still sees the three old widgets and the second sees the one new button, so
    // the exchange happens between them.
    EXPECT_EQ(reloads, (Log{"reloading 3", "reloaded 1"}));
    ASSERT_NE(find<Button>("b"), nullptr);
    EXPECT_EQ(find<Button>("b")->getX(), 600);
    // The focused button went with the old widgets, and the focus isn't passed on to the new one
    // although the id is the same.
    EXPECT_EQ(gui->getFocusedWidget(), nullptr);
    events.clear();
    EXPECT_TRUE(gui->onKeyEvent(2, 'a'));
    EXPECT_EQ(events, (Log{"b click b"}));
    // The log was last cleared before the failed reload, so neither of the two reloads complained
    // about a shortcut registered twice or not found.
    EXPECT_FALSE(log.contains("shortcut"));
}

}  // namespace
