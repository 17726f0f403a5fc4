/*
 * Checks a Win32-style window layer built on SDL from both sides. Input tests push SDL events
 * addressed to the window, pump the queue, and compare the messages that reached the recording
 * window procedure; other tests call the Win32 functions and read the result back through them or
 * from SDL. The recorded messages are one list shared by the whole process, so it is cleared
 * before a step whose messages are counted. Nothing pushed or posted is recorded until the pump
 * dispatches it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/win32/win32.h"
#include "recording_window.h"

namespace {

// Gives each test its own visible window at 100,200 with a size of 640 by 480, numbers the tests
// below rely on, and an empty message record.
class PlatformWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, since the class must be registered before any
    // window of it can be created.
    static void SetUpTestSuite() { recording_window::registerClass(L"TEST_CLASS"); }

    void SetUp() override
    {
        hwnd_ = CreateWindowExW(0, L"TEST_CLASS", L"Test window", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                                100, 200, 640, 480, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // handle without checking it.
        ASSERT_NE(hwnd_, nullptr);
        settle();
    }
    void TearDown() override
    {
        // Some tests destroy the window themselves, so it may be gone by now.
        if (IsWindow(hwnd_))
            DestroyWindow(hwnd_);
    }

    // Dispatches whatever is queued for any window and returns as soon as the queue is empty, as
    // PeekMessageW does not wait.
    static void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    // Lets the window system's own events of a new window (mapping, focus)
    // arrive before a test starts.
    static void settle()
    {
        const Uint32 start = SDL_GetTicks();
        Uint32 quietSince = start;
        // Stops after 100 ms without a message, or after 500 ms in any case. A message seen at 40
        // ms, for instance, moves the earliest end to about 140 ms.
        while (SDL_GetTicks() - start < 500 && SDL_GetTicks() - quietSince < 100) {
            // Emptied on each round, so that a record with something in it means messages from
            // this round and not an earlier one.
            recording_window::received().clear();
            pump();
            if (!recording_window::received().empty())
                quietSince = SDL_GetTicks();
            SDL_Delay(5);
        }
        // Messages from the last round are dropped too, in case the time limit ended the loop
        // while they were still coming.
        recording_window::received().clear();
    }

    // The received messages whose numbers lie in [lo, hi].
    static std::vector<MSG> received(UINT lo, UINT hi)
    {
        std::vector<MSG> out;
        for (const MSG& m : recording_window::received())
            if (m.message >= lo && m.message <= hi)
                out.push_back(m);
        return out;
    }

    // SDL events name their window by this number, so every event pushed by hand needs it to find
    // its way to the handle.
    Uint32 windowId() const { return SDL_GetWindowID(platformSdlWindow(hwnd_)); }

    // Only queues the event; the caller has to pump before looking for messages. The repeat count
    // stays zero, so each key-down counts as a first press.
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
    // The window has a caption, yet its outer rectangle measures exactly the size passed at
    // creation: in this layer the size is that of the client area and the frame is not added.
    EXPECT_EQ(r.right - r.left, 640);
    EXPECT_EQ(r.bottom - r.top, 480);
    EXPECT_EQ(platformWindowText(hwnd_), L"Test window");
}

TEST_F(PlatformWindowTest, KeysBecomeVirtualKeyMessagesAndControlKeysTypeCharacters)
{
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a);
    pushKey(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_TAB, SDLK_TAB);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LEFT, SDLK_LEFT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F5, SDLK_F5);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_7, SDLK_7);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    pump();
    // Return, backspace, tab and escape each bring a character after their key-down. The letter
    // and the digit bring none, because printable text comes from SDL's separate text events and
    // would otherwise be typed twice. The left shift key is reported as plain VK_SHIFT.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, 'A'},       {WM_KEYUP, 'A'},       {WM_KEYDOWN, VK_RETURN}, {WM_CHAR, L'\r'},
        {WM_KEYDOWN, VK_BACK},   {WM_CHAR, 8},          {WM_KEYDOWN, VK_TAB},    {WM_CHAR, L'\t'},
        {WM_KEYDOWN, VK_ESCAPE}, {WM_CHAR, 27},         {WM_KEYDOWN, VK_LEFT},   {WM_KEYDOWN, VK_F5},
        {WM_KEYDOWN, '7'},       {WM_KEYDOWN, VK_SHIFT}};
    // The range also takes in the character and system key messages, so an unexpected one changes
    // the count instead of going unseen.
    const auto got = received(WM_KEYDOWN, WM_SYSCHAR);
    // Has to stop the test on a mismatch, as the loop indexes both lists by the same number.
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        EXPECT_EQ(got[i].wParam, expected[i].second) << i;
        EXPECT_EQ(got[i].hwnd, hwnd_);
    }
    // Key-up messages carry the transition and previous-state bits.
    EXPECT_EQ(static_cast<uint32_t>(got[1].lParam) >> 30, 3u);
    // The first key-down has both bits clear: the key was up before and is being pressed. The cast
    // to 32 unsigned bits keeps a set top bit from being extended by the shift.
    EXPECT_EQ(static_cast<uint32_t>(got[0].lParam) >> 30, 0u);

    // Auto-repeat arrives as further key-downs marked as already down.
    recording_window::received().clear();
    // Filled in by hand because pushKey has no way to mark a repeat.
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.windowID = windowId();
    e.key.repeat = 1;
    e.key.keysym.scancode = SDL_SCANCODE_B;
    e.key.keysym.sym = SDLK_b;
    SDL_PushEvent(&e);
    SDL_PushEvent(&e);
    pump();
    const auto repeats = received(WM_KEYDOWN, WM_KEYUP);
    ASSERT_EQ(repeats.size(), 2u);
    for (const MSG& m : repeats) {
        EXPECT_EQ(m.wParam, WPARAM('B'));
        // Bit 30 says the key was already down. The mask leaves out bit 31, which marks a release.
        EXPECT_EQ((static_cast<uint32_t>(m.lParam) >> 30) & 1u, 1u);
    }
}

TEST_F(PlatformWindowTest, SystemKeysAreAltCombinationsAndF10)
{
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT);
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
    pushKey(SDL_KEYUP, SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT);
    // The release of Alt no longer carries the modifier, and still has to arrive as a system
    // key-up.
    pushKey(SDL_KEYUP, SDL_SCANCODE_LALT, SDLK_LALT);
    // F10 is a system key on its own, with no modifier set.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_F10, SDLK_F10);
    pushKey(SDL_KEYUP, SDL_SCANCODE_F10, SDLK_F10);
    pump();
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, VK_F4}, {WM_SYSKEYUP, VK_F4},
        {WM_SYSKEYUP, VK_MENU},   {WM_SYSKEYDOWN, VK_F10}, {WM_SYSKEYUP, VK_F10}};
    const auto got = received(WM_KEYDOWN, WM_SYSCHAR);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].first) << i;
        EXPECT_EQ(got[i].wParam, expected[i].second) << i;
    }
    // The Alt+F4 pair is only reported as keys here and does not close the window.
    EXPECT_TRUE(IsWindow(hwnd_));
}

TEST_F(PlatformWindowTest, TextInputBecomesUtf16Characters)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId();
    // "a", e-acute, the euro sign and a character outside the basic plane.
    SDL_strlcpy(e.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", sizeof e.text.text);
    SDL_PushEvent(&e);
    pump();
    std::vector<WPARAM> chars;
    for (const MSG& m : received(WM_CHAR, WM_CHAR))
        chars.push_back(m.wParam);
    // Ten bytes of UTF-8 become five messages. The last character, U+1F600, does not fit in 16
    // bits: less 0x10000 it is 0xF600, whose upper ten bits give 0xD83D and lower ten 0xDE00, sent
    // as two messages in that order.
    EXPECT_EQ(chars, (std::vector<WPARAM>{0x61, 0xE9, 0x20AC, 0xD83D, 0xDE00}));
}

TEST_F(PlatformWindowTest, MouseMessagesInsideTheClientAreaWithKeyState)
{
    // Coordinates are relative to the client area, so they can be negative or beyond its size, as
    // a captured mouse would report.
    auto pushButton = [&](Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = windowId();
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto pushMove = [&](int x, int y, Uint32 state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId();
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = state;
        SDL_PushEvent(&e);
    };
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
    pushMove(11, 21, SDL_BUTTON_LMASK);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 700, 20);  // outside: dropped
    pushMove(-5, 30, 0);                                       // outside: dropped
    // The last pixel inside a client area of 640 by 480, and so still delivered.
    pushMove(639, 479, 0);
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 2);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 3, 4);
    pump();
    struct Expect {
        UINT message;
        WPARAM keys;
        int x;
        int y;
    };
    // The key state tells which buttons are down after the event, so a release does not list its
    // own button. Though the left button's release was dropped at x 700, MK_LBUTTON is absent from
    // the later rows: the state does not stick because a message was withheld.
    const std::vector<Expect> expected = {{WM_LBUTTONDOWN, MK_LBUTTON, 10, 20},
                                          {WM_MOUSEMOVE, MK_LBUTTON, 11, 21},
                                          {WM_MOUSEMOVE, 0, 639, 479},
                                          {WM_RBUTTONDOWN, MK_RBUTTON, 1, 2},
                                          {WM_MBUTTONUP, 0, 3, 4}};
    const auto got = received(WM_MOUSEMOVE, WM_MBUTTONUP);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << i;
        // Only the mouse buttons are compared; the word can also carry Shift and Control.
        EXPECT_EQ(got[i].wParam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON), expected[i].keys) << i;
        // The position is packed with x in the low and y in the high 16 bits.
        EXPECT_EQ(LOWORD(static_cast<uintptr_t>(got[i].lParam)), expected[i].x) << i;
        EXPECT_EQ(HIWORD(static_cast<uintptr_t>(got[i].lParam)), expected[i].y) << i;
    }
}

TEST_F(PlatformWindowTest, CloseFocusAndSizeBecomeWindowMessages)
{
    auto pushWindowEvent = [&](Uint8 event, int d1 = 0, int d2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId();
        e.window.event = event;
        e.window.data1 = d1;
        e.window.data2 = d2;
        SDL_PushEvent(&e);
    };
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 300, 200);
    pushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    pump();
    std::vector<UINT> messages;
    for (const MSG& m : recording_window::received())
        messages.push_back(m.message);
    // The whole record is compared, without a range, so any extra message fails the test. Gaining
    // and losing the focus each bring an activation message first and the focus message second.
    EXPECT_EQ(messages, (std::vector<UINT>{WM_ACTIVATE, WM_SETFOCUS, WM_ACTIVATE, WM_KILLFOCUS,
                                           WM_SIZE, WM_CLOSE}));
    // Entry 4 is WM_SIZE, which packs the new width 300 low and the height 200 high.
    EXPECT_EQ(recording_window::received()[4].lParam, MAKELPARAM(300, 200));
    // The recording procedure keeps the window on WM_CLOSE.
    EXPECT_TRUE(IsWindow(hwnd_));
    // The default handling of WM_CLOSE destroys it.
    recording_window::received().clear();
    // Called directly, not through the queue, so the window is gone when it returns.
    DefWindowProcW(hwnd_, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd_));
    ASSERT_GE(recording_window::received().size(), 1u);
    EXPECT_EQ(recording_window::received()[0].message, WM_DESTROY);
    // A destroyed handle no longer leads to an SDL window, so code holding one gets null rather
    // than a dangling pointer.
    EXPECT_EQ(platformSdlWindow(hwnd_), nullptr);
}

TEST_F(PlatformWindowTest, PostedMessagesArriveInOrderAndDestroyDiscardsThem)
{
    PostMessageW(hwnd_, WM_USER + 1, 1, 0);
    PostMessageW(hwnd_, WM_USER + 2, 2, 0);
    MSG msg;
    // The filter looks past the first message to the second, and PM_NOREMOVE leaves it queued. The
    // pump must therefore still deliver both, in the order they were posted.
    ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    pump();
    const auto got = received(WM_USER, WM_USER + 2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].message, WM_USER + 1u);
    EXPECT_EQ(got[1].message, WM_USER + 2u);
    PostMessageW(hwnd_, WM_USER, 0, 0);
    DestroyWindow(hwnd_);
    // The peek accepts messages for any window, so finding nothing means that destroying the
    // window emptied its share of the queue.
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(PlatformWindowTest, StylesPositionsAndPropertiesAroundFullScreen)
{
    EXPECT_EQ(SetPropW(hwnd_, L"WNDPTR", this), TRUE);
    EXPECT_EQ(GetPropW(hwnd_, L"WNDPTR"), this);
    EXPECT_EQ(GetPropW(hwnd_, L"OTHER"), nullptr);
    RECT r{0, 0, 640, 480};
    AdjustWindowRect(&r, WS_CAPTION, FALSE);
    // Adding a caption leaves the width at 640, in keeping with windows that have no side borders.
    EXPECT_EQ(r.right - r.left, 640);

    SDL_Window* w = platformSdlWindow(hwnd_);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
    // Going full screen takes two steps: the style without a caption makes the SDL window
    // borderless, then SetWindowPos stretches it over the display.
    SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_SYSMENU));
    // The style reads back bit for bit, so a caller can save it and restore it later.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), WS_POPUP | WS_VISIBLE | WS_SYSMENU);
    EXPECT_TRUE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 1920, 1080, SWP_FRAMECHANGED);
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.right, 1920);
    EXPECT_EQ(r.bottom, 1080);

    SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE));
    // SWP_NOZORDER makes the null window to insert after meaningless, so only position and size
    // change.
    SetWindowPos(hwnd_, nullptr, 100, 200, 1024, 768, SWP_NOZORDER);
    EXPECT_FALSE(SDL_GetWindowFlags(w) & SDL_WINDOW_BORDERLESS);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height.
    ASSERT_TRUE(GetClientRect(hwnd_, &r));
    EXPECT_EQ(r.right, 1024);
    EXPECT_EQ(r.bottom, 768);
    ASSERT_TRUE(GetWindowRect(hwnd_, &r));
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 200);
    EXPECT_FALSE(IsIconic(hwnd_));
}

TEST_F(PlatformWindowTest, CursorCountClipAndBlankCursor)
{
    // ShowCursor returns a counter that starts at 0, and the cursor shows while it is not
    // negative. Two hides therefore need two shows: at -1 SDL still hides it, at 0 it is back. The
    // calls balance, leaving the counter as it was found.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    RECT clip{110, 210, 300, 400};
    ClipCursor(&clip);
    RECT got;
    ASSERT_TRUE(GetClipCursor(&got));
    EXPECT_EQ(got.left, 110);
    EXPECT_EQ(got.bottom, 400);
    // The clip is given in screen coordinates but SDL takes it relative to the window at 100,200.
    // So 110 and 210 become 10 and 10, and the size is 300 - 110 = 190 by 400 - 210 = 190.
    const SDL_Rect* area = SDL_GetWindowMouseRect(platformSdlWindow(hwnd_));
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->x, 10);
    EXPECT_EQ(area->y, 10);
    EXPECT_EQ(area->w, 190);
    EXPECT_EQ(area->h, 190);
    // A null rectangle lifts the clip, which must also clear the area set in SDL.
    ClipCursor(nullptr);
    EXPECT_EQ(SDL_GetWindowMouseRect(platformSdlWindow(hwnd_)), nullptr);

    // One bit per pixel makes 4 bytes for a row of 32, times 32 rows. Ones in the AND mask with
    // zeros in the XOR mask leave the screen unchanged under each pixel, which makes the cursor
    // blank.
    unsigned char andMask[32 * 4];
    unsigned char xorMask[32 * 4] = {};
    for (auto& b : andMask)
        b = 0xFF;
    HCURSOR blank = CreateCursor(GetModuleHandleW(nullptr), 0, 0, 32, 32, andMask, xorMask);
    ASSERT_NE(blank, nullptr);
    SetCursor(blank);
    // Destroying the cursor has to succeed even while it is the current one.
    EXPECT_TRUE(DestroyCursor(blank));
}

TEST_F(PlatformWindowTest, TextConversionRoundTrips)
{
    const std::wstring text = L"Gloamwick \u00e9\u20ac\U0001F600";
    EXPECT_EQ(platformFromUtf8(platformToUtf8(text)), text);
    // The byte 0xFF cannot occur in UTF-8; it turns into one replacement character instead of
    // being dropped or ending the text.
    EXPECT_EQ(platformFromUtf8("\xFF"), std::wstring(1, wchar_t(0xFFFD)));
    SetWindowTextW(hwnd_, text.c_str());
    EXPECT_EQ(platformWindowText(hwnd_), text);
}

// The layout belongs to the process and not to a window, so no fixture is needed. The test expects
// 00000409 at its start and leaves 00000419 active.
TEST(PlatformSystemTest, KeyboardLayoutIdentifiers)
{
    char name[KL_NAMELENGTH];
    ASSERT_TRUE(GetKeyboardLayoutNameA(name));
    EXPECT_STREQ(name, "00000409");
    EXPECT_NE(LoadKeyboardLayoutA("00000407", 0), nullptr);
    ASSERT_TRUE(GetKeyboardLayoutNameA(name));
    EXPECT_STREQ(name, "00000409");  // loaded, not activated
    // A name must be eight hexadecimal digits: this one has seven, and the next ends in a G. Both
    // are refused with null.
    EXPECT_EQ(LoadKeyboardLayoutA("0000040", KLF_ACTIVATE), nullptr);
    EXPECT_EQ(LoadKeyboardLayoutA("0000040G", KLF_ACTIVATE), nullptr);
    // Loading the same layout again returns the same handle, with or without activating it, so the
    // order in which the two calls run does not matter.
    EXPECT_EQ(LoadKeyboardLayoutA("00000419", KLF_ACTIVATE), LoadKeyboardLayoutA("00000419", 0));
    ASSERT_TRUE(GetKeyboardLayoutNameA(name));
    EXPECT_STREQ(name, "00000419");
}

TEST_F(PlatformWindowTest, ProgramIconsWorkAreaAndIconMessage)
{
    EXPECT_NE(LoadIconW(nullptr, IDI_APPLICATION), nullptr);
    // The program's own icons are unknown until registered, so this lookup must come before the
    // registration below.
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), nullptr);
    std::vector<uint8_t> pixels(16 * 16 * 4, 0x80);
    HICON icon = platformCreateIconRGBA(16, 16, pixels.data());
    ASSERT_NE(icon, nullptr);
    platformRegisterIcon(101, icon);
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101)), icon);
    // Restoring the icons sends the big, then the small icon to the window.
    recording_window::received().clear();
    EXPECT_TRUE(platformSetWindowIcons(hwnd_, 101));
    ASSERT_EQ(recording_window::received().size(), 2u);
    EXPECT_EQ(recording_window::received()[0].message, WM_SETICON);
    EXPECT_EQ(recording_window::received()[0].wParam, ICON_BIG);
    EXPECT_EQ(recording_window::received()[1].wParam, ICON_SMALL);
    // The one registered icon serves for the small size as well as the big.
    EXPECT_EQ(recording_window::received()[1].lParam, reinterpret_cast<LPARAM>(icon));
    recording_window::received().clear();
    // For a number with no icon the call fails and sends nothing, leaving the window's present
    // icons alone.
    EXPECT_FALSE(platformSetWindowIcons(hwnd_, 102));
    EXPECT_TRUE(recording_window::received().empty());

    RECT area{};
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right - area.left, 1920);
    // Only the width is fixed; the height need only be positive, as it may be less than that of
    // the display.
    EXPECT_GT(area.bottom - area.top, 0);
    // A smaller desktop set by a test, then the display's again.
    const RECT small{0, 0, 1024, 600};
    platformSetWorkAreaForTest(&small);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.bottom, 600);
    // Null ends the override, which would otherwise stay in force for later tests.
    platformSetWorkAreaForTest(nullptr);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_EQ(area.right - area.left, 1920);
}

}  // namespace
