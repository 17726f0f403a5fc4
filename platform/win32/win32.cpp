/*
 * Provides a set of Win32 window, message, cursor, icon and keyboard-layout calls on top of SDL.
 * `PeekMessageW` drains SDL's events through `translate` into one message queue, adds a pending
 * close signal and hands out the first match; `DispatchMessageW` then calls the window's procedure
 * through `SendMessageW`. Windows, classes, queue, cursor and clip state live in one `Layer`,
 * which has no lock, so these calls belong on one thread. A window handle is the address of its
 * record and is checked against the list of windows before use. A class has to be registered
 * before a window of it can be created.
 */
#include "platform/win32/win32.h"

#include <SDL.h>
#include <malloc.h>

#include "logger/logger.h"
#include "platform/win32/close_signals.h"

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct PlatformInstance {
    int unused = 0;
};

struct PlatformCursor {
    SDL_Cursor* cursor = nullptr;
};

struct PlatformIcon {
    // Owned by the icon and freed in DestroyIcon. The stock icon has none, so users test it before
    // handing it to SDL.
    SDL_Surface* surface = nullptr;
    // Marks the icon that is a member of Layer and not a heap object; DestroyIcon refuses it,
    // since deleting it would be invalid.
    bool stock = false;
};

struct PlatformKeyboardLayout {
    std::string name;
};

// The record an HWND points to. Layer::windows owns it, and it dies at the end of DestroyWindow.
struct PlatformWindow {
    SDL_Window* sdl = nullptr;
    WNDPROC proc = nullptr;
    // The style bits as the program set them. ShowWindow and SetWindowPos keep WS_VISIBLE in step;
    // the minimised state is not kept here but read from SDL in GetWindowLongW.
    DWORD style = 0;
    DWORD exStyle = 0;
    // Plain pointers that belong to the program: destroying the window drops the entries without
    // freeing what they point to.
    std::map<std::wstring, void*> props;
    // Set before WM_DESTROY is sent, so a procedure that calls DestroyWindow again from there gets
    // FALSE and does not recurse.
    bool destroying = false;
};

namespace {

struct ClassInfo {
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
};

// The state shared by the whole layer, reached through `layer()`.
struct Layer {
    PlatformInstance instance;
    PlatformIcon stockIcon{nullptr, true};
    std::map<std::wstring, ClassInfo> classes;
    // Held by pointer so that a record keeps its address, which is the HWND, when the vector grows
    // or shrinks.
    std::vector<std::unique_ptr<PlatformWindow>> windows;
    std::deque<MSG> queue;
    // The pointer shows while this is 0 or more; see ShowCursor.
    int cursorCount = 0;
    bool clipped = false;
    // In screen coordinates, and meaningful only while `clipped` is true.
    RECT clip{0, 0, 0, 0};
    // The window whose SDL mouse rectangle is set now, remembered so that applyClip and
    // DestroyWindow can take it off again.
    HWND clipWindow = nullptr;
    HCURSOR currentCursor = nullptr;
    // The first class gets 0xC000 and each later one the next number; unregistering a class does
    // not give its number back.
    ATOM nextAtom = 0xC000;
    // Owns its icons from platformRegisterIcon on, keyed by resource number.
    std::map<uintptr_t, HICON> icons;
    std::map<std::string, std::unique_ptr<PlatformKeyboardLayout>> layouts;
    // Stays eight characters long: LoadKeyboardLayoutA is the one place that changes it and it
    // checks the length first.
    std::string activeLayout = "00000409";
    std::optional<RECT> workAreaForTest;

    // The icon map holds raw pointers, so its icons are released by hand; window and layout
    // records go with their unique_ptr.
    ~Layer()
    {
        for (auto& entry : icons)
            DestroyIcon(entry.second);
    }
};

// Built on the first call, so it is ready even when another file's static initialisation is what
// first reaches it.
Layer& layer()
{
    static Layer l;
    return l;
}

// Adds SDL's last error text, so call it straight after the failing SDL call, before another one
// can replace that text.
void logError(const char* what) { LOG_MESSAGE(3, "%s: %s", what, SDL_GetError()); }

// Compares addresses without reading through hwnd, which makes it usable on the handle of a window
// already destroyed. The public calls rely on this check before they touch the record.
bool isLive(HWND hwnd)
{
    if (!hwnd)
        return false;
    for (const auto& w : layer().windows)
        if (w.get() == hwnd)
            return true;
    return false;
}

// Gives null for id 0, for an id SDL no longer knows and for an SDL window this layer did not
// create.
HWND windowFromId(Uint32 id)
{
    if (id != 0) {
        SDL_Window* sdl = SDL_GetWindowFromID(id);
        if (HWND w = platformWindowFromSdl(sdl))
            return w;
    }
    return nullptr;
}

// Keyboard events go to the window they name, else to the window with the
// keyboard focus, else to the only window.
HWND keyboardTarget(Uint32 id)
{
    if (HWND w = windowFromId(id))
        return w;
    if (HWND w = platformWindowFromSdl(SDL_GetKeyboardFocus()))
        return w;
    auto& ws = layer().windows;
    return ws.size() == 1 ? ws.front().get() : nullptr;
}

// Same order as keyboardTarget, but the fallback is the window under the pointer. With two or more
// windows and no match the event has no target and is dropped.
HWND mouseTarget(Uint32 id)
{
    if (HWND w = windowFromId(id))
        return w;
    if (HWND w = platformWindowFromSdl(SDL_GetMouseFocus()))
        return w;
    auto& ws = layer().windows;
    return ws.size() == 1 ? ws.front().get() : nullptr;
}

// SDL's clock counts once the timer subsystem is up, which platformInitVideo sees to; messages
// posted earlier carry time 0.
DWORD nowMs() { return SDL_WasInit(SDL_INIT_TIMER) ? SDL_GetTicks() : 0; }

// Appends to the queue without checking hwnd, so callers pass a live window, or null for a message
// that belongs to no window.
void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = nowMs();
    layer().queue.push_back(m);
}

