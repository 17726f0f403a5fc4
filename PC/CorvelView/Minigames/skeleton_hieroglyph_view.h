#pragma once
// The skeleton puzzle's view and its saved state.
//
// Main thread only.

#include <cstdint>

namespace TSkeletonHieroglyphView {

// Reads the puzzle's description and builds its scene.
void Load();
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
