// Reactive texts: how long a text stays, the dialog buttons, clicks on and
// off the popup, the texts completed after the main loop, blocking variants,
// the variants read again while a text shows, and voiced texts whose voices
// play through the game's sound player.

#include <lua.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/ReactiveText/reactive_text_config.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/resource_update_listener.h"
#include "loopback_sound_player.h"
#include "overlay_fixture.h"
#include "sound/sound_thread.h"

namespace {

// A variant element; `extra` holds optional elements.
std::string variant(const std::string& name, int x, int y, int showMs, bool stackable, bool closeByClick,
                    const std::string& extra = "")
{
    return "<variant name=\"" + name + "\"><background src=\"frame.png\"/><position x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) +
           "\"/><font type=\"plain\"/><text center=\"1\"/><margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/>"
           "<show_time ms=\"" + std::to_string(showMs) + "\"/><stackable value=\"" + (stackable ? "1" : "0") +
           "\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"" + (closeByClick ? "1" : "0") + "\"/>" +
           extra + "</variant>";
}

std::string config(const std::string& variants)
{
    return "<reactive_text><variants>" + variants + "</variants></reactive_text>";
}

const std::string kFrameAt100 = variant("timed", 100, 100, 3000, false, true);

class ReactiveTextTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        opaquePicture("gui/reactivetext/frame.png", 200, 80);
        opaquePicture("gui/reactivetext/face.png", 60, 60);
        opaquePicture("gui/reactivetext/button.png", 80, 26);
        fs.write("gui/reactivetext/config.xml",
                 config(kFrameAt100 + variant("zero", 100, 100, 0, false, true) +
                        variant("stack", 100, 100, 10000, true, true, "<button x=\"500\" y=\"400\"/>") +
                        variant("sticky", 100, 100, 10000, false, false) +
                        variant("face", 100, 100, 10000, false, true,
                                "<avatar src=\"face.png\"/><avatar_position x=\"20\" y=\"100\"/>") +
                        variant("block", 100, 100, 1000, false, true, "<should_block_input value=\"1\"/>")));
        const std::string button = "<view><normal src=\"button.png\"/><hover src=\"button.png\"/>"
                                   "<clicked src=\"button.png\"/><disabled src=\"button.png\"/></view>";
        fs.write("gui/reactivetext/buttons.gui", "<gui><button id=\"dialog_next\">" + button +
                                                     "<label id=\"dialog_next_caption\"><text font=\"../../fonts/"
                                                     "small.font\" color=\"FFF0FFFC\">Next</text></label>"
                                                     "</button><button id=\"dialog_close\">" + button +
                                                     "</button></gui>");
        // "welcome" leads to a two-part dialog, as the keeper's welcome does.
        recorder("episode01/dialogs.lua", {"defaultState", "a", "b", "welcome", "hint"}, {"onDialogFinished"},
                 {{"welcome", "onDialogFinished",
                   "ShowDialog('stack', 't/one', '', 'hint') ShowDialog('stack', 't/two', '', 'hint')"}});
        TReactiveText::Initialize();
        clearReports();
    }
    void TearDown() override
    {
        TReactiveText::Shutdown();
        OverlayFixture::TearDown();
    }

    // One frame of dt for the texts.
    virtual void step(double dt) { TReactiveText::Update(dt); }
    // Frames of dt until the next "onDialogFinished"; the seconds it took,
    // or -1 when none came within `limit` seconds.
    double secondsUntilFinished(double dt = 0.1, double limit = 12.0)
    {
        const int before = finished();
        for (double elapsed = dt; elapsed < limit; elapsed += dt) {
            step(dt);
            if (finished() > before)
                return elapsed;
        }
        return -1.0;
    }
    // A left press at the point, as the controller passes it on, on the
    // popup as the frame before drew it (a press lands only on what was
    // drawn).
    void press(int x, int y)
    {
        TReactiveText::Render();
        TReactiveText::SetInput(0, x, y);
        TReactiveText::Update(0.0);
    }
    // A left release at the point, as the controller passes it on;
    // `panelBeneath` as the controller says it.
    bool release(int x, int y, bool panelBeneath = false)
    {
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
        TReactiveText::SetInput(1, x, y);
        TReactiveText::SetClick(x, y, panelBeneath);
        const bool taken = TReactiveText::Update(0.0);
        TInputListener::ResetFrameInput();
        return taken;
    }
    // A left press and its release at the point, a frame apart.
    bool click(int x, int y)
    {
        press(x, y);
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
        TReactiveText::SetInput(1, x, y);
        TReactiveText::SetClick(x, y);
        const bool taken = TReactiveText::Update(0.0);
        TInputListener::ResetFrameInput();
        return taken;
    }
    // Frames of dt from the text's Show: how many updates went by from the
    // first that left it whole (the log says so) to the one that ended it,
    // that one not counted; -1 when it never stood whole or never ended.
    int framesWholeBeforeItsEnd(double dt)
    {
        int wholeAt = -1;
        const int before = finished();
        for (int frame = 0; frame < 200; ++frame) {
            step(dt);
            if (finished() > before)
                return wholeAt < 0 ? -1 : frame - wholeAt;
            if (wholeAt < 0 && log.contains("TReactiveText: text \"t/one\" shows whole", 3))
                wholeAt = frame;
        }
        return -1;
    }
    int finished() const
    {
        int n = 0;
        for (const std::string& report : reports())
            n += report.find("onDialogFinished") != std::string::npos;
        return n;
    }
};