// Maps an SDL key to a Win32 virtual key, 0 when there is none. The character the layout gives
// comes first, so on a French layout the key at the US Q position yields 'A'. When the layout
// gives no Latin letter or digit, as with a Cyrillic one, the key's position decides, so shortcuts
// on letters still work.
WPARAM virtualKey(const SDL_Keysym& key)
{
    const SDL_Keycode sym = key.sym;
    if (sym >= SDLK_a && sym <= SDLK_z)
        return static_cast<WPARAM>('A' + (sym - SDLK_a));
    if (sym >= SDLK_0 && sym <= SDLK_9)
        return static_cast<WPARAM>('0' + (sym - SDLK_0));
    const SDL_Scancode sc = key.scancode;
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<WPARAM>('A' + (sc - SDL_SCANCODE_A));
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<WPARAM>('1' + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return VK_F1 + static_cast<WPARAM>(sc - SDL_SCANCODE_F1);
    // A range of its own because SDL's scan codes for F12 and F13 are not adjacent. F14 gives
    // VK_F1 + 12 + 1.
    if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
        return VK_F1 + 12 + static_cast<WPARAM>(sc - SDL_SCANCODE_F13);
    if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + static_cast<WPARAM>(sc - SDL_SCANCODE_KP_1);
    switch (sc) {
    // SDL numbers 0 after 9, so it cannot be part of the 1 to 9 range above; the keypad's 0 is
    // listed apart for the same reason.
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return VK_RETURN;
    case SDL_SCANCODE_ESCAPE: return VK_ESCAPE;
    case SDL_SCANCODE_BACKSPACE: return VK_BACK;
    case SDL_SCANCODE_TAB: return VK_TAB;
    case SDL_SCANCODE_SPACE: return VK_SPACE;
    case SDL_SCANCODE_MINUS: return VK_OEM_MINUS;
    case SDL_SCANCODE_EQUALS: return VK_OEM_PLUS;
    case SDL_SCANCODE_LEFTBRACKET: return VK_OEM_4;
    case SDL_SCANCODE_RIGHTBRACKET: return VK_OEM_6;
    case SDL_SCANCODE_BACKSLASH: return VK_OEM_5;
    case SDL_SCANCODE_SEMICOLON: return VK_OEM_1;
    case SDL_SCANCODE_APOSTROPHE: return VK_OEM_7;
    case SDL_SCANCODE_GRAVE: return VK_OEM_3;
    case SDL_SCANCODE_COMMA: return VK_OEM_COMMA;
    case SDL_SCANCODE_PERIOD: return VK_OEM_PERIOD;
    case SDL_SCANCODE_SLASH: return VK_OEM_2;
    case SDL_SCANCODE_NONUSBACKSLASH: return VK_OEM_102;
    case SDL_SCANCODE_CAPSLOCK: return VK_CAPITAL;
    case SDL_SCANCODE_PRINTSCREEN: return VK_SNAPSHOT;
    case SDL_SCANCODE_SCROLLLOCK: return VK_SCROLL;
    case SDL_SCANCODE_PAUSE: return VK_PAUSE;
    case SDL_SCANCODE_INSERT: return VK_INSERT;
    case SDL_SCANCODE_HOME: return VK_HOME;
    case SDL_SCANCODE_PAGEUP: return VK_PRIOR;
    case SDL_SCANCODE_DELETE: return VK_DELETE;
    case SDL_SCANCODE_END: return VK_END;
    case SDL_SCANCODE_PAGEDOWN: return VK_NEXT;
    case SDL_SCANCODE_RIGHT: return VK_RIGHT;
    case SDL_SCANCODE_LEFT: return VK_LEFT;
    case SDL_SCANCODE_DOWN: return VK_DOWN;
    case SDL_SCANCODE_UP: return VK_UP;
    case SDL_SCANCODE_NUMLOCKCLEAR: return VK_NUMLOCK;
    case SDL_SCANCODE_KP_DIVIDE: return VK_DIVIDE;
    case SDL_SCANCODE_KP_MULTIPLY: return VK_MULTIPLY;
    case SDL_SCANCODE_KP_MINUS: return VK_SUBTRACT;
    case SDL_SCANCODE_KP_PLUS: return VK_ADD;
    case SDL_SCANCODE_KP_0: return VK_NUMPAD0;
    case SDL_SCANCODE_KP_PERIOD: return VK_DECIMAL;
    case SDL_SCANCODE_APPLICATION: return VK_APPS;
    case SDL_SCANCODE_HELP: return VK_HELP;
    // Left and right modifiers merge into the general key, which is what Win32 puts in the wParam
    // of key messages.
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL: return VK_CONTROL;
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT: return VK_SHIFT;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT: return VK_MENU;
    case SDL_SCANCODE_LGUI: return VK_LWIN;
    case SDL_SCANCODE_RGUI: return VK_RWIN;
    default: break;
    }
    // Reached when the scan code says nothing, as for an event that carries just a key code.
    switch (sym) {
    case SDLK_RETURN: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    default: return 0;
    }
}

// Builds the wParam flags of a mouse message. The caller supplies the buttons; Shift and Ctrl come
// from SDL's state at the time of the call, not from the event.
WPARAM mouseKeyState(Uint32 buttons)
{
    WPARAM w = 0;
    if (buttons & SDL_BUTTON_LMASK)
        w |= MK_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK)
        w |= MK_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK)
        w |= MK_MBUTTON;
    const SDL_Keymod mod = SDL_GetModState();
    if (mod & KMOD_SHIFT)
        w |= MK_SHIFT;
    if (mod & KMOD_CTRL)
        w |= MK_CONTROL;
    return w;
}

// A window without mouse capture receives mouse messages only while the
// pointer is over its client area.
bool insideClient(HWND hwnd, Sint32 x, Sint32 y)
{
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(hwnd->sdl, &w, &h);
    // Half open: in a window 800 wide, x from 0 to 799 is inside and 800 is not.
    return x >= 0 && y >= 0 && x < w && y < h;
}

