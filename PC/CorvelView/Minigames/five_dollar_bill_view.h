#pragma once
// The five-dollar-bill puzzle's view and its saved state.
//
// Main thread only.

#include <cstdint>

namespace TFiveDollarBillView {

// Reads the puzzle's description and builds its scene.
void Load();
// Hands the puzzle's state to the "five_dollar" section.
void SaveState();
// Restores whether a piece is placed right.
void SetPiecePlacedRight(int32_t index, int32_t placed);
// Restores a piece's place.
void SetPieceCurrent(int32_t index, float rotation, float x, float y);
// Restores a piece's destination.
void SetPieceDest(int32_t index, float rotation, float x, float y);
// Restores a piece's start.
void SetPieceStart(int32_t index, float x, float y);
// Restores the skip step.
void SetSkipStep(int32_t value);

// Frees the puzzle's pictures (profile or episode changed).
void Unload();
// Starts the skip bar from its first step.
void ResetSkipStep();

}  // namespace TFiveDollarBillView