TEST_F(ReactiveTextTest, ShowTimesFollowTheVariantTheCallerAndTheSoundOutput)
{
    struct Case {
        const char* call;
        bool sound;
        double seconds;  // -1: no event ever
    };
    const Case cases[] = {
        {"ShowCustomDialog('zero', 't/one', 0)", true, -1.0},
        {"ShowCustomDialog('timed', 't/one', 2)", true, 3.0},
        {"ShowCustomDialog('timed', 't/one', 5)", true, 5.0},
        {"ShowDialog('timed', 't/one')", true, 3.0},
        {"ShowCustomDialog('timed', 't/one', 2, 'voice/one')", false, 5.0},
        {"ShowDialog('zero', 't/one', 'voice/one')", false, 5.0},
        {"ShowDialog('unknown', 't/one')", true, -1.0},
    };
    lua_State* L = luaL_newstate();
    LuaExports::registerAll(L);
    for (const Case& c : cases) {
        clearReports();
        gIsSoundEnabled = c.sound;
        ASSERT_EQ(luaL_dostring(L, c.call), 0) << c.call;
        EXPECT_NEAR(secondsUntilFinished(0.05), c.seconds, 0.051) << c.call;
        // Shown no longer once the popup has faded out.
        TReactiveText::Update(1.0);
        EXPECT_FALSE(TReactiveText::IsShown()) << c.call;
    }
    lua_close(L);
    EXPECT_TRUE(log.contains("TReactiveText::Show(): text \"t/one\" has no variant \"unknown\"", 3));
}

TEST_F(ReactiveTextTest, StackedTextsShowNextThenCloseAndAnotherKindEmptiesTheQueue)
{
    TReactiveText::Show("t/one", "stack", "", "a", 0);
    TReactiveText::Show("t/two", "stack", "", "b", 0);
    TReactiveText::Update(0.1);
    Gui::Widget* next = anyWidget("dialog_next");
    Gui::Widget* close = anyWidget("dialog_close");
    ASSERT_TRUE(next && close);
    EXPECT_TRUE(next->isVisible());
    EXPECT_FALSE(close->isVisible());
    EXPECT_EQ(next->getAbsoluteX(), 500);
    EXPECT_EQ(next->getAbsoluteY(), 400);


    // A click on the frame ends the first text in its state; the second
    // shows the close button.
    EXPECT_TRUE(click(150, 120));
    TReactiveText::Update(0.1);
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"}));
    EXPECT_FALSE(next->isVisible());
    EXPECT_TRUE(close->isVisible());

    // A text of a variant that does not stack replaces the queue without an
    // event for the dropped text.
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.1);
    EXPECT_FALSE(next->isVisible());
    EXPECT_FALSE(close->isVisible());
    EXPECT_NEAR(secondsUntilFinished(), 2.9, 0.01);
    EXPECT_EQ(finished(), 2);
    EXPECT_EQ(reports().back(), "a onDialogFinished []");
}

// However slowly frames come, a text stands whole, its bubble and its
// button at full strength, for three frames before its time ends it: a
// player sees it and can press its button.
TEST_F(ReactiveTextTest, ATextStandsWholeThreeFramesBeforeItsTimeEndsIt)
{
    for (double dt : {0.05, 0.5, 4.0, 30.0}) {
        log.clear();
        TReactiveText::Show("t/one", "stack", "", "a", 0);
        const int frames = framesWholeBeforeItsEnd(dt);
        EXPECT_GE(frames, 3) << "frames of " << dt << " s";
        if (dt >= 10.0)
            EXPECT_EQ(frames, 3) << "frames of " << dt << " s: held past its time for no reason";
    }
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/one\" shows whole with dialog_close", 3));
}

// One click is one click: it is taken by the text that was in front at its
// press.  Next ends his first line only, and a press on Next whose release
// comes after that line ran out by itself does not hit the Close that now
// stands on the same spot.
TEST_F(ReactiveTextTest, AClickClosesOnlyTheTextInFrontAtItsPress)
{
    struct Case {
        const char* how;
        double between;  // seconds of frames (half a second at most) between press and release
        bool nextClicked;
    };
    // The first line shows 10 s: a release 11 s after its press comes after it.
    const Case cases[] = {{"press and release together", -1.0, true},
                          {"released a frame later", 0.1, true},
                          {"released after his line ran out", 11.0, false}};
    for (const Case& c : cases) {
        clearReports();
        log.clear();
        TReactiveText::Show("t/one", "stack", "", "a", 0);
        TReactiveText::Show("t/two", "stack", "", "b", 0);
        TReactiveText::Update(0.1);
        Gui::Widget* next = anyWidget("dialog_next");
        Gui::Widget* close = anyWidget("dialog_close");
        ASSERT_TRUE(next && close && next->isVisible()) << c.how;
        if (c.between < 0.0) {
            TReactiveText::Render();
            TInputListener::Instance().onLeftButtonDown(*window_, 520, 410);
            TReactiveText::SetInput(0, 520, 410);
            TReactiveText::SetClick(520, 410);
            TReactiveText::Update(0.0);
            TInputListener::ResetFrameInput();
        } else {
            press(520, 410);
            for (double frames = 0.0; frames < c.between; frames += 0.5)
                TReactiveText::Update(std::min(0.5, c.between - frames));
            release(520, 410);
        }
        EXPECT_EQ(log.contains("TReactiveText: button \"dialog_next\" clicked", 3), c.nextClicked) << c.how;
        TReactiveText::Update(0.1);
        // The second line stays, with its Close.
        EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"})) << c.how;
        EXPECT_TRUE(TReactiveText::IsShown()) << c.how;
        EXPECT_TRUE(close->isVisible()) << c.how;
        EXPECT_FALSE(next->isVisible()) << c.how;
        // Its own click closes it.
        press(520, 410);
        release(520, 410);
        EXPECT_EQ(finished(), 3) << c.how;
        EXPECT_FALSE(TReactiveText::IsShown()) << c.how;
    }
}