// Keeps the low 16 bits of each coordinate: x = -1 becomes 0xFFFF, which reads as -1 again when
// the receiver takes the word as signed. Wheel positions need this on a display left of or above
// the main one.
LPARAM pointParam(Sint32 x, Sint32 y)
{
    return MAKELPARAM(static_cast<WORD>(x & 0xFFFF), static_cast<WORD>(y & 0xFFFF));
}

void postText(HWND hwnd, const char* utf8)
{
    const std::wstring text = platformFromUtf8(utf8);
    for (wchar_t c : text) {
        const uint32_t cp = static_cast<uint32_t>(c);
        if (cp >= 0x10000) {
            // A WM_CHAR carries one UTF-16 unit, so a code point above 0xFFFF goes out as two
            // messages. U+1F600: v = 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 =
            // 0xDE00.
            const uint32_t v = cp - 0x10000;
            post(hwnd, WM_CHAR, 0xD800 + (v >> 10), 1);
            post(hwnd, WM_CHAR, 0xDC00 + (v & 0x3FF), 1);
        } else {
            post(hwnd, WM_CHAR, cp, 1);
        }
    }
}

// Turns one SDL event into no, one or several queued messages. An event without a target window is
// dropped; no window procedure runs from here.
void translate(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT: {
        HWND hwnd = windowFromId(e.window.windowID);
        if (!hwnd)
            return;
        switch (e.window.event) {
        // SDL sends this for sizes the program sets as well as for those the user drags, so
        // WM_SIZE follows SetWindowPos too.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            post(hwnd, WM_SIZE, SIZE_RESTORED,
                 MAKELPARAM(static_cast<WORD>(e.window.data1), static_cast<WORD>(e.window.data2)));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            post(hwnd, WM_SIZE, SIZE_MINIMIZED, 0);
            break;
        case SDL_WINDOWEVENT_MOVED:
            post(hwnd, WM_MOVE, 0,
                 MAKELPARAM(static_cast<WORD>(e.window.data1), static_cast<WORD>(e.window.data2)));
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Activation is queued ahead of the focus message, both on gaining and on losing
            // focus, so a procedure handles them in that order.
            post(hwnd, WM_ACTIVATE, WA_ACTIVE, 0);
            post(hwnd, WM_SETFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            post(hwnd, WM_ACTIVATE, WA_INACTIVE, 0);
            post(hwnd, WM_KILLFOCUS, 0, 0);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            post(hwnd, WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        HWND hwnd = keyboardTarget(e.key.windowID);
        const WPARAM vk = virtualKey(e.key.keysym);
        if (!hwnd || vk == 0)
            return;
        const bool down = e.type == SDL_KEYDOWN;
        const Uint16 mod = e.key.keysym.mod;
        // Ctrl with Alt does not count as Alt, as in Win32, where such combinations (AltGr among
        // them) arrive as plain WM_KEYDOWN.
        const bool alt = (mod & KMOD_ALT) != 0 && (mod & KMOD_CTRL) == 0;
        // F10 and Alt itself are system keys without Alt being held. Testing VK_MENU also keeps
        // the release of Alt a WM_SYSKEYUP, when the modifier state may no longer show Alt.
        const bool system = alt || vk == VK_F10 || vk == VK_MENU;
        // Repeat count 1 in the low word, the scan code in bits 16 to 23, then flags: 29 Alt held,
        // 30 key was down before, 31 release. The scan code is SDL's number, not a PC keyboard's.
        // The A key (4) gives 0x00040001 on the first press and 0xC0040001 on release.
        uint32_t lp = 1u | ((static_cast<uint32_t>(e.key.keysym.scancode) & 0xFFu) << 16);
        if (alt)
            lp |= 1u << 29;
        if (!down || e.key.repeat)
            lp |= 1u << 30;
        if (!down)
            lp |= 1u << 31;
        UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        // Passing through int32_t extends bit 31 as a sign where LPARAM is wider than 32 bits, so
        // a release has a negative lParam.
        post(hwnd, message, vk, static_cast<LPARAM>(static_cast<int32_t>(lp)));
        return;
    }
    case SDL_TEXTINPUT: {
        if (HWND hwnd = keyboardTarget(e.text.windowID))
            postText(hwnd, e.text.text);
        return;
    }
    case SDL_MOUSEMOTION: {
        HWND hwnd = mouseTarget(e.motion.windowID);
        // A drag that leaves the window therefore sends no moves until the pointer comes back, and
        // a button let go outside sends no button-up.
        if (!hwnd || !insideClient(hwnd, e.motion.x, e.motion.y))
            return;
        post(hwnd, WM_MOUSEMOVE, mouseKeyState(e.motion.state), pointParam(e.motion.x, e.motion.y));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        HWND hwnd = mouseTarget(e.button.windowID);
        if (!hwnd || !insideClient(hwnd, e.button.x, e.button.y))
            return;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        UINT message = 0;
        Uint32 mask = 0;
        switch (e.button.button) {
        case SDL_BUTTON_LEFT:
            message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            mask = SDL_BUTTON_LMASK;
            break;
        case SDL_BUTTON_RIGHT:
            message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            mask = SDL_BUTTON_RMASK;
            break;
        case SDL_BUTTON_MIDDLE:
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            mask = SDL_BUTTON_MMASK;
            break;
        default:
            // Further buttons have no message here and are dropped.
            return;
        }
        // The key state of a button message holds the buttons after it.
        Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        // SDL's current state need not match this event when several are drained at once, so the
        // event's own button is forced in or out. A left press with the right button held gives
        // MK_LBUTTON and MK_RBUTTON.
        buttons = down ? (buttons | mask) : (buttons & ~mask);
        post(hwnd, message, mouseKeyState(buttons), pointParam(e.button.x, e.button.y));
        return;
    }
    case SDL_MOUSEWHEEL: {
        HWND hwnd = mouseTarget(e.wheel.windowID);
        if (!hwnd)
            return;
        int x = 0;
        int y = 0;
        // WM_MOUSEWHEEL carries screen coordinates, unlike the other mouse messages, so the
        // pointer is read globally and there is no test against the client area.
        SDL_GetGlobalMouseState(&x, &y);
        // One notch towards the user is y = -1: delta is -120, and its word 0xFF88 goes into the
        // high half of wParam.
        const int delta = e.wheel.y * WHEEL_DELTA;
        const WPARAM w = mouseKeyState(SDL_GetMouseState(nullptr, nullptr)) |
                         (static_cast<WPARAM>(static_cast<WORD>(delta)) << 16);
        post(hwnd, WM_MOUSEWHEEL, w, pointParam(x, y));
        return;
    }
    default:
        return;
    }
}

// A close signal reaches every window as its close button would; one that
// comes before the first window waits for it.
void postCloseSignal()
{
    Layer& l = layer();
    // Checked before takeRequest, because taking the request clears it and it would be lost with
    // no window to tell.
    if (l.windows.empty())
        return;
    const int signalNumber = PlatformCloseSignals::takeRequest();
    if (signalNumber == 0)
        return;
    LOG_MESSAGE(3, "Signal %d (%s): the windows are asked to close", signalNumber,
                PlatformCloseSignals::name(signalNumber));
    // Posting just queues, so no window can vanish from the list during this loop; the procedures
    // run later, when the program dispatches.
    for (const auto& w : l.windows)
        post(w.get(), WM_CLOSE, 0, 0);
}

// A null hwnd accepts messages for every window. When a window is named, messages without one,
// such as WM_QUIT, do not match.
bool matches(const MSG& m, HWND hwnd, UINT lo, UINT hi)
{
    if (hwnd && m.hwnd != hwnd)
        return false;
    // Both limits 0 means no filter, as in Win32; otherwise lo and hi are both included.
    if (lo == 0 && hi == 0)
        return true;
    return m.message >= lo && m.message <= hi;
}

// Carries the caption and visible bits over to SDL; the remaining style bits are just stored.
void applyStyle(HWND hwnd)
{
    if (!hwnd->sdl)
        return;
    SDL_SetWindowBordered(hwnd->sdl, (hwnd->style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    if (hwnd->style & WS_VISIBLE)
        SDL_ShowWindow(hwnd->sdl);
    else
        SDL_HideWindow(hwnd->sdl);
}

// Brings SDL in line with the show count and the chosen cursor. Before video is up it does
// nothing, and the stored state waits for a later call.
void applyCursor()
{
    Layer& l = layer();
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return;
    SDL_ShowCursor(l.cursorCount >= 0 ? SDL_ENABLE : SDL_DISABLE);
    if (l.currentCursor && l.currentCursor->cursor)
        SDL_SetCursor(l.currentCursor->cursor);
}

// Moves the clip from Layer to SDL: first it frees the window confined so far, then it looks for
// the one that holds the clip's top left corner. Run it again whenever the clip or a window's
// place changes, since SDL's rectangle is relative to the window.
void applyClip()
{
    Layer& l = layer();
    // The liveness test comes before the pointer is followed.
    if (l.clipWindow && isLive(l.clipWindow) && l.clipWindow->sdl)
        SDL_SetWindowMouseRect(l.clipWindow->sdl, nullptr);
    l.clipWindow = nullptr;
    if (!l.clipped)
        return;
    // The clip rectangle is confined to the window it lies over.
    for (const auto& w : l.windows) {
        if (!w->sdl)
            continue;
        RECT r;
        GetWindowRect(w.get(), &r);
        if (l.clip.left >= r.left && l.clip.top >= r.top && l.clip.left < r.right &&
            l.clip.top < r.bottom) {
            // From screen to window coordinates: with the window at (100, 50), a clip from (150,
            // 80) to (250, 180) becomes x 50, y 30, 100 wide and 100 high.
            SDL_Rect rect{l.clip.left - r.left, l.clip.top - r.top, l.clip.right - l.clip.left,
                          l.clip.bottom - l.clip.top};
            SDL_SetWindowMouseRect(w->sdl, &rect);
            l.clipWindow = w.get();
            return;
        }
    }
}

}  // namespace

// Starts SDL's video and timer on first need and costs little after that, so window creation,
// cursor creation and the work area query each call it themselves.
bool platformInitVideo()
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        return true;
    // The close signals are this layer's own (PlatformCloseSignals), not
    // SDL's quit event; a release outside the window is not reported to it
    // (no mouse capture).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    // Keeps a full-screen window on the screen when another one takes the focus.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Comes after the hints, because SDL reads the signal one while it starts.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        logError("video initialisation failed");
        return false;
    }
    return true;
}

