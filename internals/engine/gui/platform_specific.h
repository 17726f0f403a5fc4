#pragma once
// The window system's active keyboard layout, read and switched for the GUI.
// A layout is named by its identifier text, eight hexadecimal digits
// ("00000409" is US English), and compared as text.  Edit boxes switch to
// their GUI's layout while they have the focus and back when they lose it.
//
// Main thread only.

#include <string>

namespace Gui {
namespace PlatformSpecific {

// The layout a GUI uses unless told otherwise.
inline constexpr char kDefaultKeyboardLayout[] = "00000409";
extern std::string defaultKeyboardLayout;

// The active layout's identifier; empty (after a failed debug check) when the
// window system cannot tell.
std::string getKeyboardLayout();

// Makes the layout the active one.  False when it cannot be loaded (nothing
// changed) or when it loaded but another one is active afterwards (the
// previous layout is then set again, once).
bool setKeyboardLayout(const std::string& layout);

// Whether the layout could be made the active one; the previous layout is
// active again afterwards in every case.
bool canSetKeyboardLayout(const std::string& layout);

}  // namespace PlatformSpecific
}  // namespace Gui
