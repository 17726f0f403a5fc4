#pragma once
// The parts of the game's frame loop around the update and the render: the
// frame time limit, the memory lines of the log, and the keys the loop
// itself answers after the render (Alt+F4; with "use_cheats" 1, F11 for
// full screen and F10 for wide-screen support) with the foreground check
// between them.
//
// Main thread only.

#include <cstdint>

#include "platform/win32/win32.h"

namespace TFrameLoop {

// A long stall advances the game by at most this many seconds.
constexpr double kMaxFrameTime = 0.5;
// Seconds between two "[MEM_02]" lines.
constexpr double kMemoryLogInterval = 5.0;

// What the loop keeps from frame to frame.
struct State {
    double memoryCountdown = kMemoryLogInterval;
    bool wideSupport = false;  // the F10 cheat
};

// dt limited to kMaxFrameTime.
double LimitFrameTime(double seconds);

// Logs "<tag> memory used <n> MB" (resident memory) or "<tag> ERROR" at level 3.
void LogMemory(const char* tag);
// Counts the frame off the countdown; logs "[MEM_02]" when it runs out.
void LogMemoryWhenDue(State& state, double seconds);

// The keys after the render, in this order: Alt+F4 (F4 is taken out of the
// held keys even without Alt), F11, the foreground check, F10.  False when
// Alt+F4 ends the loop: Alt is then forgotten and the engine-running flag
// cleared, as for any end of the loop.
bool HandleKeysAfterRender(State& state, HWND gameWindow);

}  // namespace TFrameLoop