// Takes each wchar_t as a whole code point, not as UTF-16. U+20AC, for example, becomes the bytes
// E2 82 AC.
std::string platformToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        uint32_t c = static_cast<uint32_t>(wc);
        // Surrogate halves and values past the Unicode range have no valid UTF-8 form, so each
        // becomes the replacement character U+FFFD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Decodes UTF-8 into one wchar_t per code point. Malformed input does not fail the call; it leaves
// U+FFFD in the result.
std::wstring platformFromUtf8(const std::string& text)
{
    std::wstring out;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        uint32_t c = 0;
        size_t len = 0;
        if (b < 0x80) {
            c = b;
            len = 1;
        } else if ((b & 0xE0) == 0xC0) {
            // The lead byte gives the length and the top bits of the code point; each following
            // byte adds six more in the loop below.
            c = b & 0x1F;
            len = 2;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F;
            len = 3;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07;
            len = 4;
        } else {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        // The lead byte promises more bytes than the text has left: one U+FFFD stands for the rest
        // and decoding ends, which also keeps the loop below inside the string.
        if (i + len > n) {
            out += static_cast<wchar_t>(0xFFFD);
            break;
        }
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            const unsigned char cb = static_cast<unsigned char>(text[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out += static_cast<wchar_t>(0xFFFD);
            // Steps over one byte and not the whole length, so good characters after a bad lead
            // byte survive: C3 41 42 gives U+FFFD, 'A', 'B'.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += len;
    }
    return out;
}

HINSTANCE GetModuleHandleW(const wchar_t*) { return &layer().instance; }

ATOM RegisterClassW(const WNDCLASSW* wndClass)
{
    if (!wndClass || !wndClass->lpszClassName || !*wndClass->lpszClassName || !wndClass->lpfnWndProc)
        return 0;
    Layer& l = layer();
    const std::wstring name(wndClass->lpszClassName);
    // A second registration under the same name fails with 0 and leaves the first one as it was.
    if (l.classes.count(name))
        return 0;
    l.classes[name] = ClassInfo{wndClass->lpfnWndProc, wndClass->hCursor, wndClass->hIcon};
    return l.nextAtom++;
}

// Windows of the class keep working, because CreateWindowExW copied the procedure into each of
// them.
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE)
{
    if (!className)
        return FALSE;
    return layer().classes.erase(className) ? TRUE : FALSE;
}

// Finds the class, starts video if needed, creates the SDL window, records it and sends WM_CREATE
// before returning. Parent, menu, instance and creation parameter are ignored, and WM_CREATE gets
// an lParam of 0, so a procedure must not look for creation data there.
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName, DWORD style,
                     int x, int y, int width, int height, HWND, HMENU, HINSTANCE, void*)
{
    Layer& l = layer();
    auto cls = l.classes.find(className ? className : L"");
    if (cls == l.classes.end()) {
        LOG_MESSAGE(3, "Window class is not registered");
        return nullptr;
    }
    if (!platformInitVideo())
        return nullptr;
    const std::string title = platformToUtf8(windowName ? windowName : L"");
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (!(style & WS_VISIBLE))
        flags |= SDL_WINDOW_HIDDEN;
    if (!(style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    // A zero or negative size is raised to 1, so that SDL is asked for a window with some area.
    const int w = std::max(width, 1);
    const int h = std::max(height, 1);
    // A depth and stencil of the device's usual depth surface, so the device
    // can draw into the window's own buffers.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* sdl = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!sdl) {
        // A video driver without OpenGL still gives a window for everything
        // but drawing.
        logError("OpenGL window creation failed");
        sdl = SDL_CreateWindow(title.c_str(), x, y, w, h, flags & ~Uint32(SDL_WINDOW_OPENGL));
        if (!sdl) {
            logError("window creation failed");
            return nullptr;
        }
    }
    auto window = std::make_unique<PlatformWindow>();
    window->sdl = sdl;
    window->proc = cls->second.proc;
    window->style = style;
    window->exStyle = exStyle;
    HWND hwnd = window.get();
    // Has to come before WM_CREATE: SendMessageW drops messages for a window that is not in the
    // list, and the procedure may itself call functions that check the handle.
    l.windows.push_back(std::move(window));
    if (cls->second.icon && cls->second.icon->surface)
        SDL_SetWindowIcon(sdl, cls->second.icon->surface);
    if (cls->second.cursor) {
        l.currentCursor = cls->second.cursor;
        applyCursor();
    }
    SendMessageW(hwnd, WM_CREATE, 0, 0);
    return hwnd;
}

// Tears a window down in a fixed order: the procedure hears of it while handle and SDL window
// still work, then the clip, the SDL window, the queued messages and last the record go. The
// handle is invalid once this returns TRUE.
BOOL DestroyWindow(HWND hwnd)
{
    Layer& l = layer();
    if (!isLive(hwnd) || hwnd->destroying)
        return FALSE;
    hwnd->destroying = true;
    SendMessageW(hwnd, WM_DESTROY, 0, 0);
    SendMessageW(hwnd, WM_NCDESTROY, 0, 0);
    if (l.clipWindow == hwnd) {
        if (hwnd->sdl)
            SDL_SetWindowMouseRect(hwnd->sdl, nullptr);
        l.clipWindow = nullptr;
    }
    if (hwnd->sdl)
        SDL_DestroyWindow(hwnd->sdl);
    // Messages for this window, including those its procedure posted during WM_DESTROY, would
    // otherwise carry a dangling handle. A WM_QUIT posted there has no window and stays.
    l.queue.erase(std::remove_if(l.queue.begin(), l.queue.end(),
                                 [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
                  l.queue.end());
    // Releases the record itself, so nothing after this may follow hwnd.
    l.windows.erase(std::remove_if(l.windows.begin(), l.windows.end(),
                                   [hwnd](const std::unique_ptr<PlatformWindow>& w) {
                                       return w.get() == hwnd;
                                   }),
                    l.windows.end());
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return isLive(hwnd) ? TRUE : FALSE; }

// The fallback a window procedure calls for what it does not handle. WM_CLOSE destroys the window
// here, so a procedure that wants to ask first or refuse must keep that message to itself.
LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!isLive(hwnd))
        return 0;
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SETICON: {
        HICON icon = reinterpret_cast<HICON>(lParam);
        // An SDL window has a single icon, so the big one is used and ICON_SMALL changes nothing.
        if (icon && icon->surface && hwnd->sdl && wParam == ICON_BIG)
            SDL_SetWindowIcon(hwnd->sdl, icon->surface);
        return 0;
    }
    default:
        return 0;
    }
}

