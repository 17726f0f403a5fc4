// The window on a real display: injected window-system events travel through
// the message pump of the frame to the input handlers.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core.h"
#include "engine_win32/test_window.h"
#include "test_support/input_recorder.h"
#include "test_support/test_render_system.h"

namespace {

using Log = std::vector<std::string>;

class Win32WindowTest : public ::testing::Test {
protected:
    Win32WindowTest()
    {
        RenderSystem::setInstance(&system_);
        system_.factory = [](const std::wstring& title, int32_t x, int32_t y, int32_t w, int32_t h) {
            return new TestWin32Wnd(title, x, y, w, h);
        };
        wnd_ = static_cast<TestWin32Wnd*>(system_.createWindow(L"Gloamwick test", 100, 200, 1024, 768));
        id_ = SDL_GetWindowID(platformSdlWindow(wnd_->getHwnd()));
        // Let the window system's own events of the new window pass.
        for (int i = 0; i < 20; ++i) {
            system_.update(0.0);
            SDL_Delay(10);
        }
        wnd_->attachInputHandler(new InputRecorder(&log_), true);
    }
    // Closing the last window asks the whole process to quit.
    ~Win32WindowTest() override { Core::instance().restart(); }

    void key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = id_;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        SDL_PushEvent(&e);
    }
    void text(const char* utf8)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = id_;
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }
    void button(Uint32 type, Uint8 which, int x, int y)
    {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = id_;
        e.button.button = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    void move(int x, int y, Uint32 state)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = id_;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    }
    // The handler events, without focus changes the window system may add.
    Log input() const
    {
        Log out;
        for (const auto& line : log_)
            if (line.rfind("activate", 0) != 0 && line.rfind("resize", 0) != 0)
                out.push_back(line);
        return out;
    }

    Log log_;
    TestRenderSystem system_;
    TestWin32Wnd* wnd_ = nullptr;
    Uint32 id_ = 0;
};

TEST_F(Win32WindowTest, OpensAtItsPositionWithItsSizeAndTitle)
{
    SDL_Window* w = platformSdlWindow(wnd_->getHwnd());
    ASSERT_NE(w, nullptr);
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(w, &x, &y);
    SDL_GetWindowSize(w, &width, &height);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 200);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_STREQ(SDL_GetWindowTitle(w), "Gloamwick test");
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(wnd_->isMinimized());
}

// A frame takes one character and one change of each key and button, and no
// move after a button's change: the rest follows in the next frames, in
// order, so nothing typed or clicked within one frame is lost, and a button
// changes where the frame leaves the pointer.
TEST_F(Win32WindowTest, InjectedEventsReachTheHandlersInOrderOneChangeOfEachKeyAFrame)
{
    key(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    text("a");
    key(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    move(30, 40, SDL_BUTTON_LMASK);
    move(50, 60, SDL_BUTTON_LMASK);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1500, 60);  // released outside
    move(1500, 60, 0);
    move(70, 80, 0);  // back over the window: the release is reported here
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1100, 10);  // outside: dropped
    move(90, 100, 0);
    const std::vector<Log> frames = {{"keydown 65", "char 97"},
                                     {"keyup 65", "keydown 13", "char 13", "ldown 10,20", "move 10,20"},
                                     {"lup 70,80", "move 70,80"},
                                     {"move 90,100"},
                                     {}};
    for (size_t i = 0; i < frames.size(); ++i) {
        log_.clear();
        system_.update(0.0);
        EXPECT_EQ(input(), frames[i]) << "frame " << i;
    }

    // A click made and the pointer taken away within one slow frame: the
    // press and the release each come where they happened, the move after.
    move(200, 300, 0);
    button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 300);
    button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 300);
    move(900, 50, 0);
    const std::vector<Log> click = {
        {"ldown 200,300", "move 200,300"}, {"lup 200,300", "move 200,300"}, {"move 900,50"}, {}};
    for (size_t i = 0; i < click.size(); ++i) {
        log_.clear();
        system_.update(0.0);
        EXPECT_EQ(input(), click[i]) << "click frame " << i;
    }

    // One key typed three times faster than the frames: each press and each
    // release gets its frame.
    for (const char* letter : {"T", "e", "s"}) {
        key(SDL_KEYDOWN, SDL_SCANCODE_T, SDLK_t);
        text(letter);
        key(SDL_KEYUP, SDL_SCANCODE_T, SDLK_t);
    }
    Log typed;
    for (int i = 0; i < 8; ++i) {
        log_.clear();
        system_.update(0.0);
        for (const auto& line : input())
            if (line.rfind("char", 0) == 0)
                typed.push_back(line);
    }
    EXPECT_EQ(typed, (Log{"char 84", "char 101", "char 115"}));
}

TEST_F(Win32WindowTest, CursorPositionIsInClientPixelsAndVisibilityCounts)
{
    wnd_->setCursorPosition(50, 60);
    SDL_PumpEvents();
    POINT p{};
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 150);
    EXPECT_EQ(p.y, 260);
    wnd_->showCursor(false);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    wnd_->showCursor(true);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(Win32WindowTest, TheCloseButtonEndsTheGameAtTheEndOfTheFrame)
{
    HWND hwnd = wnd_->getHwnd();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = id_;
    e.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_PushEvent(&e);
    system_.update(0.0);
    EXPECT_EQ(system_.getNumWindows(), 0u);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

}  // namespace
