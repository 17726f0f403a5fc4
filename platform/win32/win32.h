#pragma once
// The window and input layer: the handful of window-system operations the
// engine calls, shaped like the classic desktop window API and implemented
// over SDL2.  Windows are SDL windows created with OpenGL support; their
// events become window messages delivered to the window procedure of their
// class through PeekMessageW/DispatchMessageW, in arrival order.
//
// Frames: SDL sizes and positions a window by its client area and the window
// manager draws its decorations outside it, so the frame adds nothing here:
// AdjustWindowRect leaves a rectangle as it is and a window's outer rectangle
// is its client area placed on the screen.
//
// Main thread only.

#include <cstdint>
#include <string>

struct SDL_Window;

struct PlatformWindow;
struct PlatformCursor;
struct PlatformIcon;
struct PlatformInstance;
struct PlatformMenu;
struct PlatformBrush;

using HWND = PlatformWindow*;
using HCURSOR = PlatformCursor*;
using HICON = PlatformIcon*;
using HINSTANCE = PlatformInstance*;
using HMODULE = PlatformInstance*;
using HMENU = PlatformMenu*;
using HBRUSH = PlatformBrush*;

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using LONG = int32_t;
using UINT = unsigned int;
using ATOM = uint16_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const wchar_t* lpszMenuName;
    const wchar_t* lpszClassName;
};

// Word packing of message parameters.
constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi)
{
    return static_cast<LPARAM>(static_cast<uint32_t>(lo) | (static_cast<uint32_t>(hi) << 16));
}

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETICON = 0x0080;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// WM_SIZE kinds, WM_ACTIVATE states, WM_SETICON kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;
constexpr WPARAM ICON_SMALL = 0;
constexpr WPARAM ICON_BIG = 1;

// Mouse key-state bits of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
constexpr int WHEEL_DELTA = 120;

// Virtual-key codes.
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_RBUTTON = 0x02;
constexpr WPARAM VK_MBUTTON = 0x04;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_CLEAR = 0x0C;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_PAUSE = 0x13;
constexpr WPARAM VK_CAPITAL = 0x14;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_SNAPSHOT = 0x2C;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A.
constexpr WPARAM VK_LWIN = 0x5B;
constexpr WPARAM VK_RWIN = 0x5C;
constexpr WPARAM VK_APPS = 0x5D;
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SEPARATOR = 0x6C;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F24
constexpr WPARAM VK_F2 = 0x71;
constexpr WPARAM VK_F3 = 0x72;
constexpr WPARAM VK_F4 = 0x73;
constexpr WPARAM VK_F5 = 0x74;
constexpr WPARAM VK_F6 = 0x75;
constexpr WPARAM VK_F7 = 0x76;
constexpr WPARAM VK_F8 = 0x77;
constexpr WPARAM VK_F9 = 0x78;
constexpr WPARAM VK_F10 = 0x79;
constexpr WPARAM VK_F11 = 0x7A;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_SCROLL = 0x91;
constexpr WPARAM VK_LSHIFT = 0xA0;
constexpr WPARAM VK_RSHIFT = 0xA1;
constexpr WPARAM VK_LCONTROL = 0xA2;
constexpr WPARAM VK_RCONTROL = 0xA3;
constexpr WPARAM VK_LMENU = 0xA4;
constexpr WPARAM VK_RMENU = 0xA5;
constexpr WPARAM VK_OEM_1 = 0xBA;       // ;:
constexpr WPARAM VK_OEM_PLUS = 0xBB;    // =+
constexpr WPARAM VK_OEM_COMMA = 0xBC;   // ,<
constexpr WPARAM VK_OEM_MINUS = 0xBD;   // -_
constexpr WPARAM VK_OEM_PERIOD = 0xBE;  // .>
constexpr WPARAM VK_OEM_2 = 0xBF;       // /?
constexpr WPARAM VK_OEM_3 = 0xC0;       // `~
constexpr WPARAM VK_OEM_4 = 0xDB;       // [{
constexpr WPARAM VK_OEM_5 = 0xDC;       // backslash |
constexpr WPARAM VK_OEM_6 = 0xDD;       // ]}
constexpr WPARAM VK_OEM_7 = 0xDE;       // '"
constexpr WPARAM VK_OEM_102 = 0xE2;     // <> of the extra key on 102-key boards

// SetWindowPos flags and its z-order handles.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_BOTTOM = reinterpret_cast<HWND>(static_cast<intptr_t>(1));
inline HWND const HWND_TOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-1));
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

// GetWindowLongW/SetWindowLongW indices.
constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// PeekMessageW flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Integer resource identifiers in place of names.
inline const wchar_t* MAKEINTRESOURCEW(uintptr_t id) { return reinterpret_cast<const wchar_t*>(id); }
// The stock application icon for LoadIconW.
inline const wchar_t* const IDI_APPLICATION = MAKEINTRESOURCEW(32512);

// SystemParametersInfoW actions.
constexpr UINT SPI_GETWORKAREA = 0x0030;

// Keyboard layouts.
struct PlatformKeyboardLayout;
using HKL = PlatformKeyboardLayout*;
constexpr UINT KLF_ACTIVATE = 0x00000001;
constexpr int KL_NAMELENGTH = 9;