// Calls the procedure at once on the caller's stack, past the queue, so the procedure can run
// again inside itself. A dead handle gives 0.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!isLive(hwnd) || !hwnd->proc)
        return 0;
    return hwnd->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null hwnd is allowed and queues a message for no window; DispatchMessageW later ignores
    // such a message.
    if (hwnd && !isLive(hwnd))
        return FALSE;
    post(hwnd, message, wParam, lParam);
    return TRUE;
}

// Joins the end of the queue like any other message, so what was posted earlier is seen first. The
// exit code travels in wParam.
void PostQuitMessage(int exitCode) { post(nullptr, WM_QUIT, static_cast<WPARAM>(exitCode), 0); }

// The pump: input, window events and close signals enter the queue here and nowhere else in this
// layer, so a program that stops calling it gets none of them. It does not wait; FALSE means
// nothing matches now.
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags)
{
    Layer& l = layer();
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_Event e;
        // Empties SDL's queue before looking at ours, so messages stand in the order of their
        // events even when the filter skips some.
        while (SDL_PollEvent(&e))
            translate(e);
    }
    // After SDL's events, so WM_CLOSE stands behind input that was already waiting.
    postCloseSignal();
    for (auto it = l.queue.begin(); it != l.queue.end(); ++it) {
        if (!matches(*it, hwnd, filterMin, filterMax))
            continue;
        if (msg)
            *msg = *it;
        // Without PM_REMOVE the message stays and the next matching peek returns it again. The
        // erase ends the use of `it`, hence the return right after.
        if (removeFlags & PM_REMOVE)
            l.queue.erase(it);
        return TRUE;
    }
    return FALSE;
}

