#pragma once

// Asks the window `window` on `display` to close, as a window manager's close box does
// (a WM_DELETE_WINDOW message). False when the display cannot be opened.
bool RequestWindowClose(const char* display, unsigned long window);
