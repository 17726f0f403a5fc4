#pragma once
// The bookkeeping of the episode's levels: the current and the requested
// level, the flag telling that the last applied request changed the level,
// the number of levels of the locations list and how often each level was
// entered.  A script or a puzzle requests a level; the view being updated
// applies the request at the end of its update and goes to the loading
// screen when the flag is raised.  The names are those of the locations list
// (TLevelsXmlParser).  Saved as five blobs.
//
// Main thread only.

#include <cstdint>

namespace TLevelsManager {

// "No level".
constexpr int32_t kNoLevel = 2147483647;

// One zeroed visit counter per level (the number set by SetLevelsQuantity).
void Initialize();
// Frees the counters.
void Shutdown();
// No current or requested level and the flag lowered, as at the program's start.
void Reset();
// The current level, 2147483647 when none.
int32_t GetCurrentLevel();
// The requested level, 2147483647 when none.
int32_t GetRequestedLevel();
// The number of levels.
int32_t GetLevelsQuantity();
// Sets it (a negative count is 0).
void SetLevelsQuantity(int32_t count);
// 1 when the last ApplyRequestedLevel changed the current level, else 0.
int32_t ShouldChangeLevel();
// Requests a level; an index outside the list is refused (logged) and the
// request stays as it was.
void RequestLevel(int32_t index);
// Requests the first level of exactly that name; unchanged when none.
void RequestLevelByName(const char* name);
// The locations list's name of a level, "" (logged) outside the list.
const char* GetLevelName(int32_t index);
// The current level's name, "" (logged) when there is none.
const char* GetCurrentLevelName();
// The first level of exactly that name, 2147483647 when none.
int32_t GetLevelIndex(const char* name);
// How often a level was entered; 0 (logged) for a level without a counter.
int32_t GetLevelVisits(int32_t index);
// Counts a visit of the current level (logged and ignored when it has no counter).
void IncrementCurrentLevelVisits();
// The requested level becomes current; the flag is raised only when that
// changed it, so a second call in a row lowers it.
void ApplyRequestedLevel();
// Writes "TLevelsManager_CurrentLevel", "TLevelsManager_RequestedLevel",
// "TLevelsManager_ShouldChangeLevel", "TLevelsManager_MaxLevelsQuantity"
// (4 bytes each) and "TLevelsManager_LevelVisitsQuantity" (4 bytes per level).
void Save();
// Reads the five blobs back from the loaded save.  A save for another number
// of levels, one naming a current or requested level outside the list, or
// one lacking a blob is refused whole (logged) and nothing changes.
void Load();

}  // namespace TLevelsManager
