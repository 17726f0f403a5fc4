#pragma once
// The HUD over levels, scenes and puzzles.
//
// Main thread only.

#include <cstdint>

namespace THudView {

// Builds the HUD.
void Initialize();
// Frees it.
void Shutdown();
// Draws it.
void Render();
// Steps the HUD; whether it took the frame's pointer input.
bool Update(double seconds);
// The hidden-object scene's HUD: built on the scene's view enter, stepped
// every frame (whether it took the frame's pointer input), freed on leave.
void InitializeForHiddenObjects();
bool UpdateForHiddenObjects(double seconds);
void ShutdownForHiddenObjects();
// 1 while the pointer is over the HUD.
int32_t IsCursorOverHud();
// A pointer event for the HUD.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The inventory item dragged from the HUD, or null.
const char* GetDraggedItem();
// Ends that drag.
void DropDraggedItem();
// 1 while blood detection is on.
int32_t IsBloodDetectOn();
// 1 while the V-strike is on.
int32_t IsVStrikeOn();
// 1 while the V-smell is on.
int32_t IsVSmellOn();
// Switches the three modes off.
void ResetAbilities();
// Opens the map.
void OnClickMap();
// The map button's flag.
bool WasMapButtonClicked();
// Clears it.
void ResetMapButtonClicked();
// Checks or unchecks the journal button (new journal content).
void SetJournalButtonChecked(bool checked);
// Checks or unchecks the map button.
void SetMapButtonChecked(bool checked);
// Shows or hides a HUD button.
void SetHUDButtonVisible(const char* button, bool visible);
// Starts sliding the inventory panel closed (a text that blocks input shows).
void SlideInventoryClosed();
// Starts sliding it open again.
void SlideInventoryOpen();

}  // namespace THudView
