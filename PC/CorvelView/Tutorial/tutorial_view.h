#pragma once
// Tutorials and the tutorials already shown.
//
// Main thread only.

#include <cstdint>

namespace TTutorialView {

// Builds the overlay.
void Initialize();
// Steps it.
void Update(double seconds);
// Draws it.
void Render();
// Frees it.
void Shutdown();
// True while a tutorial is shown.
bool IsShown();
// A pointer event for the tutorial.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Queues a tutorial.
void ShowTutorial(const char* name);
// Hides the tutorial and tells the scripts.
void OnFinished();
// Records a tutorial as shown.
void AddShownTutorial(const char* id);
// Writes the shown tutorials to the shared save.
void Save();

}  // namespace TTutorialView
