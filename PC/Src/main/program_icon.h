#pragma once
// The program's icon: the picture "icons/gloamwick.png" of the resources,
// made into icon resource 101 of the program, and set on the game window.
//
// Main thread only; after the resources are mounted and the image library
// started (the render system starts it).

#include <cstdint>

#include "platform/win32/win32.h"

namespace TProgramIcon {

// The program's icon resource number.
constexpr uintptr_t kIconId = 101;

// Decodes the picture and registers it as icon 101; false (logged) when the
// picture cannot be read or decoded.
bool Register();
// Loads icon 101 and sets it as the window's big, then its small icon;
// nothing when no such icon was registered.
void SetOnWindow(HWND window);

}  // namespace TProgramIcon
