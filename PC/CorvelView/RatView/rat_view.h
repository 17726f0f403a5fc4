#pragma once
// The plague-rat construction panel.
//
// Main thread only.

#include <cstdint>

namespace TRatView {

// Builds the panel.
void Initialize();
// Shows it.
void Show();
// Hides it.
void Hide();
// True while shown.
bool IsVisible();
// Updates it while shown.
void Update(double seconds);
// Draws it while shown.
void Render();
// A pointer event for the panel.
void SetMouseState(int32_t kind, int32_t x, int32_t y);

// Deletes the panel's GUI (profile or episode changed).
void Shutdown();

}  // namespace TRatView
