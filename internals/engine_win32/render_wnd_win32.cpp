/*
 * Runs a Win32 window and turns its messages into the game's input notifications. Once per frame
 * afterRenderStages drains the queue through takeInput, which decides what this frame may have;
 * dispatched messages reach windowProc, which finds the object through a window property and calls
 * handleMessage. Mouse moves are only stored there and reported once, after the draining.
 * savedState_ and inSizeMove_ hold back the reaction to WM_SIZE during full screen and dragging,
 * so the order in which they are set and cleared around SetWindowPos matters. A cursor clip is
 * kept as a rectangle and applied again each frame unless focus is lost.
 */
#include "engine_win32/render_wnd_win32.h"

#include <stdexcept>

#include "engine/render_system.h"
#include "engine/timer.h"
#include "logger/logger.h"

namespace {

const wchar_t* const kClassName = L"DX_WINDOW_CLASS";
const wchar_t* const kWindowProperty = L"WNDPTR";

// Registers the window class once per process.  Over the window the system
// cursor is invisible: the game draws its own.
class WindowClassRegistrant {
public:
    WindowClassRegistrant()
    {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        unsigned char andMask[32 * 32 / 8];
        unsigned char xorMask[32 * 32 / 8];
        // An AND mask of ones with an XOR mask of zeros leaves every screen pixel as it is, which
        // makes the cursor transparent.
        for (auto& b : andMask)
            b = 0xFF;
        for (auto& b : xorMask)
            b = 0x00;
        cursor_ = CreateCursor(instance, 0, 0, 32, 32, andMask, xorMask);

        WNDCLASSW wc{};
        wc.style = 0;
        wc.lpfnWndProc = &RenderWndWin32::windowProc;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 0;
        wc.hInstance = instance;
        wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
        wc.hCursor = cursor_;
        // Without a background brush the system does not paint over the client area between
        // frames.
        wc.hbrBackground = nullptr;
        wc.lpszMenuName = nullptr;
        wc.lpszClassName = kClassName;
        if (!RegisterClassW(&wc))
            DEBUG_NOENTRY;
    }

    ~WindowClassRegistrant()
    {
        if (cursor_)
            DestroyCursor(cursor_);
    }

    WindowClassRegistrant(const WindowClassRegistrant&) = delete;
    WindowClassRegistrant& operator=(const WindowClassRegistrant&) = delete;

private:
    HCURSOR cursor_ = nullptr;
};

// The function-local static registers the class at the first window and skips it for later ones;
// its cursor lives until the process ends.
void ensureWindowClass() { static WindowClassRegistrant registrant; }

// Gives the outer rectangle relative to the client area's origin, so left and top are zero or
// negative: a border of 8 gives a left of -8.
RECT adjustedRect(int32_t width, int32_t height, DWORD style)
{
    RECT rect{0, 0, width, height};
    AdjustWindowRect(&rect, style, FALSE);
    return rect;
}

// Moves a window's client position so that its outer rectangle lies in the
// desktop's work area, where that area can hold it whole: a position given
// for a larger desktop must not put the window partly off the screen.
void keepOnDesktop(int32_t& x, int32_t& y, const RECT& outer)
{
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        return;
    // Shifts one axis by the smallest amount that brings the outer edges inside. With before = -8,
    // low = 0 and at = 2, the edge would lie at -6, so at becomes 8. An extent larger than the
    // area is left where it was.
    const auto fit = [](int32_t& at, LONG before, LONG after, LONG low, LONG high) {
        if (after - before > high - low)
            return;
        if (at + before < low)
            at = low - before;
        else if (at + after > high)
            at = high - after;
    };
    fit(x, outer.left, outer.right, area.left, area.right);
    fit(y, outer.top, outer.bottom, area.top, area.bottom);
}

void pauseTimer(bool paused)
{
    if (Timer* timer = Timer::instance())
        timer->setPaused(paused);
}

}  // namespace

RenderWndWin32::RenderWndWin32(const std::wstring& title, int32_t x, int32_t y, int32_t width,
                               int32_t height)
    : clientWidth_(width), clientHeight_(height)
{
    ensureWindowClass();
    const RECT outer = adjustedRect(width, height, kWindowedStyle);
    keepOnDesktop(x, y, outer);
    hwnd_ = CreateWindowExW(0, kClassName, title.c_str(), kWindowedStyle | WS_VISIBLE, x, y,
                            outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) {
        LOG_MESSAGE(1, "Could not create window \"%ls\"", title.c_str());
        throw std::runtime_error("window creation failed");
    }
    // Until this is set, windowProc hands messages to the default procedure; those sent during
    // CreateWindowExW therefore never reach the object while it is being built.
    SetPropW(hwnd_, kWindowProperty, this);
    LOG_MESSAGE(6, "Created window \"%ls\" at (%d;%d) with size (%d;%d)", title.c_str(), x, y,
                width, height);
}

