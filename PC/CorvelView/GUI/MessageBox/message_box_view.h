#pragma once
// The message box overlay.
//
// Main thread only.

#include <cstdint>

namespace TMessageBoxView {

// Nothing to build.
void InitializeSystem();
// Nothing to free.
void ShutdownSystem();
// Builds the overlay.
void Initialize();
// Steps it.
void Update(double seconds);
// Draws it.
void Render();
// Frees it.
void Shutdown();
// Shows a message box of that type.
void Show(const char* type);
// 1 while a box is shown.
int32_t IsShown();
// A pointer event for the box.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The last closed box's result (0 close, 1 skip, 2 apply, 3 publish, 2147483647 none).
int32_t GetLastResult();
// Sets it to none.
void ResetLastResult();
// Runs the open box's action as if closed.
void ExecuteMessageBoxActionOnWindowClosing();

}  // namespace TMessageBoxView
