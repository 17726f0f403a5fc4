#pragma once
// The pointer event the controllers pass to screens and overlays, made from
// the input listener's per-frame flags and the game window's last mouse
// position: kind 0 left pressed, else 1 left released, else 3 right
// released, else 6 (a move only; a right press alone is a move too).
//
// Main thread only.

#include <cstdint>

struct TPointerEvent {
    static constexpr int32_t kLeftPressed = 0;
    static constexpr int32_t kLeftReleased = 1;
    static constexpr int32_t kRightReleased = 3;
    static constexpr int32_t kMove = 6;

    int32_t kind;
    int32_t x;  // pixels of the 1024 x 768 logical screen
    int32_t y;

    // This frame's event; at (0, 0) while the game has no render window.
    static TPointerEvent Read();
};