// Makes characters for just these four keys, which SDL does not report as text. Letters and digits
// reach the queue through SDL_TEXTINPUT and postText; translating them here as well would type
// them twice.
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return FALSE;
    WPARAM ch = 0;
    switch (msg->wParam) {
    case VK_RETURN: ch = L'\r'; break;
    case VK_BACK: ch = 0x08; break;
    case VK_TAB: ch = L'\t'; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default: return FALSE;
    }
    // The character comes next, before anything queued after the key.
    MSG m = *msg;
    // Alt+Enter arrives as WM_SYSKEYDOWN and so becomes WM_SYSCHAR, which a text field waiting for
    // WM_CHAR does not take as input.
    m.message = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
    m.wParam = ch;
    layer().queue.push_front(m);
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return SendMessageW(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// Stores the pointer alone and replaces an earlier value under the same name without freeing it.
BOOL SetPropW(HWND hwnd, const wchar_t* name, void* data)
{
    if (!isLive(hwnd) || !name)
        return FALSE;
    hwnd->props[name] = data;
    return TRUE;
}

void* GetPropW(HWND hwnd, const wchar_t* name)
{
    if (!isLive(hwnd) || !name)
        return nullptr;
    auto it = hwnd->props.find(name);
    return it == hwnd->props.end() ? nullptr : it->second;
}

// Hands the pointer back so that the caller can free what it refers to; null also when the name
// was not set.
void* RemovePropW(HWND hwnd, const wchar_t* name)
{
    if (!isLive(hwnd) || !name)
        return nullptr;
    auto it = hwnd->props.find(name);
    if (it == hwnd->props.end())
        return nullptr;
    void* data = it->second;
    hwnd->props.erase(it);
    return data;
}

LONG GetWindowLongW(HWND hwnd, int index)
{
    if (!isLive(hwnd))
        return 0;
    DWORD v = 0;
    if (index == GWL_STYLE) {
        // The user can minimise a window without going through this layer, so WS_MINIMIZE is
        // cleared from the stored bits and taken from SDL's flags each time.
        v = hwnd->style & ~WS_MINIMIZE;
        if (hwnd->sdl) {
            const Uint32 f = SDL_GetWindowFlags(hwnd->sdl);
            if (f & SDL_WINDOW_MINIMIZED)
                v |= WS_MINIMIZE;
        }
    } else if (index == GWL_EXSTYLE) {
        v = hwnd->exStyle;
    }
    return static_cast<LONG>(v);
}

LONG SetWindowLongW(HWND hwnd, int index, LONG value)
{
    if (!isLive(hwnd))
        return 0;
    // Read before the change, as the old value is the result. An index other than style and
    // extended style changes nothing and gives 0.
    const LONG previous = GetWindowLongW(hwnd, index);
    if (index == GWL_STYLE) {
        hwnd->style = static_cast<DWORD>(value);
        applyStyle(hwnd);
    } else if (index == GWL_EXSTYLE) {
        hwnd->exStyle = static_cast<DWORD>(value);
    }
    return previous;
}

// SDL reports position and size without title bar and borders, so this is the client area in
// screen coordinates. ClientToScreen, ScreenToClient, applyClip and SetCursorPos all build on
// that.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    if (!isLive(hwnd) || !rect || !hwnd->sdl)
        return FALSE;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    SDL_GetWindowPosition(hwnd->sdl, &x, &y);
    SDL_GetWindowSize(hwnd->sdl, &w, &h);
    *rect = RECT{x, y, x + w, y + h};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    if (!isLive(hwnd) || !rect || !hwnd->sdl)
        return FALSE;
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(hwnd->sdl, &w, &h);
    *rect = RECT{0, 0, w, h};
    return TRUE;
}

// Leaves the rectangle as it is: sizes in this layer are client sizes already, so nothing has to
// be added for the frame.
BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

// Applies stacking, size, position and visibility in that order, each unless its flag rules it
// out. insertAfter is honoured for the three special values, not for placing a window behind
// another one.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST)
            SDL_SetWindowAlwaysOnTop(hwnd->sdl, SDL_TRUE);
        else if (insertAfter == HWND_NOTOPMOST)
            SDL_SetWindowAlwaysOnTop(hwnd->sdl, SDL_FALSE);
        else if (insertAfter == HWND_TOP)
            SDL_RaiseWindow(hwnd->sdl);
    }
    if (!(flags & SWP_NOSIZE))
        SDL_SetWindowSize(hwnd->sdl, std::max(cx, 1), std::max(cy, 1));
    if (!(flags & SWP_NOMOVE))
        SDL_SetWindowPosition(hwnd->sdl, x, y);
    if (flags & SWP_SHOWWINDOW) {
        hwnd->style |= WS_VISIBLE;
        SDL_ShowWindow(hwnd->sdl);
    } else if (flags & SWP_HIDEWINDOW) {
        hwnd->style &= ~WS_VISIBLE;
        SDL_HideWindow(hwnd->sdl);
    }
    // SDL's mouse rectangle is relative to the window and would move along with it, so the screen
    // clip is converted again for the new place.
    if (layer().clipped)
        applyClip();
    return TRUE;
}

// The result tells whether the window was visible before, not whether the call worked. A minimised
// window counts as visible.
BOOL ShowWindow(HWND hwnd, int command)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return FALSE;
    const BOOL wasVisible = (hwnd->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
    case SW_HIDE:
        hwnd->style &= ~WS_VISIBLE;
        SDL_HideWindow(hwnd->sdl);
        break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        hwnd->style |= WS_VISIBLE;
        SDL_ShowWindow(hwnd->sdl);
        SDL_MinimizeWindow(hwnd->sdl);
        break;
    case SW_RESTORE:
        hwnd->style |= WS_VISIBLE;
        SDL_RestoreWindow(hwnd->sdl);
        break;
    default:
        hwnd->style |= WS_VISIBLE;
        SDL_ShowWindow(hwnd->sdl);
        break;
    }
    return wasVisible;
}

