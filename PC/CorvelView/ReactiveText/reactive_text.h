#pragma once
// Reactive texts: spoken lines shown over the game.
//
// Main thread only.

#include <cstdint>

namespace TReactiveText {

// Builds the overlay.
void Initialize();
// Frees it.
void Shutdown();
// Draws it.
void Render();
// Steps it; whether it took the frame's pointer input.
bool Update(double seconds);
// A pointer event for the texts.
void SetInput(int32_t kind, int32_t x, int32_t y);
// A click at (x, y).
void SetClick(int32_t x, int32_t y);
// Queues a text.
void Show(const char* textKey, const char* variant, const char* voiceKey, const char* scriptState, double seconds, int32_t flags);
// Drops every text.
void RemoveAll();
// Completes the open texts as if closed.
void NormalReactiveTextCompleteOnCloseButton();

}  // namespace TReactiveText