RenderWndWin32::~RenderWndWin32()
{
    // The clip belongs to the whole desktop and would outlast the window.
    if (clipRect_)
        ClipCursor(nullptr);
    // Detached before DestroyWindow, so that the messages it sends do not call into an object that
    // is being destroyed.
    SetPropW(hwnd_, kWindowProperty, nullptr);
    DestroyWindow(hwnd_);
    pendingMouseMove_.reset();
    savedState_.reset();
    clipRect_.reset();
}

bool RenderWndWin32::isMinimized() { return IsIconic(hwnd_) == 1; }

bool RenderWndWin32::beforeRenderStages()
{
    // The cursor is shared with the rest of the system, which can drop the clip at any time; hence
    // it is set anew each frame.
    if (clipRect_ && !clipSuspended_)
        ClipCursor(&*clipRect_);
    return true;
}

void RenderWndWin32::afterRenderStages()
{
    // The game reads one frame's input as flags and the last character, and
    // a button's change where the pointer is at the end of the frame, so a
    // frame takes at most one typed character and one change of each key and
    // each button, and no move after a button's change (a release followed
    // by the pointer's move away in one slow frame would otherwise be read
    // where the pointer went, and miss what was clicked); the rest stays
    // queued, in order, for the next frames.
    FrameInput taken;
    MSG msg;
    // Looking without removing leaves a refused message at the head of the queue. For a queue of
    // press, release, move, the first frame takes the press, the second the release and the third
    // the move.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
        if (msg.hwnd == hwnd_ && !takeInput(msg, taken))
            break;
        PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE);
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (pendingMouseMove_) {
        // Copied and cleared before the call, so a move stored while listeners run is kept for the
        // next frame.
        const MousePosition position = *pendingMouseMove_;
        pendingMouseMove_.reset();
        notifyMouseMove(position.x, position.y);
    }
}

// Decides whether the message fits into this frame and marks what it uses up; false ends the
// frame's draining. It runs before the message is dispatched and leaves the window's own state
// alone.
bool RenderWndWin32::takeInput(const MSG& msg, FrameInput& taken) const
{
    const auto once = [](bool& flag) {
        if (flag)
            return false;
        flag = true;
        return true;
    };
    switch (msg.message) {
    case WM_CHAR:
        return once(taken.character);
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        // The set is keyed by the virtual key, so a press of one key and a press of another share
        // a frame, while a press and release of the same key take two.
        return taken.keys.insert(msg.wParam).second;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return once(taken.left);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        return once(taken.right);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return once(taken.middle);
    case WM_MOUSEMOVE: {
        if (taken.left || taken.middle || taken.right)
            return false;
        // A move over the window reports the releases made outside it.
        const uint32_t x = LOWORD(static_cast<uintptr_t>(msg.lParam));
        const uint32_t y = HIWORD(static_cast<uintptr_t>(msg.lParam));
        if (!isInside(x, y))
            return true;
        // The same tests as in releaseButtons, which will report these releases when the move is
        // dispatched. They count as button changes: if the left button was let go outside, the
        // returning move uses up the left change, and a new press waits for the next frame.
        const bool left = leftButtonDown_ && !(msg.wParam & MK_LBUTTON);
        const bool middle = middleButtonDown_ && !(msg.wParam & MK_MBUTTON);
        const bool right = rightButtonDown_ && !(msg.wParam & MK_RBUTTON);
        taken.left = taken.left || left;
        taken.middle = taken.middle || middle;
        taken.right = taken.right || right;
        return true;
    }
    default:
        return true;
    }
}

void RenderWndWin32::setCursorPosition(int32_t x, int32_t y)
{
    RECT window;
    GetWindowRect(hwnd_, &window);
    // The frame around an empty client area gives the border offsets. With the window at 100, a
    // left border of 8 and x = 10, the cursor goes to 100 + 10 + 8 = 118.
    const RECT frame = adjustedRect(0, 0, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)));
    SetCursorPos(window.left + x - frame.left, window.top + y - frame.top);
}

// ShowCursor keeps a counter rather than a switch, so calls to hide and to show have to balance.
void RenderWndWin32::showCursor(bool show) { ShowCursor(show ? TRUE : FALSE); }

