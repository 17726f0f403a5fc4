#pragma once
// The current and the requested level, the level-changed flag and the
// visits per level.
//
// Main thread only.

#include <cstdint>

namespace TLevelsManager {

// One visit counter per level.
void Initialize();
// Frees them.
void Shutdown();
// The current level, 2147483647 when none.
int32_t GetCurrentLevel();
// The requested level, 2147483647 when none.
int32_t GetRequestedLevel();
// The number of levels.
int32_t GetLevelsQuantity();
// Sets it.
void SetLevelsQuantity(int32_t count);
// 1 when the last applied request changed the level.
int32_t ShouldChangeLevel();
// Requests a level.
void RequestLevel(int32_t index);
// Requests the first level of that name; unchanged when none.
void RequestLevelByName(const char* name);
// A level's name.
const char* GetLevelName(int32_t index);
// The current level's name.
const char* GetCurrentLevelName();
// The first level of that name, 2147483647 when none.
int32_t GetLevelIndex(const char* name);
// How often a level was entered.
int32_t GetLevelVisits(int32_t index);
// Counts a visit of the current level.
void IncrementCurrentLevelVisits();
// The requested level becomes current; the flag tells whether it changed.
void ApplyRequestedLevel();
// Writes the levels' blobs.
void Save();
// Reads them back from the loaded save.
void Load();

}  // namespace TLevelsManager