// --- module -----------------------------------------------------------------
// The running program's instance token (any name gives the same token).
HINSTANCE GetModuleHandleW(const wchar_t* moduleName);

// --- window classes and windows ----------------------------------------------
// Registers a class by name; 0 when the name is empty or already registered.
ATOM RegisterClassW(const WNDCLASSW* wndClass);
BOOL UnregisterClassW(const wchar_t* className, HINSTANCE instance);

// Creates a top-level window of a registered class with its outer rectangle
// at (x, y, width, height).  Sends WM_CREATE.  Null when the class is unknown
// or the window system refuses the window (the reason is logged).
HWND CreateWindowExW(DWORD exStyle, const wchar_t* className, const wchar_t* windowName,
                     DWORD style, int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Sends WM_DESTROY and WM_NCDESTROY, then closes the window; queued messages
// for it are discarded.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProcW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window procedure at once.
LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Appends a message to the thread's queue.
BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Moves pending window-system events into the queue, then takes the first
// message for the window (null: any) whose number lies in [filterMin,
// filterMax] (0, 0: all).
BOOL PeekMessageW(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Posts WM_CHAR for the keys that type a control character (Enter, Backspace,
// Tab, Escape); printable characters come as WM_CHAR from text input.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);

// Window properties by name.
BOOL SetPropW(HWND hwnd, const wchar_t* name, void* data);
void* GetPropW(HWND hwnd, const wchar_t* name);
void* RemovePropW(HWND hwnd, const wchar_t* name);

LONG GetWindowLongW(HWND hwnd, int index);
// Applies a style change: without WS_CAPTION the window has no decorations.
LONG SetWindowLongW(HWND hwnd, int index, LONG value);

BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsIconic(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, const wchar_t* text);
std::wstring platformWindowText(HWND hwnd);
HWND GetForegroundWindow();
BOOL SetForegroundWindow(HWND hwnd);
BOOL ClientToScreen(HWND hwnd, POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);

// --- cursor and icons ----------------------------------------------------------
// Display counter: the cursor shows while it is >= 0.  Returns the new count.
int ShowCursor(BOOL show);
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* point);
// Confines the cursor to a screen rectangle; null releases it.
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
// A monochrome cursor from AND and XOR masks of width/8 bytes a row.
HCURSOR CreateCursor(HINSTANCE instance, int hotX, int hotY, int width, int height,
                     const void* andMask, const void* xorMask);
BOOL DestroyCursor(HCURSOR cursor);
HCURSOR SetCursor(HCURSOR cursor);
// The stock application icon, or an icon registered under an integer
// resource identifier (the program's own icons); null for anything else.
HICON LoadIconW(HINSTANCE instance, const wchar_t* name);
// Makes an icon loadable with LoadIconW (instance, MAKEINTRESOURCEW (id)); the
// layer owns it from then on.
void platformRegisterIcon(uintptr_t id, HICON icon);
// An icon from 32-bit RGBA pixels, rows top first (the program's icon image).
HICON platformCreateIconRGBA(int width, int height, const uint8_t* rgba);
BOOL DestroyIcon(HICON icon);
// Loads the registered icon `id` and sets it as the window's big, then its
// small icon (WM_SETICON through the window procedure), as after a window
// style change that may have lost them; false when no such icon exists.
bool platformSetWindowIcons(HWND hwnd, uintptr_t id);

// --- system -------------------------------------------------------------------
// SPI_GETWORKAREA: the usable area of the primary display into a RECT.
BOOL SystemParametersInfoW(UINT action, UINT param, void* data, UINT winIni);
// For tests: while an area is set, SPI_GETWORKAREA answers it instead of the
// display's usable bounds (a desktop smaller than the game window); null goes
// back to the display.  The window rectangle follows the window's own size.
void platformSetWorkAreaForTest(const RECT* area);
void Sleep(DWORD milliseconds);

// The active keyboard layout as eight hexadecimal digits ("00000409" at
// start).  Typed characters always come from the desktop's own layout; the
// identifier is kept for the programs that switch it.
BOOL GetKeyboardLayoutNameA(char* name);
// Accepts an identifier of eight hexadecimal digits and, with KLF_ACTIVATE,
// makes it the active one; null for anything else.
HKL LoadKeyboardLayoutA(const char* id, UINT flags);

// Process-wide heap settings for drawing with the software rasteriser, for a
// program to call once at start-up (a library never calls it).  The
// rasteriser takes several megabytes of command memory from the heap every
// frame and frees them once the frame is drawn; with the C library's default
// thresholds the freed top of the heap goes back to the system and the next
// frame faults every page in again, which can cost more than the drawing.
// A generous trim threshold and top pad keep that memory.
void platformKeepFrameMemory();

// --- bridges to SDL ------------------------------------------------------------
// The SDL window behind a window handle (null for an unknown handle).
SDL_Window* platformSdlWindow(HWND hwnd);
// The window handle of an SDL window of this layer (null if none).
HWND platformWindowFromSdl(SDL_Window* window);
// Makes sure SDL's video subsystem is up; false when no video driver opens.
bool platformInitVideo();

// The UTF-8 form of a wide string and back.
std::string platformToUtf8(const std::wstring& text);
std::wstring platformFromUtf8(const std::string& text);
