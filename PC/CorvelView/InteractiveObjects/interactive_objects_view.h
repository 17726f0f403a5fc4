#pragma once
// The interactive objects of the level being played.
//
// Main thread only.

#include <cstdint>

namespace TInteractiveObjectsView {

// The level whose objects the next Initialize shows.
void SetCurrentLevel(int32_t level);
// Builds the objects' scene.
void Initialize();
// Frees it.
void Shutdown();
// The pointer position of the frame.
void SetMousePosition(int32_t x, int32_t y);
// A left press this frame.
void SetLeftButtonPressed();
// A left click at (x, y).
void SetLeftClick(int32_t x, int32_t y);
// A right click at (x, y).
void SetRightClick(int32_t x, int32_t y);
// An item dropped at (x, y).
void SetInventoryApplied(int32_t x, int32_t y, const char* item);
// An item dragged over (x, y).
void SetInventoryOver(int32_t x, int32_t y, const char* item);
// The hover position.
void SetHover(int32_t x, int32_t y, int32_t leftHeld);
// Sends the frame's events to the objects.
void Update(double seconds, bool inputEnabled);
// Draws the objects.
void Render();
// Shows or hides the hit masks.
void SetMasksVisible(int32_t visible);
// The cursor kind of the object under the pointer, 2147483647 when none.
int32_t GetCursorUnderMouse();
// 1 when that object is a V-smell spot, 2147483647 when none.
int32_t IsVSmellSpotUnderMouse();
// Whether an object is being dragged.
bool IsAnyObjectDragged();
// The topmost object's name at (x, y), or null.
const char* GetObjectNameAt(int32_t skip, int32_t x, int32_t y);
// Dragged objects return to their saved position.
void RestoreDraggedObjects();
// The slot operations of the scripts take an object's table position
// (level x 150 + index) and act on the slot index modulo 150 of the level shown.
// Sets the draggable flag of all 40 states of that slot.
void SetObjectDraggable(int32_t object, bool draggable);
// Whether (x, y) misses that slot's object (the hit test, inverted).
bool IsPointOutsideObject(int32_t object, int32_t x, int32_t y);
// Sets the cursor kind of that slot's mask look.
void SetObjectMaskCursor(int32_t object, int32_t cursorKind);

}  // namespace TInteractiveObjectsView
