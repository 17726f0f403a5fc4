/*
 * Drives the game through its real window on a private X screen for tests: reads pictures back,
 * moves and clicks with xdotool, and watches the game's log. Callers run openScreen first, since
 * it sets the display and program folder that playIntoTheHall starts from; that in turn sets the
 * window which the reading and pointer methods need. goDownToTheCellar continues from the hall.
 * Positions are given in the game picture's pixels and mapped to the window at each use.
 */
#include "screen_session.h"

#include <cstdlib>

#include "sample_screens.h"

namespace program_driver {

ScreenSession::ScreenSession(const char* settings) : folder_(settings) {}

void ScreenSession::openScreen(int width, int height)
{
    binaryDir_ = binaryDirWithResources();
    ASSERT_FALSE(binaryDir_.empty());
    screen_ = std::make_unique<VirtualScreen>(width, height);
    ASSERT_NE(screen_->display(), nullptr) << "no Xvfb";
    // The program and xdotool go to this screen.
    const char* display = std::getenv("DISPLAY");
    // Copied into a string before setenv, which may invalidate the pointer from getenv; an unset
    // DISPLAY is kept as empty text.
    savedDisplay_ = display ? display : "";
    setenv("DISPLAY", screen_->name().c_str(), 1);
    display_ = screen_->display();
    // Without a device no sound would load.
    folder_.soundToWaveFile();
}

void ScreenSession::TearDown()
{
    // Without a screen, openScreen never got as far as changing DISPLAY, so it is left alone.
    if (screen_)
        setenv("DISPLAY", savedDisplay_.c_str(), 1);
}

Picture ScreenSession::read() const { return gamePicture(readWindow(display_, window_)); }

Picture ScreenSession::waitFor(const std::function<bool(const Picture&)>& done, int seconds) const
{
    // The wait works on raw window pictures, so each is cut to the game's picture for the test,
    // and the final one again for the caller.
    return gamePicture(
        waitForPicture(display_, window_, [&](const Picture& p) { return done(gamePicture(p)); }, seconds));
}

std::pair<int, int> ScreenSession::onWindow(int x, int y) const
{
    // The size is asked for on every call, so a window that has changed size still maps correctly.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    return windowPixel(gameArea(attributes.width, attributes.height), x, y);
}

bool ScreenSession::pointer(int x, int y, std::vector<std::string> then) const
{
    const std::pair<int, int> at = onWindow(x, y);
    // The position goes in front, so the commands in `then` run with the pointer already there.
    then.insert(then.begin(), {std::to_string(at.first), std::to_string(at.second)});
    return xdotool(window_, then);
}

bool ScreenSession::click(int x, int y) const
{
    const std::pair<int, int> at = onWindow(x, y);
    return clickAt(window_, at.first, at.second);
}

bool ScreenSession::drag(const drag_puzzle_sight::Drag& d) const
{
    // Press, pass the midpoint, release: a drag from (100, 200) to (301, 400) goes by way of (200,
    // 300), as halves round down. The button stays down between the three xdotool calls.
    return pointer(d.fromX, d.fromY, {"sleep", "0.5", "mousedown", "1", "sleep", "0.5"}) &&
           pointer((d.fromX + d.toX) / 2, (d.fromY + d.toY) / 2, {"sleep", "0.3"}) &&
           pointer(d.toX, d.toY, {"sleep", "0.5", "mouseup", "1", "sleep", "0.5"});
}

Hands ScreenSession::hands() const
{
    // Every function here captures this session, so it must outlive the Hands it returns.
    Hands h;
    h.waitFor = [this](const std::function<bool(const Picture&)>& done, int seconds) { return waitFor(done, seconds); };
    h.click = [this](int x, int y) { return click(x, y); };
    h.rest = [this](int x, int y) { return pointer(x, y); };
    h.drag = [this](const drag_puzzle_sight::Drag& d) { return drag(d); };
    h.screenshot = [this] { saveScreenshot(display_, window_); };
    h.logged = [this](const std::string& text) { return log_.holds(text); };
    h.pressUntilTaken = [this](const std::function<bool()>& press, const std::string& taken) {
        return program_driver::pressUntilTaken(log_, press, taken);
    };
    return h;
}

void ScreenSession::expectLogged(const std::string& text, int seconds)
{
    EXPECT_TRUE(log_.waitFor(text, seconds)) << "no \"" << text << "\"; the log ends:\n" << log_.tail();
}

// A failed ASSERT leaves only this method, so a caller must check for fatal failure before going
// on.
void ScreenSession::playIntoTheHall(const std::string& name)
{
    ASSERT_TRUE(run_.start(binaryDir_ + "/bin/Gloamwick", folder_, {withoutLeakCheck()}));
    window_ = waitForWindow(display_, run_);
    ASSERT_NE(window_, 0u) << "no window titled \"Gloamwick   \"";
    // The first start's dialog over the menu asks for a name; Enter makes
    // the profile.
    const auto oak = [](const Picture& p) { return countMatching(p, 0, 0, 1024, 768, dialogOak); };
    // The count is repeated on the returned picture, so a wait that ran out fails here.
    ASSERT_GT(oak(waitFor([&](const Picture& p) { return oak(p) > 20000; }, 180)), 20000) << "no create dialog";
    ASSERT_TRUE(pointer(10, 10, {"type", "--delay", "700", name}));
    // Enter once the name shows in the box (three letters ink some 150 of
    // its pixels).
    const auto typed = [](const Picture& p) { return countMatching(p, 362, 338, 300, 36, darkInk); };
    EXPECT_GT(typed(waitFor([&](const Picture& p) { return typed(p) > 150; }, 20)), 150) << "no typed name in the dialog";
    ASSERT_TRUE(pointer(10, 10, {"keydown", "Return", "sleep", "0.5", "keyup", "Return"}));
    const auto menu = [&](const Picture& p) {
        // Both conditions are needed: the dialog lies over the menu, so sky alone could show while
        // the oak is still up.
        return oak(p) < 2000 && countMatching(p, 0, 0, 1024, 120, menuSky) > 20000;
    };
    ASSERT_TRUE(menu(waitFor(menu, 180))) << "no menu after the name";
    ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(860, 214); }, kPlayTaken))
        << "play did not take a click; the log ends:\n" << log_.tail();
    // Escape is sent only after the intro has logged its entry, so that the key meets the intro
    // and not the loading before it.
    ASSERT_TRUE(log_.waitFor("episode1_intro onEnter", 180)) << log_.tail();
    ASSERT_TRUE(pointer(980, 60, {"key", "Escape"}));
    ASSERT_TRUE(log_.waitFor("episode1_intro onFinish", 60)) << log_.tail();
    // The box holds the pointer until it is answered.
    ASSERT_GT(countTestBoxCard(waitFor([](const Picture& p) { return countTestBoxCard(p) > 500; }, 60)), 500)
        << "no test box in the hall";
    ASSERT_TRUE(pressUntilTaken(log_, [&] { return click(kTestBoxCloseX, kTestBoxCloseY) && pointer(980, 60); },
                                boxButtonTaken("button_close_small")))
        << "the test box's Close did not take a click; the log ends:\n" << log_.tail();
    ASSERT_LT(countTestBoxCard(waitFor([](const Picture& p) { return countTestBoxCard(p) <= 100; }, 30)), 100)
        << "the test box did not close";
}

void ScreenSession::goDownToTheCellar()
{
    const Picture hall = waitFor([](const Picture& p) { return brassPixels(p) > 300; });
    const std::pair<int, int> key = keyPoint(hall);
    // A negative x from keyPoint means no key was found.
    ASSERT_GE(key.first, 0) << "no key on the grass";
    ASSERT_TRUE(click(key.first, key.second));
    ASSERT_TRUE(pointer(980, 60));
    expectLogged("CallLuaEventOnLMouseUp(key, ", 20);
    // Moves the log's mark past what is already written, so an earlier "checkpoint end save"
    // cannot satisfy the wait after the door click.
    log_.markEnd();
    ASSERT_TRUE(click(80, 560));
    ASSERT_TRUE(pointer(980, 60));
    expectLogged("checkpoint end save");
    ASSERT_GT(barrelPixels(waitFor([](const Picture& p) { return barrelPixels(p) > 2000; })), 2000)
        << "the door did not lead to the cellar";
}

}  // namespace program_driver
