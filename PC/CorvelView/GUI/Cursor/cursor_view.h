#pragma once
// The game cursor.
//
// Main thread only.

#include <cstdint>

namespace TCursorView {

// Nothing to build.
void InitializeSystem();
// Nothing to free.
void ShutdownSystem();
// Builds the cursor's scene.
void Initialize();
// Chooses the cursor kind under the pointer.
void Update(double seconds);
// Draws the cursor, last of a frame.
void Render();
// Frees the scene.
void Shutdown();
// The cursor's x in pixels of the logical screen.
int32_t GetX();
// The cursor's y.
int32_t GetY();
// The index of a cursor kind's name, `GameState::None` (2147483647) when unknown.
int32_t GetKindByName(const char* name);
// Shows the V-strike hit cursor for one second.
void StartVStrikeHit();

}  // namespace TCursorView
