#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/win32/win32.h"

namespace {

std::vector<MSG> g_received;

LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    g_received.push_back(m);
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

class PlatformWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        WNDCLASSW wc{};
        wc.lpfnWndProc = recordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"TEST_CLASS";
        RegisterClassW(&wc);
    }

    void SetUp() override
    {
        hwnd_ = CreateWindowExW(0, L"TEST_CLASS", L"Test window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                100, 200, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(hwnd_, nullptr);
        pump();
        g_received.clear();
    }
    void TearDown() override
    {
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }

    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    Uint32 windowId() const { return SDL_GetWindowID(platformSdlWindow(hwnd_)); }

    void pushKey(Uint32 type, SDL_Scancode sc, SDL_Keycode sym, Uint16 mod = 0)
    {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = windowId();
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = sc;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    HWND hwnd_ = nullptr;
};

TEST_F(PlatformWindowTest, CreatesAtPositionWithClientSizeAndTitle)
{
    SDL_Window* w = platformSdlWindow(hwnd_);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_OPENGL);
    RECT r;
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(platformWindowText(hwnd_), L"Test window");
}

}  // namespace