void RenderWndWin32::setClientSize(int32_t width, int32_t height)
{
    // Stored before the resize: SetWindowPos sends WM_SIZE, and onSizeMoveEnd would otherwise see
    // a mismatch and force the old size back.
    clientWidth_ = width;
    clientHeight_ = height;
    const RECT outer = adjustedRect(width, height, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)));
    RECT window;
    GetWindowRect(hwnd_, &window);
    SetWindowPos(hwnd_, nullptr, window.left, window.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER);
}

void RenderWndWin32::onActivate(bool active)
{
    RenderWnd::onActivate(active);
    if (!clipRect_)
        return;
    if (active) {
        clipSuspended_ = false;
    } else {
        // Frees the cursor for other programs but keeps the rectangle; the flag stops
        // beforeRenderStages from applying it again until focus returns.
        ClipCursor(nullptr);
        clipSuspended_ = true;
    }
}

uint32_t RenderWndWin32::clientToLogicalX(uint32_t x) { return x; }

uint32_t RenderWndWin32::clientToLogicalY(uint32_t y) { return y; }

void RenderWndWin32::prepareWindowForFullscreen(ScreenSize size)
{
    LOG_MESSAGE(6, "RenderWndWin32::prepareWindowForFullscreen: (%dx%d)",
                static_cast<int>(size.width), static_cast<int>(size.height));
    // Comes first for two reasons: it must record the windowed style and position, and a set
    // savedState_ makes handleMessage ignore the WM_SIZE that the resize below sends.
    saveState();
    SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(kFullscreenStyle));
    SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, static_cast<int>(size.width),
                 static_cast<int>(size.height), SWP_FRAMECHANGED);
}

void RenderWndWin32::restoreFromFullscreen(ScreenSize size)
{
    restoreState(static_cast<int32_t>(size.width), static_cast<int32_t>(size.height));
    // Only takes the window out of the topmost layer and applies the frame of the restored style;
    // position and size were set by restoreState.
    SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
}

void RenderWndWin32::saveState()
{
    DEBUG_CHECK(!savedState_);
    RECT window{0, 0, 0, 0};
    GetWindowRect(hwnd_, &window);
    savedState_ = SavedState{window.left, window.top, window.right - window.left,
                             window.bottom - window.top,
                             static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE))};
}

void RenderWndWin32::restoreState(int32_t clientWidth, int32_t clientHeight)
{
    DEBUG_CHECK(savedState_);
    if (!savedState_)
        return;
    const SavedState state = *savedState_;
    SetWindowLongW(hwnd_, GWL_STYLE, static_cast<LONG>(state.style));
    // The outer size is worked out from the caller's client size and the saved style; only the
    // position is taken over from the saved rectangle.
    const RECT outer = adjustedRect(clientWidth, clientHeight, state.style);
    SetWindowPos(hwnd_, nullptr, state.left, state.top, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOZORDER);
    // Cleared last, so that the WM_SIZE from the SetWindowPos above is still ignored.
    savedState_.reset();
}

void RenderWndWin32::setCursorClip(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    RECT window{0, 0, 0, 0};
    GetWindowRect(hwnd_, &window);
    // Kept in screen coordinates, as ClipCursor takes them, and computed from where the window is
    // now; a later move of the window does not shift it.
    clipRect_ = RECT{window.left + left, window.top + top, window.left + right, window.top + bottom};
    ClipCursor(&*clipRect_);
}

void RenderWndWin32::releaseCursorClip()
{
    clipRect_.reset();
    ClipCursor(nullptr);
}

LRESULT RenderWndWin32::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = static_cast<RenderWndWin32*>(GetPropW(hwnd, kWindowProperty));
    if (message == WM_DESTROY || !window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    return window->handleMessage(message, wParam, lParam);
}

// Ends a drag, and also handles a WM_SIZE outside one. A client area of the wanted size is
// reported through onSize; any other is put back to the recorded size, so the user cannot resize
// the window for good.
void RenderWndWin32::onSizeMoveEnd()
{
    RECT client{0, 0, 0, 0};
    GetClientRect(hwnd_, &client);
    const int32_t width = client.right - client.left;
    const int32_t height = client.bottom - client.top;
    if (width == clientWidth_ && height == clientHeight_)
        onSize(static_cast<uint32_t>(width), static_cast<uint32_t>(height));
    else
        setClientSize(clientWidth_, clientHeight_);
    LOG_MESSAGE(7, "Window resized (%dx%d)", width, height);
    // Cleared after setClientSize, so that at the end of a drag the WM_SIZE it causes does not
    // enter this method again.
    inSizeMove_ = false;
    pauseTimer(false);
}

