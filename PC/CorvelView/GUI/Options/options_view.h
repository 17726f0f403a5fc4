#pragma once
// The options panel and the options it saves.
//
// Main thread only.

#include <cstdint>

namespace TOptionsView {

// Builds the panel.
void Initialize();
// Frees it.
void Shutdown();
// Steps it.
void Update(double seconds);
// Draws it.
void Render();
// 1 while open.
int32_t IsShown();
// A pointer event for the panel.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The exit button's flag.
bool WasExitClicked();
// Clears it.
void ResetExitClicked();
// Switches full screen to a 1024 x 768 window.
void LeaveFullScreen();
// Stores the desktop size for the wide-screen option.
void ReadDesktopSize();
// Reads the loaded options and applies them.
void LoadOptions();
// Writes the options to the options section.
void SaveOptions();

}  // namespace TOptionsView