BOOL IsIconic(HWND hwnd)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return FALSE;
    // Asked of SDL, because the stored style does not follow minimising.
    return (SDL_GetWindowFlags(hwnd->sdl) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
}

BOOL SetWindowTextW(HWND hwnd, const wchar_t* text)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return FALSE;
    SDL_SetWindowTitle(hwnd->sdl, platformToUtf8(text ? text : L"").c_str());
    return TRUE;
}

// Reads the title back from SDL, so characters that platformToUtf8 had to replace come back as
// U+FFFD.
std::wstring platformWindowText(HWND hwnd)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return std::wstring();
    return platformFromUtf8(SDL_GetWindowTitle(hwnd->sdl));
}

HWND GetForegroundWindow()
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return nullptr;
    // Null when the focus lies with another program or with an SDL window that is not in the list.
    return platformWindowFromSdl(SDL_GetKeyboardFocus());
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!isLive(hwnd) || !hwnd->sdl)
        return FALSE;
    SDL_RaiseWindow(hwnd->sdl);
    return TRUE;
}

// GetWindowRect's corner is the client area's origin: with the window at (100, 50), the point (10,
// 20) becomes (110, 70). It also checks the handle, and on failure the point is left alone.
BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    RECT r;
    if (!point || !GetWindowRect(hwnd, &r))
        return FALSE;
    point->x += r.left;
    point->y += r.top;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    RECT r;
    if (!point || !GetWindowRect(hwnd, &r))
        return FALSE;
    point->x -= r.left;
    point->y -= r.top;
    return TRUE;
}

// Counts, as Win32 does: from 0, two hides lead to -2, and one show gives -1, still hidden. Each
// hide needs its own show.
int ShowCursor(BOOL show)
{
    Layer& l = layer();
    l.cursorCount += show ? 1 : -1;
    applyCursor();
    return l.cursorCount;
}

BOOL SetCursorPos(int x, int y)
{
    if (!SDL_WasInit(SDL_INIT_VIDEO))
        return FALSE;
    // A window under the point takes the position relative to itself, which
    // also works where the pointer cannot be moved globally.
    for (const auto& w : layer().windows) {
        RECT r;
        if (w->sdl && GetWindowRect(w.get(), &r) && x >= r.left && y >= r.top && x < r.right &&
            y < r.bottom) {
            SDL_WarpMouseInWindow(w->sdl, x - r.left, y - r.top);
            return TRUE;
        }
    }
    // Reached when no window lies under the point; SDL answers with a negative value where the
    // platform cannot move the pointer globally.
    return SDL_WarpMouseGlobal(x, y) == 0 ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point || !SDL_WasInit(SDL_INIT_VIDEO))
        return FALSE;
    int x = 0;
    int y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    point->x = x;
    point->y = y;
    return TRUE;
}

// Copies the rectangle, or lifts the clip when given null. It returns TRUE even if no window lies
// under the clip yet; the clip is kept, and a later SetWindowPos tries again.
BOOL ClipCursor(const RECT* rect)
{
    Layer& l = layer();
    if (rect) {
        l.clipped = true;
        l.clip = *rect;
    } else {
        l.clipped = false;
    }
    applyClip();
    return TRUE;
}

BOOL GetClipCursor(RECT* rect)
{
    if (!rect)
        return FALSE;
    Layer& l = layer();
    if (l.clipped) {
        *rect = l.clip;
    } else {
        // Without a clip the first display's desktop size is given, or an empty rectangle while
        // video is not up.
        int w = 0;
        int h = 0;
        SDL_DisplayMode mode;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        *rect = RECT{0, 0, w, h};
    }
    return TRUE;
}

// Builds a 32-bit image from two one-bit masks. andMask and xorMask must each hold height rows of
// the stride computed below; they are read here and not kept.
HCURSOR CreateCursor(HINSTANCE, int hotX, int hotY, int width, int height, const void* andMask,
                     const void* xorMask)
{
    if (width <= 0 || height <= 0 || !andMask || !xorMask || !platformInitVideo())
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    const auto* a = static_cast<const uint8_t*>(andMask);
    const auto* x = static_cast<const uint8_t*>(xorMask);
    // Each row takes whole bytes: a width of 20 gives (20 + 7) / 8 = 3.
    const int stride = (width + 7) / 8;
    for (int row = 0; row < height; ++row) {
        auto* px = reinterpret_cast<uint8_t*>(static_cast<char*>(s->pixels) + row * s->pitch);
        for (int col = 0; col < width; ++col) {
            const int byte = row * stride + col / 8;
            // The leftmost pixel is the top bit: column 10 lies in byte 1, bit 5.
            const int bit = 7 - col % 8;
            const bool andBit = (a[byte] >> bit) & 1;
            const bool xorBit = (x[byte] >> bit) & 1;
            uint8_t* p = px + col * 4;
            // AND 1 / XOR 0 leaves the screen: transparent.  Inverted pixels
            // (AND 1 / XOR 1) cannot be drawn here and show black.
            const bool transparent = andBit && !xorBit;
            // AND 0 gives an opaque pixel: white with XOR 1, black with XOR 0.
            const uint8_t v = (!andBit && xorBit) ? 255 : 0;
            p[0] = p[1] = p[2] = v;
            p[3] = transparent ? 0 : 255;
        }
    }
    auto* cursor = new PlatformCursor;
    // When SDL cannot make the cursor this stays null inside a valid handle, which is why users of
    // a cursor test the inner pointer too.
    cursor->cursor = SDL_CreateColorCursor(s, hotX, hotY);
    SDL_FreeSurface(s);
    return cursor;
}