// A press made in the frame that asks for a text (a puzzle queues its
// remark on a press) lands on nothing of it: that text was never drawn, so
// the press's release, where its Close button comes, does not close it.
TEST_F(ReactiveTextTest, ATextAskedForByAPressIsNotClosedByThatPresssRelease)
{
    TReactiveText::Show("t/one", "stack", "", "a", 0);
    for (int frame = 0; frame < 100 && finished() == 0; ++frame) {
        TReactiveText::Render();
        TReactiveText::Update(0.5);
    }
    ASSERT_EQ(finished(), 1);
    TReactiveText::Render();
    // The frame of the press: the puzzle's controller asks for the text,
    // then the popup reads the press.
    TInputListener::Instance().onLeftButtonDown(*window_, 520, 410);
    TReactiveText::Show("t/two", "stack", "", "b", 0);
    TReactiveText::SetInput(0, 520, 410);
    TReactiveText::Update(0.0);
    TInputListener::ResetFrameInput();
    EXPECT_TRUE(log.contains("TReactiveText: a press before text \"t/two\" was drawn", 3));
    TReactiveText::Render();
    release(520, 410);
    TReactiveText::Update(0.1);
    EXPECT_EQ(finished(), 1) << "the release of the press that asked for it closed the text";
    EXPECT_TRUE(TReactiveText::IsShown());
    press(520, 410);
    release(520, 410);
    EXPECT_GT(finished(), 1) << "its own click did not close it";
    EXPECT_FALSE(TReactiveText::IsShown());
}

// A press and its release act only when both land on the same thing: the
// keeper's Next (his bubble takes the click through its own rule), and the
// widgets every GUI routes through its manager: a menu button, a panel's
// close mark, the bill puzzle's way out.  A press on the thing let go on
// another (or on the bare screen), and a press elsewhere let go on the
// thing, do nothing; a press and release on it act once.
TEST_F(ReactiveTextTest, APressActsOnlyWhenReleasedOnTheThingItLandedOn)
{
    struct Point {
        int x;
        int y;
    };
    struct Thing {
        const char* name;
        Point on;
        std::vector<Point> others;
        std::function<void(Point)> press;
        std::function<void(Point)> release;
        std::function<int()> acted;
        std::function<void()> reset;
    };
    // A GUI of two buttons at (400, 300) and (400, 360), its first counted.
    int clicks = 0;
    const auto gui = [&](const char* file, const char* first, const char* second) {
        const std::string view = "<view><normal src=\"../reactivetext/button.png\"/><hover "
                                 "src=\"../reactivetext/button.png\"/><clicked src=\"../reactivetext/button.png\"/>"
                                 "<disabled src=\"../reactivetext/button.png\"/></view>";
        fs.write(std::string("gui/table/") + file, std::string("<gui><button id=\"") + first +
                                                      "\"><position x=\"400\" y=\"300\"/>" + view +
                                                      "</button><button id=\"" + second +
                                                      "\"><position x=\"400\" y=\"360\"/>" + view +
                                                      "</button></gui>");
        std::shared_ptr<Gui::GuiManager> manager(
            Gui::GuiManager::loadLayout(*window_, file, std::string("gui/table/") + file));
        manager->attachWidgetCallback(Gui::WidgetId(first), new Gui::WidgetClickReaction([&clicks] { ++clicks; }),
                                      true);
        manager->update(0.0);
        return manager;
    };
    const auto widgetThing = [&](const char* name, const std::shared_ptr<Gui::GuiManager>& manager) {
        return Thing{name,
                     {440, 313},
                     {{440, 373}, {900, 700}},
                     [manager](Point p) { manager->onMouseEvent(0, p.x, p.y); },
                     [manager](Point p) { manager->onMouseEvent(1, p.x, p.y); },
                     [&clicks] { return clicks; },
                     [&clicks] { clicks = 0; }};
    };
    const Thing things[] = {
        {"the keeper's Next",
         {520, 410},
         {{150, 120}, {900, 700}},
         [this](Point p) { press(p.x, p.y); },
         [this](Point p) { release(p.x, p.y); },
         [this] { return finished(); },
         [this] {
             TReactiveText::RemoveAll();
             clearReports();
             TReactiveText::Show("t/one", "stack", "", "a", 0);
             TReactiveText::Show("t/two", "stack", "", "b", 0);
             TReactiveText::Update(0.1);
         }},
        widgetThing("a menu button", gui("menu.gui", "main_menu_play", "main_menu_credits")),
        widgetThing("a panel's close mark", gui("panel.gui", "close_button", "rat_ingredient")),
        widgetThing("the bill's way out", gui("bill.gui", "exitPuzzle", "skip_button")),
    };
    for (const Thing& thing : things) {
        for (const Point& other : thing.others) {
            thing.reset();
            thing.press(thing.on);
            thing.release(other);
            EXPECT_EQ(thing.acted(), 0) << thing.name << ": pressed on it, let go at " << other.x << ", " << other.y;
            thing.press(other);
            thing.release(thing.on);
            EXPECT_EQ(thing.acted(), 0) << thing.name << ": pressed at " << other.x << ", " << other.y
                                        << ", let go on it";
        }
        thing.reset();
        thing.press(thing.on);
        thing.release(thing.on);
        EXPECT_EQ(thing.acted(), 1) << thing.name << ": pressed and let go on it";
    }
}

