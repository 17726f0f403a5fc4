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

// The two label fonts, names in the font table: the first is the font of
// every label and the colour of completed ones, the second the colour of
// labels still to find.  "" until set.
const char* GetFoundFont();
const char* GetNotFoundFont();
// Sets them (the HOB file reader; shared by all HOBs, the last file wins).
void SetLabelFonts(const char* foundFont, const char* notFoundFont);
// Whether the current round of the current HOB is finished.
bool IsCurrentRoundFinished();
// Marks the current round finished.
void SetHOBFinished();

}  // namespace THiddenObjectsManager