BOOL DestroyCursor(HCURSOR cursor)
{
    if (!cursor)
        return FALSE;
    Layer& l = layer();
    // Forgets the cursor so that applyCursor does not follow a freed pointer.
    if (l.currentCursor == cursor)
        l.currentCursor = nullptr;
    if (cursor->cursor) {
        if (SDL_WasInit(SDL_INIT_VIDEO)) {
            // Puts the default cursor in place first if this one is showing, so SDL is not left
            // with a freed one.
            if (SDL_GetCursor() == cursor->cursor)
                SDL_SetCursor(SDL_GetDefaultCursor());
            SDL_FreeCursor(cursor->cursor);
        }
    }
    delete cursor;
    return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor)
{
    Layer& l = layer();
    HCURSOR previous = l.currentCursor;
    // Stored even while video is down, so that applyCursor can set it later.
    l.currentCursor = cursor;
    if (cursor && cursor->cursor && SDL_WasInit(SDL_INIT_VIDEO))
        SDL_SetCursor(cursor->cursor);
    return previous;
}

// Looks up icons by resource number: a name that is really a small integer, up to 0xFFFF, as
// MAKEINTRESOURCEW makes it. The layer keeps ownership of what it returns, so callers must not
// destroy it.
HICON LoadIconW(HINSTANCE, const wchar_t* name)
{
    if (name == IDI_APPLICATION)
        return &layer().stockIcon;
    const auto id = reinterpret_cast<uintptr_t>(name);
    if (id > 0xFFFF)
        return nullptr;  // icons by name do not exist here
    auto it = layer().icons.find(id);
    return it == layer().icons.end() ? nullptr : it->second;
}

// Takes ownership of the icon and destroys the one it replaces. A null icon just removes the
// entry.
void platformRegisterIcon(uintptr_t id, HICON icon)
{
    Layer& l = layer();
    auto it = l.icons.find(id);
    if (it != l.icons.end()) {
        // Registering the same icon again must not reach DestroyIcon, which would leave the map
        // with a freed pointer.
        if (it->second == icon)
            return;
        DestroyIcon(it->second);
        l.icons.erase(it);
    }
    if (icon)
        l.icons[id] = icon;
}

bool platformSetWindowIcons(HWND hwnd, uintptr_t id)
{
    HICON icon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
    if (!icon || !isLive(hwnd))
        return false;
    // Both sizes go through the window's procedure, so it can see or handle them; DefWindowProcW
    // acts on the big one.
    SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    return true;
}

BOOL SystemParametersInfoW(UINT action, UINT, void* data, UINT)
{
    if (action != SPI_GETWORKAREA || !data)
        return FALSE;
    // Comes before video is started, so a test that sets an area needs no display.
    if (const std::optional<RECT>& area = layer().workAreaForTest) {
        *static_cast<RECT*>(data) = *area;
        return TRUE;
    }
    if (!platformInitVideo())
        return FALSE;
    SDL_Rect area;
    if (SDL_GetDisplayUsableBounds(0, &area) != 0)
        return FALSE;
    *static_cast<RECT*>(data) = RECT{area.x, area.y, area.x + area.w, area.y + area.h};
    return TRUE;
}

void platformSetWorkAreaForTest(const RECT* area)
{
    if (area)
        layer().workAreaForTest = *area;
    else
        layer().workAreaForTest.reset();
}

void Sleep(DWORD milliseconds) { SDL_Delay(milliseconds); }

// Writes the eight characters and a terminating zero, so `name` must have room for nine bytes.
BOOL GetKeyboardLayoutNameA(char* name)
{
    if (!name)
        return FALSE;
    const std::string& active = layer().activeLayout;
    std::copy(active.begin(), active.end(), name);
    name[active.size()] = '\0';
    return TRUE;
}

// Tunes the C library's allocator so that large buffers freed and allocated again reuse memory the
// process already holds. Blocks under 16 MiB come from the heap and not from a mapping of their
// own, the heap grows with 16 MiB to spare, and it is given back once more than 64 MiB lie free at
// its top.
void platformKeepFrameMemory()
{
    mallopt(M_MMAP_THRESHOLD, 16 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
}

// Accepts exactly eight hexadecimal digits, such as "00000409", and gives null for anything else.
// The same text yields the same handle, which the layer owns; with KLF_ACTIVATE it also becomes
// the name GetKeyboardLayoutNameA reports.
HKL LoadKeyboardLayoutA(const char* id, UINT flags)
{
    if (!id)
        return nullptr;
    const std::string text(id);
    if (text.size() != 8 || !std::all_of(text.begin(), text.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        }))
        return nullptr;
    Layer& l = layer();
    auto& slot = l.layouts[text];
    if (!slot)
        slot = std::make_unique<PlatformKeyboardLayout>(PlatformKeyboardLayout{text});
    if (flags & KLF_ACTIVATE)
        l.activeLayout = text;
    return slot.get();
}

// Copies tightly packed pixels, four bytes each, into a new icon that the caller owns until it is
// registered or destroyed.
HICON platformCreateIconRGBA(int width, int height, const uint8_t* rgba)
{
    if (width <= 0 || height <= 0 || !rgba)
        return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return nullptr;
    // Row by row, because SDL may pad its rows: pitch can be larger than width * 4.
    for (int row = 0; row < height; ++row)
        SDL_memcpy(static_cast<char*>(s->pixels) + row * s->pitch, rgba + row * width * 4,
                   static_cast<size_t>(width) * 4);
    auto* icon = new PlatformIcon;
    icon->surface = s;
    return icon;
}

// For icons still in the caller's hands. One that was registered belongs to the layer's map and is
// released by registering null under its number.
BOOL DestroyIcon(HICON icon)
{
    if (!icon || icon->stock)
        return FALSE;
    SDL_FreeSurface(icon->surface);
    delete icon;
    return TRUE;
}

SDL_Window* platformSdlWindow(HWND hwnd) { return isLive(hwnd) ? hwnd->sdl : nullptr; }

// The way back from SDL's window to the handle, used for event ids and focus queries. It accepts
// null, which SDL returns when no window has the focus.
HWND platformWindowFromSdl(SDL_Window* window)
{
    if (!window)
        return nullptr;
    for (const auto& w : layer().windows)
        if (w->sdl == window)
            return w.get();
    return nullptr;
}