// A popup fading out takes no click: the level beneath gets it.  A panel
// beneath the popup takes the clicks beside it: they close no text.
TEST_F(ReactiveTextTest, AFadingPopupAndAPanelBeneathLeaveTheClicksBesideIt)
{
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.5);
    press(900, 700);
    EXPECT_FALSE(release(900, 700, true)) << "a panel beneath takes the click";
    EXPECT_EQ(finished(), 0);
    // Its own click on the frame still closes it, with the panel beneath.
    press(150, 120);
    EXPECT_TRUE(release(150, 120, true));
    EXPECT_EQ(finished(), 2);

    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.5);
    ASSERT_NE(secondsUntilFinished(0.1), -1.0);
    ASSERT_TRUE(TReactiveText::IsShown()) << "not fading out";
    EXPECT_FALSE(TReactiveText::IsOverPopup(150, 120));
    for (const auto& [x, y] : {std::pair{150, 120}, std::pair{900, 700}}) {
        press(x, y);
        EXPECT_FALSE(release(x, y)) << "a fading popup took the click at " << x << ", " << y;
    }
}

// Shown means anything of the popup is still on screen: a text queued, and
// the popup's fade after its last text ran out; a click that closes the last
// text hides it at once, and so does freeing the popup.
TEST_F(ReactiveTextTest, ShownWhileAnyOfThePopupIsOnScreen)
{
    EXPECT_FALSE(TReactiveText::IsShown());
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    EXPECT_TRUE(TReactiveText::IsShown()) << "a queued text not yet faded in";
    TReactiveText::Update(0.5);
    ASSERT_NE(secondsUntilFinished(0.1), -1.0);
    // Faded in fully at 4 alpha a second, and the last frame took 0.4 off:
    // 0.6 is left, two frames of 0.1 s.
    EXPECT_TRUE(TReactiveText::IsShown()) << "the fade out is on screen";
    TReactiveText::Update(0.1);
    EXPECT_TRUE(TReactiveText::IsShown()) << "the fade out is on screen";
    TReactiveText::Update(0.1);
    EXPECT_FALSE(TReactiveText::IsShown()) << "faded out";

    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.5);
    EXPECT_TRUE(click(150, 120));
    EXPECT_FALSE(TReactiveText::IsShown()) << "closed by a click";

    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.5);
    TReactiveText::Shutdown();
    EXPECT_FALSE(TReactiveText::IsShown()) << "freed";
    TReactiveText::Initialize();
}

TEST_F(ReactiveTextTest, ClosingTheLastTextByClickSendsTwoEvents)
{
    TReactiveText::Show("t/one", "timed", "", "b", 0);
    TReactiveText::Update(0.1);
    EXPECT_TRUE(click(150, 120));
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/one\" closed by a click", 3));
    EXPECT_EQ(reports(), (std::vector<std::string>{"b onDialogFinished []", "b onDialogFinished []"}));
    EXPECT_FALSE(TReactiveText::IsShown());
    // The click was taken from the frame's input.
    EXPECT_FALSE(TInputListener::WasLeftButtonReleased());
}

TEST_F(ReactiveTextTest, ClicksOnTextsThatDoNotCloseAreSwallowedAndScenesKeepClicksOutsideTheFrame)
{
    TReactiveText::Show("t/one", "sticky", "", "a", 0);
    TReactiveText::Update(0.1);
    // On the frame and off it in a level: swallowed, the text stays.
    EXPECT_TRUE(click(150, 120));
    EXPECT_TRUE(click(900, 700));
    EXPECT_TRUE(TReactiveText::IsShown());

    TReactiveText::Show("t/one", "timed", "", "a", 0);
    TReactiveText::Update(0.1);
    for (int32_t state : {GameState::HiddenObjectsScene, GameState::Minigame}) {
        atState(state);
        EXPECT_FALSE(click(900, 700)) << state;
        EXPECT_TRUE(TReactiveText::IsShown()) << state;
    }
    EXPECT_EQ(finished(), 0);
    // A click on the frame still closes it there.
    EXPECT_TRUE(click(150, 120));
    EXPECT_EQ(finished(), 2);
    atState(GameState::Level);
}

TEST_F(ReactiveTextTest, AfterTheMainLoopTextsCompleteAtOnceAndAnEmptyQueueSendsNothing)
{
    gIsEngineRunning = false;
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"}));
    EXPECT_TRUE(log.contains("TReactiveText::Update() show reactive text when engine is dead: type = \"timed\"", 3));
    EXPECT_TRUE(log.contains("TReactiveText::Update() reactive text script: \"a\"", 3));
    log.clear();
    TReactiveText::Show("t/one", "zero", "", "a", 0);
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(log.contains("engine is dead"));
}

