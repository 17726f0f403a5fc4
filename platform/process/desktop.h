#pragma once
// The desktop's screen size and a message box for errors found before the
// game has a window, over SDL's video subsystem (started for the call and
// stopped again).
//
// Main thread only.

#include <string>

// The desktop display mode of the first display; false when there is no
// display to ask.
bool platformDesktopSize(int* width, int* height);

// Shows an error box with one OK button and waits until it is closed.  With
// no display to show it on (no display server, or a video driver that
// draws nowhere: "dummy", "offscreen"), or when the box fails, the caption
// and text go to standard error instead.  True when the player saw the message either way; false only
// when it could be shown nowhere.
bool platformShowErrorBox(const std::string& caption, const std::string& text);
