#pragma once
// A window class for the platform tests whose procedure records every
// message it is sent, in order, and keeps its window on WM_CLOSE, so that a
// test sees each close that comes.
//
// Main thread only, as the windows are.

#include <vector>

#include "platform/win32/win32.h"

namespace recording_window {

// The messages the recording windows received, oldest first; a test clears
// it in its set-up.
inline std::vector<MSG>& received()
{
    static std::vector<MSG> messages;
    return messages;
}

inline LRESULT recordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    received().push_back(m);
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the recording procedure under the class name `name`.
inline void registerClass(const wchar_t* name)
{
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordingProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = name;
    RegisterClassW(&wc);
}

}  // namespace recording_window