TEST_F(ReactiveTextTest, CompletingOnTheCloseButtonSendsOneEventPerTextInItsState)
{
    TReactiveText::Show("t/one", "stack", "", "a", 0);
    TReactiveText::Show("t/two", "stack", "", "b", 0);
    TReactiveText::NormalReactiveTextCompleteOnCloseButton();
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []", "b onDialogFinished []"}));
    EXPECT_TRUE(log.contains("TReactiveText::NormalReactiveTextCompleteOnCloseButton() reactive text type: \"stack\"", 3));
    // Run while the engine runs (a level's entry), the line does not call it dead.
    EXPECT_TRUE(log.contains("TReactiveText::NormalReactiveTextCompleteOnCloseButton() while the engine runs", 3));
    EXPECT_FALSE(log.contains("engine is dead"));
    gIsEngineRunning = false;
    TReactiveText::NormalReactiveTextCompleteOnCloseButton();
    EXPECT_TRUE(log.contains("TReactiveText::NormalReactiveTextCompleteOnCloseButton() when engine is dead", 3));
}

TEST_F(ReactiveTextTest, ABlockingTextSlidesTheInventoryClosedTakesEveryClickAndOpensItAgain)
{
    // The level HUD slides 200 px down while the text shows, and back.
    fs.write("gui/hud/hud.gui", "<gui/>");
    THudView::Initialize();
    const auto hudY = [] { return THudView::GetGui()->getRootWidget().getY(); };
    TReactiveText::Show("t/one", "block", "", "a", 0);
    THudView::Update(0.5);
    EXPECT_EQ(hudY(), 200);
    // A click where the scene would keep it is taken all the same.
    atState(GameState::HiddenObjectsScene);
    EXPECT_TRUE(click(900, 700));
    atState(GameState::Level);
    EXPECT_EQ(TReactiveText::GetCursorKind(), 0);
    ASSERT_NE(secondsUntilFinished(), -1.0);
    TReactiveText::Update(0.5);
    THudView::Update(0.5);
    EXPECT_EQ(hudY(), 0);
    EXPECT_EQ(TReactiveText::GetCursorKind(), GameState::None);
    THudView::Shutdown();
}

TEST_F(ReactiveTextTest, ShutdownCompletesTheQueueAndRemoveAllBuildsTheEmptyPopupAgain)
{
    TReactiveText::Show("t/one", "stack", "", "a", 0);
    TReactiveText::Show("t/two", "stack", "", "b", 0);
    TReactiveText::RemoveAll();
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []", "b onDialogFinished []"}));
    EXPECT_FALSE(TReactiveText::IsShown());
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    EXPECT_TRUE(TReactiveText::IsShown());
}

TEST_F(ReactiveTextTest, AnEditedConfigurationMovesTheShownTextFromTheNextFrame)
{
    ResourceUpdateListener::initialize();
    TReactiveText::Shutdown();
    TReactiveText::Initialize();
    TReactiveText::Show("t/one", "sticky", "", "a", 0);
    TReactiveText::Update(0.1);
    atState(GameState::HiddenObjectsScene);
    ASSERT_TRUE(click(150, 120));
    ASSERT_FALSE(click(650, 520));
    fs.write("gui/reactivetext/config.xml", config(variant("sticky", 600, 500, 10000, false, false)));
    fs.setModTime("gui/reactivetext/config.xml", 4102444800LL);
    bool moved = false;
    for (int i = 0; i < 100 && !moved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ResourceUpdateListener::instance()->handleUpdate(0.0);
        TReactiveText::Update(0.05);
        moved = click(650, 520);
    }
    EXPECT_TRUE(moved);
    EXPECT_FALSE(click(150, 120));
    EXPECT_TRUE(log.contains("ReactiveText::TConfig: \"gui/reactivetext/config.xml\" has changed, reloading!", 4));
    atState(GameState::Level);
    TReactiveText::Shutdown();
    ResourceUpdateListener::shutdown();
}

