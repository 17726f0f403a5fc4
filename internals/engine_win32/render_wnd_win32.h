#pragma once
// The desktop half of the engine's render window: it owns the top-level
// window, turns its messages into the input notifications of RenderWnd,
// pumps the message queue once per frame, keeps the client area at a fixed
// size and switches the window's style around full screen.  It does not draw;
// the device window derives from it.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/render_wnd.h"
#include "platform/win32/win32.h"

class RenderWndWin32 : public RenderWnd {
public:
    // Opens a visible window with a caption at (x, y) whose client area is
    // width x height.  Throws std::runtime_error when the window system
    // refuses the window.
    RenderWndWin32(const std::wstring& title, int32_t x, int32_t y, int32_t width, int32_t height);
    ~RenderWndWin32() override;

    bool isMinimized() override;
    // Re-applies the cursor clip; always draws.
    bool beforeRenderStages() override;
    // The message pump, then the frame's one mouse move.  A frame takes at
    // most one typed character and one change of each key and each button,
    // and no move after a button's change, so the frame's pointer lies where
    // its button went down or up; the pump stops before the message that
    // would break that, which the next frame's pump delivers first.
    void afterRenderStages() override;
    void setCursorPosition(int32_t x, int32_t y) override;
    void showCursor(bool show) override;
    void setClientSize(int32_t width, int32_t height) override;
    void onActivate(bool active) override;

    // Maps client coordinates to the logical screen (identity here).
    virtual uint32_t clientToLogicalX(uint32_t x);
    virtual uint32_t clientToLogicalY(uint32_t y);

    // Borderless top-most popup of the size at (0, 0); style and rectangle
    // are saved first.
    void prepareWindowForFullscreen(ScreenSize size);
    // Saved style and position back with a client area of the size.
    void restoreFromFullscreen(ScreenSize size);
    void saveState();
    void restoreState(int32_t clientWidth, int32_t clientHeight);

    // Confines the cursor to a rectangle relative to the window's top-left.
    void setCursorClip(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void releaseCursorClip();

    HWND getHwnd() const { return hwnd_; }
    int32_t getClientWidth() const { return clientWidth_; }
    int32_t getClientHeight() const { return clientHeight_; }
    bool isInSizeMove() const { return inSizeMove_; }
    bool isClipSuspended() const { return clipSuspended_; }
    bool hasSavedState() const { return savedState_.has_value(); }

    // The window procedure of the window class.
    static LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    static constexpr DWORD kWindowedStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    static constexpr DWORD kFullscreenStyle = WS_POPUP | WS_VISIBLE | WS_SYSMENU;

private:
    struct MousePosition {
        uint32_t x;
        uint32_t y;
    };
    struct SavedState {
        int32_t left;
        int32_t top;
        int32_t width;
        int32_t height;
        DWORD style;
    };

    // What one pump has delivered of the input that the game reads once a
    // frame.
    struct FrameInput {
        bool character = false;
        bool left = false;
        bool middle = false;
        bool right = false;
        std::set<WPARAM> keys;
    };

    // Whether the message still fits in the frame's input; records it.
    bool takeInput(const MSG& msg, FrameInput& taken) const;
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onSizeMoveEnd();
    void releaseButtons(WPARAM keyState, uint32_t x, uint32_t y);

    std::optional<MousePosition> pendingMouseMove_;
    HWND hwnd_ = nullptr;
    bool inSizeMove_ = false;
    std::optional<SavedState> savedState_;
    std::optional<RECT> clipRect_;
    bool clipSuspended_ = false;
    bool leftButtonDown_ = false;
    bool middleButtonDown_ = false;
    bool rightButtonDown_ = false;
    int32_t clientWidth_ = 0;
    int32_t clientHeight_ = 0;
};
