#pragma once
// The skeleton puzzle's view: its start-up build, the state-27 view
// handlers, the figure and slot operations, and its saved state.  The
// functions call into TSkeletonHieroglyphPuzzle's one instance.
//
// Main thread only.

#include <cstdint>

namespace TSkeletonHieroglyphView {

// Reads the puzzle's description and builds its scene.
void Load();
// View enter, update and leave of the puzzle.
void Initialize();
void Update(double seconds);
void Uninitialize();
// GoDown over the exit (nothing in the way), else Idle.
int32_t GetCursorKind();

// The first unlocked figure opaque at the point (2147483647 for none).
int32_t SkeletonAt(int32_t x, int32_t y);
// Sets used on the first slot hit at the point; 1 when there was one.
int32_t SetStartSlotUsed(int32_t x, int32_t y, int32_t value);
int32_t SetFinishSlotUsed(int32_t x, int32_t y, int32_t value);
// Drops a figure at the point (finish slot, else start slot, else back).
void IsFinishSlotClicked(int32_t figure, int32_t x, int32_t y);
// Drops a figure on a free start slot at the point; 1 when one took it.
int32_t IsStartSlotClicked(int32_t figure, int32_t x, int32_t y);
// 1 when exactly five figures are locked.
int32_t IsGameFinish();

// Puts a dragged piece back before saving.
void DropDraggedSkeleton();
// Hands the puzzle's state to the "skeleton_hieroglyph" section.
void SaveState();
// Restores a start slot.
void LoadStartSlot(int32_t index, int32_t used);
// Restores a finish slot.
void LoadFinishSlot(int32_t index, int32_t used, int32_t locked);
// Restores a piece's lock.
void SetSkeletonLocked(int32_t index, int32_t locked);
// Restores a piece's start position.
void SetSkeletonStartPos(int32_t index, float x, float y, float z);
// Restores a piece's position.
void SetSkeletonCurrentPos(int32_t index, float x, float y, float z);
// Restores a piece's rotation.
void SetSkeletonCurrentRot(int32_t index, float x, float y, float z);
// Restores a piece's size.
void SetSkeletonSize(int32_t index, int32_t width, int32_t height);
// Restores the skip step.
void SetSkipStep(int32_t value);

// Frees the puzzle's pictures (profile or episode changed).
void Unload();
// Starts the skip bar from its first step.
void ResetSkipStep();

}  // namespace TSkeletonHieroglyphView