// The configuration by itself.
TEST_F(ReactiveTextTest, TheConfigurationReadsItsFieldsAndKeepsWhatAFailedReadDidNotReach)
{
    fs.write("gui/reactivetext/config.xml",
             config(variant("one", 1, 2, 1500, true, false,
                            "<avatar src=\"/pics/face.png\"/><avatar_position x=\"3\" y=\"4\"/>"
                            "<button x=\"5\" y=\"6\"/><should_block_input value=\"1\"/>") +
                    variant("two", 7, 8, 250, false, true)));
    ReactiveText::TConfig variants;
    ReactiveText::TVariant* one = variants.FindVariant("one");
    ReactiveText::TVariant* two = variants.FindVariant("two");
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->background, "GUI/ReactiveText/frame.png");
    EXPECT_EQ(one->avatar, "/pics/face.png");
    EXPECT_EQ(std::vector<int>({one->x, one->y, one->avatarX, one->avatarY, one->buttonX, one->buttonY}),
              std::vector<int>({1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<int>({one->marginLeft, one->marginRight, one->marginTop, one->marginBottom}),
              std::vector<int>({8, 8, 4, 4}));
    EXPECT_DOUBLE_EQ(one->showTime, 1.5);
    EXPECT_TRUE(one->stackable && !one->closeByClick && one->blocksInput && one->centred);
    EXPECT_FLOAT_EQ(one->fadeSpeed, 4.0f);
    EXPECT_EQ(std::vector<int>({two->avatarX, two->buttonX, two->buttonY}), std::vector<int>({0, -200, -200}));
    EXPECT_TRUE(two->avatar.empty());
    EXPECT_FALSE(two->blocksInput);

    // Read again: "one" changes in place, "two" fails on a bad value and keeps
    // its values, a third after it is not read; both stay listed.
    fs.write("gui/reactivetext/config.xml",
             config(variant("one", 11, 12, 1500, true, false) +
                    "<variant name=\"two\"><background src=\"x.png\"/><position x=\"z\" y=\"1\"/></variant>" +
                    variant("three", 0, 0, 0, false, false)));
    variants.resourceChanged("GUI/ReactiveText/config.xml");
    EXPECT_EQ(variants.FindVariant("one"), one);
    EXPECT_EQ(one->x, 11);
    EXPECT_TRUE(one->avatar.empty());
    EXPECT_EQ(two->x, 7);
    EXPECT_EQ(two->background, "GUI/ReactiveText/frame.png");
    EXPECT_EQ(variants.FindVariant("three"), nullptr);
    EXPECT_TRUE(log.contains("ReactiveText::TConfig: could not parse file \"GUI/ReactiveText/config.xml\": "
                             "TiXmlExt::ValueException caught",
                             3));

    struct Case {
        const char* text;
        const char* line;
    };
    const Case failures[] = {
        {nullptr, "ReactiveText::TConfig: could not open file \"GUI/ReactiveText/config.xml\""},
        {"<reactive_text><variants>", "ReactiveText::TConfig: could not parse file \"GUI/ReactiveText/config.xml\": "},
        {"<reactive_text/>", "TiXmlExt::ElementException caught"},
    };
    for (const Case& c : failures) {
        log.clear();
        if (c.text)
            fs.write("gui/reactivetext/config.xml", c.text);
        else
            fs.remove("gui/reactivetext/config.xml");
        variants.load();
        EXPECT_TRUE(log.contains(c.line, 3)) << c.line;
        EXPECT_EQ(variants.getVariants().size(), 2u);
    }
}

// A message box over the texts: "seal" at (0, 0), its close button 100 x
// 100 on it, whose close asks for a text of its own (as the keeper's
// letter does).
class HeldReactiveTextTest : public ReactiveTextTest {
protected:
    void SetUp() override
    {
        ReactiveTextTest::SetUp();
        messageBoxes({{"seal", "button_close_small"}});
        recorder("gui/messagebox/message_box_actions.lua", {"defaultState", "seal"},
                 {"onClose", "onSkip", "onApply", "onPublish"},
                 {{"seal", "onClose", "ResetLastMessageBoxResult() ShowDialog('timed', 't/closed')"}});
        TMessageBoxView::Initialize();
        clearReports();
    }
    void TearDown() override
    {
        TMessageBoxView::Shutdown();
        ReactiveTextTest::TearDown();
    }
    // A frame of the texts, drawn as the level draws them.
    void step(double dt) override
    {
        TReactiveText::Update(dt);
        TReactiveText::Render();
    }
    // Frames of `dt` for `seconds`.
    void run(double seconds, double dt = 0.1)
    {
        for (double elapsed = 0.0; elapsed < seconds - 1e-9; elapsed += dt)
            step(dt);
    }
    // The box's close clicked: a press and a release a frame apart.
    static void closeTheBox()
    {
        for (int kind : {0, 1}) {
            TMessageBoxView::SetInput(kind, 50, 50);
            TMessageBoxView::Update(0.02);
        }
    }
    // The texts' keys in the order the log says they were first drawn.
    std::vector<std::string> drawn() const
    {
        std::vector<std::string> keys;
        const std::string prefix = "TReactiveText: text \"";
        const std::string suffix = "\" drawn";
        for (const LoggedLine& line : log.lines())
            if (line.text.compare(0, prefix.size(), prefix) == 0 && line.text.size() > prefix.size() + suffix.size() &&
                line.text.compare(line.text.size() - suffix.size(), suffix.size(), suffix) == 0)
                keys.push_back(line.text.substr(prefix.size(), line.text.size() - prefix.size() - suffix.size()));
        return keys;
    }
};

// The keeper's welcome asked for with the box: while the box is up it shows
// but is not timed and takes no click, however long the box stays.
// The box's close asks for its own word, which does not cut the welcome:
// after the box the welcome shows, its end brings the two-part dialog (Next
// takes its click, then Close), and the box's word comes last.
TEST_F(HeldReactiveTextTest, TextsWaitUnderABoxAndTheBoxsWordComesAfterThem)
{
    TMessageBoxView::Show("seal");
    ASSERT_TRUE(TMessageBoxView::IsShown());
    TReactiveText::Show("t/welcome", "timed", "", "welcome", 0);
    run(20.0);
    EXPECT_EQ(finished(), 0) << "a 3 s text ran out under the box";
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/welcome"}));
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/welcome\" held while a message box is up", 3));
    EXPECT_FALSE(TReactiveText::IsOverPopup(150, 120));
    press(150, 120);
    EXPECT_FALSE(release(150, 120)) << "the held text took a click";
    EXPECT_EQ(finished(), 0);

    closeTheBox();
    ASSERT_FALSE(TMessageBoxView::IsShown());
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/closed\" waits behind the texts a message box held", 3));
    EXPECT_FALSE(log.contains("cut by"));
    // The welcome runs its whole 3 s from here, then the dialog shows Next.
    EXPECT_NEAR(secondsUntilFinished(), 3.0, 0.11);
    EXPECT_EQ(reports(), (std::vector<std::string>{"seal onClose []", "welcome onDialogFinished []"}));
    step(0.1);
    Gui::Widget* next = anyWidget("dialog_next");
    Gui::Widget* close = anyWidget("dialog_close");
    ASSERT_TRUE(next && close);
    EXPECT_TRUE(next->isVisible());
    EXPECT_TRUE(click(520, 410)) << "Next took no click";
    step(0.1);
    EXPECT_TRUE(close->isVisible());
    EXPECT_TRUE(click(520, 410)) << "Close took no click";
    // The box's word, last, for its own 3 s.
    EXPECT_NEAR(secondsUntilFinished(), 3.0, 0.11);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/welcome", "t/one", "t/two", "t/closed"}));
    EXPECT_EQ(reports().back(), "defaultState onDialogFinished []");
    EXPECT_FALSE(log.contains("cut by"));
}