// Reports the buttons believed held that the message's key state shows as up, which is how a
// release made outside the window is noticed. Each flag is cleared before its notification, so one
// press gives one release.
void RenderWndWin32::releaseButtons(WPARAM keyState, uint32_t x, uint32_t y)
{
    if (leftButtonDown_ && !(keyState & MK_LBUTTON)) {
        leftButtonDown_ = false;
        notifyLeftButtonUp(x, y);
    }
    if (middleButtonDown_ && !(keyState & MK_MBUTTON)) {
        middleButtonDown_ = false;
        notifyMiddleButtonUp(x, y);
    }
    if (rightButtonDown_ && !(keyState & MK_RBUTTON)) {
        rightButtonDown_ = false;
        notifyRightButtonUp(x, y);
    }
}

LRESULT RenderWndWin32::handleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    const uint32_t x = LOWORD(static_cast<uintptr_t>(lParam));
    const uint32_t y = HIWORD(static_cast<uintptr_t>(lParam));
    HWND hwnd = hwnd_;
    // A button's change puts the frame's pointer where it happened.
    const auto pointerAt = [this](uint32_t cx, uint32_t cy) {
        pendingMouseMove_ = MousePosition{clientToLogicalX(cx), clientToLogicalY(cy)};
    };

    switch (message) {
    case WM_SIZE:
        // While the window is prepared for full screen it has the mode's
        // size on purpose; forcing the windowed client size back would
        // shrink the full-screen picture.
        if (!inSizeMove_ && !savedState_)
            onSizeMoveEnd();
        break;
    case WM_EXITSIZEMOVE:
        onSizeMoveEnd();
        break;
    case WM_ENTERSIZEMOVE:
        inSizeMove_ = true;
        // During a drag Windows runs its own message loop and the frame loop stands still; the
        // pause keeps game time from running on. onSizeMoveEnd lifts it.
        pauseTimer(true);
        break;
    case WM_SETFOCUS:
        onActivate(true);
        break;
    case WM_KILLFOCUS:
        onActivate(false);
        break;
    case WM_CLOSE:
        if (RenderSystem* renderSystem = RenderSystem::instance())
            renderSystem->closeWindow(this);
        LOG_MESSAGE(7, "Close message for a window");
        // Skips DefWindowProcW, which would destroy the window at once; closing is left to the
        // render system.
        return 0;
    case WM_KEYDOWN:
        notifyKeyDown(static_cast<int32_t>(wParam));
        break;
    case WM_KEYUP:
        notifyKeyUp(static_cast<int32_t>(wParam));
        break;
    case WM_CHAR:
        notifyChar(static_cast<int32_t>(wParam));
        break;
    case WM_SYSKEYDOWN:
        notifyKeyDown(static_cast<int32_t>(wParam));
        // Skips the default handling of system keys, such as the menu mode of Alt and F10 or the
        // close on Alt+F4.
        return 0;
    case WM_SYSKEYUP:
        notifyKeyUp(static_cast<int32_t>(wParam));
        return 0;
    case WM_MOUSEMOVE: {
        const uint32_t lx = clientToLogicalX(x);
        const uint32_t ly = clientToLogicalY(y);
        // Each move overwrites the one before, so listeners get only the last position of the
        // frame.
        pendingMouseMove_ = MousePosition{lx, ly};
        if (isInside(x, y))
            releaseButtons(wParam, lx, ly);
        break;
    }
    case WM_LBUTTONDOWN:
        leftButtonDown_ = true;
        pointerAt(x, y);
        notifyLeftButtonDown(clientToLogicalX(x), clientToLogicalY(y));
        break;
    case WM_LBUTTONUP:
        leftButtonDown_ = false;
        pointerAt(x, y);
        notifyLeftButtonUp(clientToLogicalX(x), clientToLogicalY(y));
        break;
    case WM_RBUTTONDOWN:
        rightButtonDown_ = true;
        pointerAt(x, y);
        notifyRightButtonDown(clientToLogicalX(x), clientToLogicalY(y));
        break;
    case WM_RBUTTONUP:
        rightButtonDown_ = false;
        pointerAt(x, y);
        notifyRightButtonUp(clientToLogicalX(x), clientToLogicalY(y));
        break;
    case WM_MBUTTONDOWN:
        middleButtonDown_ = true;
        pointerAt(x, y);
        notifyMiddleButtonDown(clientToLogicalX(x), clientToLogicalY(y));
        break;
    case WM_MBUTTONUP:
        middleButtonDown_ = false;
        pointerAt(x, y);
        notifyMiddleButtonUp(clientToLogicalX(x), clientToLogicalY(y));
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}
