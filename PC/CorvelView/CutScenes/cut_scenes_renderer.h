#pragma once
// The video cut-scene overlay.
//
// Main thread only.

#include <cstdint>

namespace TCutScenesRenderer {

// Builds the overlay.
void Initialize();
// Plays the scene shown.
void Update(double seconds);
// Draws it.
void Render();
// Releases the cut-scene player.
void Shutdown();
// True while a cut scene plays.
bool IsShown();
// Plays a cut scene.
void ShowScene(const char* name);
// A pointer event for the overlay.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Stops the playing scene.
void StopScene();
// The skip button's action.
void OnClickSkip();

}  // namespace TCutScenesRenderer