// A view asks for its word each frame while the word stands: the text goes
// on as it is, drawn once and cut by nothing, and its time starts again at
// each ask.
TEST_F(HeldReactiveTextTest, ATextAskedForAgainEachFrameGoesOnAsItIs)
{
    for (int i = 0; i < 10; ++i) {
        TReactiveText::Show("t/one", "timed", "", "a", 0);
        step(0.1);
    }
    EXPECT_EQ(finished(), 0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/one"}));
    EXPECT_FALSE(log.contains("cut by"));
    EXPECT_NEAR(secondsUntilFinished(), 3.0, 0.11);
    EXPECT_EQ(finished(), 1);
}

// The hold is for the box: texts of one dialog asked for under it stack as
// ever, and a text of another kind waits until each held text has been
// drawn after the box; then it cuts the one in front as any other.
// Freeing the popup completes a waiting text too.
TEST_F(HeldReactiveTextTest, OnlyTextsNotYetSeenAfterTheBoxAreWaitedFor)
{
    TMessageBoxView::Show("seal");
    TReactiveText::Show("t/one", "stack", "", "a", 0);
    TReactiveText::Show("t/two", "stack", "", "b", 0);
    run(15.0);
    ASSERT_NE(anyWidget("dialog_next"), nullptr);
    EXPECT_FALSE(anyWidget("dialog_next")->isVisible()) << "a held text's button shows under the box";
    TMessageBoxView::Shutdown();
    step(0.1);
    EXPECT_TRUE(anyWidget("dialog_next")->isVisible()) << "the dialog asked for under the box did not stack";
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/one"}));
    TReactiveText::Show("t/three", "timed", "", "b", 0);
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/three\" waits behind the texts a message box held", 3))
        << "the second part, not yet seen, was cut";
    EXPECT_TRUE(click(520, 410));
    step(0.1);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/one", "t/two"}));
    TReactiveText::Show("t/four", "timed", "", "b", 0);
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/two\" cut by \"t/four\"", 3));
    // The cut dialog's waiting text comes after the one that cut it.
    ASSERT_NE(secondsUntilFinished(), -1.0);
    ASSERT_NE(secondsUntilFinished(), -1.0);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"t/one", "t/two", "t/four", "t/three"}));

    // Held again under a new box, a waiting text completes with it.
    TReactiveText::RemoveAll();
    clearReports();
    TMessageBoxView::Initialize();
    TMessageBoxView::Show("seal");
    TReactiveText::Show("t/one", "timed", "", "a", 0);
    step(0.1);
    TReactiveText::Show("t/two", "timed", "", "b", 0);
    EXPECT_TRUE(TReactiveText::IsShown());
    TReactiveText::Shutdown();
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []", "b onDialogFinished []"}));
    TReactiveText::Initialize();
}

// Voiced texts, their voices played by the game's sound player on OpenAL
// Soft's loopback device: each frame renders the sound and updates the
// player, then the texts.
class VoicedReactiveTextTest : public ReactiveTextTest {
protected:
    void SetUp() override
    {
        ReactiveTextTest::SetUp();
        sound_.start(std::make_unique<LoopbackOpener>());
        ASSERT_TRUE(gIsSoundEnabled);
        fs.write("voice/short.ogg", toneOgg(0.5, 440.0));
        fs.write("voice/long.ogg", toneOgg(4.0, 330.0));
    }
    void TearDown() override
    {
        // The voice's stream reads its file: the channels go before the
        // resources do.
        TReactiveText::Shutdown();
        sound_.stop();
        ReactiveTextTest::TearDown();
    }
    void step(double dt) override
    {
        peak_ = std::max(peak_, peakOf(sound_.frame(dt)));
        TReactiveText::Update(dt);
    }
    static bool voicePlays()
    {
        SoundStream* voice = TSoundPlayer::GetVoice();
        return voice && TSoundPlayer::GetChannel(TSoundPlayer::Channel::Voice)->isStreamPlaying(voice);
    }

    LoopbackSoundPlayer sound_;
    // The loudest sample rendered since the test set it to 0.
    int peak_ = 0;
};

