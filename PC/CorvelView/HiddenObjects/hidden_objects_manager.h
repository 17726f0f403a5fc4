#pragma once
// The hidden-object games: which game and round is played, which rounds are
// finished, and their save blobs.
//
// Main thread only.

#include <cstdint>

namespace THiddenObjectsManager {

// Builds the bookkeeping and loads every scene's description.
void Initialize();
// Frees it.
void Shutdown();
// Selects the game and round and requests `GameState::HiddenObjectsScene`.
void GoToHob(const char* game, const char* round);
// Whether that round is finished.
bool IsHobFinished(const char* game, const char* round);
// Writes the finished-rounds table as the save blob "hobs_finished".
void SaveFinished();
// Writes the prepared rounds as their save blobs.
void SaveRounds();
// Reads the finished-rounds blob back.
void LoadFinished();
// Reads the prepared rounds back.
void LoadRounds();

}  // namespace THiddenObjectsManager
