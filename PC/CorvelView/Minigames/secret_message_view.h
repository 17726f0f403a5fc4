#pragma once
// The secret-message puzzle's view: its start-up build, the state-27 view
// handlers, the letter and slot operations, and its saved state.  The
// functions call into TSecretMessagePuzzle's one instance.
//
// Main thread only.

#include <cstdint>

namespace TSecretMessageView {

// Reads the puzzle's description and builds its scene.
void Load();
// View enter, update and leave of the puzzle.
void Initialize();
void Update(double seconds);
void Uninitialize();
// GoDown over the exit (nothing in the way), else Idle.
int32_t GetCursorKind();
// Frees the final slot at the point; the first unlocked letter opaque there
// (2147483647 for none).
int32_t GetItemIndex(int32_t x, int32_t y);
// Drops a letter at the point (a free final slot keeps it, else it returns).
void IsFinishSlotClicked(int32_t letter, int32_t x, int32_t y);

// Puts a dragged letter back before saving.
void DropDraggedLetter();
// Hands the puzzle's state to the "secret_message" section.
void SaveState();
// Restores a start slot.
void LoadStartSlot(int32_t index, int32_t used);
// Restores a finish slot.
void LoadFinishSlot(int32_t index, int32_t used, int32_t locked);
// Restores a letter's lock.
void SetLetterLocked(int32_t index, int32_t locked);
// Restores a letter's start position.
void SetLetterStartPos(int32_t index, float x, float y, float z);
// Restores a letter's start rotation.
void SetLetterStartRot(int32_t index, float x, float y, float z);
// Restores a letter's position.
void SetLetterCurrentPos(int32_t index, float x, float y, float z);
// Restores a letter's rotation.
void SetLetterCurrentRot(int32_t index, float x, float y, float z);
// Restores the skip step.
void SetSkipStep(int32_t value);

// Frees the puzzle's pictures (profile or episode changed).
void Unload();
// Starts the skip bar from its first step.
void ResetSkipStep();

}  // namespace TSecretMessageView