TEST_F(VoicedReactiveTextTest, AVoicedTextStaysUntilItsVoiceEndsAndAtLeastTwoSeconds)
{
    struct Case {
        const char* voice;
        double seconds;
        double tolerance;  // the end of a voice is seen a frame or two late
    };
    // The variant's own 3 s do not count.
    const Case cases[] = {{"voice/short", 2.0, 0.051}, {"voice/long", 4.0, 0.16}};
    for (const Case& c : cases) {
        clearReports();
        peak_ = 0;
        TReactiveText::Show("t/one", "timed", c.voice, "a", 0);
        EXPECT_TRUE(voicePlays()) << c.voice;
        EXPECT_NEAR(secondsUntilFinished(0.05), c.seconds, c.tolerance) << c.voice;
        EXPECT_GT(peak_, 1000) << "the voice was not heard: " << c.voice;
        EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"})) << c.voice;
        // Ended by its voice, the popup fades out as after any end (a
        // quarter second at 4 alpha a second) and is then gone; the voice's
        // end was taken, so the next voice starts afresh.
        EXPECT_TRUE(TReactiveText::IsShown()) << c.voice << ": its fade out is on screen";
        TReactiveText::Update(0.3);
        EXPECT_FALSE(TReactiveText::IsShown()) << c.voice;
        EXPECT_FALSE(TSoundPlayer::IsVoiceFinished()) << c.voice;
        EXPECT_EQ(TSoundPlayer::GetVoice(), nullptr) << c.voice;
    }
}

// Frames slower than the voice and its two seconds: the text stands
// whole for three of them all the same.
TEST_F(VoicedReactiveTextTest, AVoicedTextStandsWholeThreeFramesBeforeItsVoiceEndsIt)
{
    TReactiveText::Show("t/one", "timed", "voice/short", "a", 0);
    EXPECT_EQ(framesWholeBeforeItsEnd(1.5), 3);
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/one\" ended with its voice", 3));
}

// The line after one that ended with its voice shows the button that fits
// it from its first frame: the last line's Close, not the Next before it.
TEST_F(VoicedReactiveTextTest, TheLineAfterOneThatEndedWithItsVoiceShowsItsOwnButton)
{
    TReactiveText::Show("t/one", "stack", "voice/short", "a", 0);
    TReactiveText::Show("t/two", "stack", "voice/short", "b", 0);
    ASSERT_NE(secondsUntilFinished(0.1), -1.0);
    ASSERT_TRUE(log.contains("TReactiveText: text \"t/one\" ended with its voice", 3));
    EXPECT_TRUE(anyWidget("dialog_close")->isVisible());
    EXPECT_FALSE(anyWidget("dialog_next")->isVisible());
    EXPECT_TRUE(log.contains("TReactiveText: text \"t/two\" shows whole with dialog_close", 3));
    EXPECT_FALSE(log.contains("TReactiveText: text \"t/two\" shows whole with dialog_next"));
}

TEST_F(VoicedReactiveTextTest, ClosingAVoicedTextByClickCutsItsVoiceAndTheNextTextSpeaks)
{
    TReactiveText::Show("t/one", "stack", "voice/long", "a", 0);
    TReactiveText::Show("t/two", "stack", "voice/short", "b", 0);
    for (int i = 0; i < 10; ++i)
        step(0.05);
    ASSERT_TRUE(voicePlays());
    EXPECT_TRUE(click(150, 120));
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"}));
    // Had the long voice played on, the second text would wait for its end.
    EXPECT_TRUE(voicePlays());
    EXPECT_NEAR(secondsUntilFinished(0.05), 2.0, 0.051);
    EXPECT_EQ(reports().back(), "b onDialogFinished []");
}

// A box that comes up while a text speaks stops its voice; the text waits
// under the box, and after it speaks again from the start and stays until
// that voice ends.
TEST_F(VoicedReactiveTextTest, AVoiceStopsUnderABoxAndSpeaksAgainAfterIt)
{
    messageBoxes({{"seal", "button_close_small"}});
    TMessageBoxView::Initialize();
    TReactiveText::Show("t/one", "timed", "voice/long", "a", 0);
    for (int i = 0; i < 20; ++i)
        step(0.05);
    ASSERT_TRUE(voicePlays());
    TMessageBoxView::Show("seal");
    for (int i = 0; i < 200; ++i)
        step(0.05);
    EXPECT_FALSE(voicePlays()) << "the voice went on under the box";
    EXPECT_EQ(finished(), 0) << "the text ended under the box";
    TMessageBoxView::Shutdown();
    peak_ = 0;
    step(0.05);
    EXPECT_TRUE(voicePlays());
    // Its whole 4 s voice, from its start.
    EXPECT_NEAR(secondsUntilFinished(0.05), 4.0, 0.16);
    EXPECT_GT(peak_, 1000) << "the voice was not heard after the box";
}

TEST_F(VoicedReactiveTextTest, WithVoicesOffAVoicedTextIsTimedAndSilent)
{
    readSettingsFile("<game_settings><use_voice value=\"0\"/><current_episode value=\"1\"/></game_settings>");
    TReactiveText::Show("t/one", "timed", "voice/long", "a", 0);
    EXPECT_NEAR(secondsUntilFinished(0.05), 3.0, 0.051);
    EXPECT_EQ(TSoundPlayer::GetVoice(), nullptr);
    // The mixer's dither at the most.
    EXPECT_LT(peak_, 50);
}

TEST_F(VoicedReactiveTextTest, AVoiceThatCannotStartLeavesTheTextItsTwoSeconds)
{
    TReactiveText::Show("t/one", "timed", "voice/missing", "a", 0);
    EXPECT_TRUE(log.contains("TSoundPlayer::PlayVoice() could not start voice \"voice/missing\"", 3));
    EXPECT_NEAR(secondsUntilFinished(0.05), 2.0, 0.051);
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onDialogFinished []"}));
}

}  // namespace
