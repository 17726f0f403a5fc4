#pragma once
// The interactive objects of every level of the episode: 150 records per level.
//
// Main thread only.

#include <cstdint>

class TInteractiveObjectModel;

namespace TInteractiveObjectsModel {

// Allocates the records of that many levels.
void Allocate(int32_t levels);
// Frees them; no levels.
void Free();
// The per-frame hook of `GameState::Level`'s model update.
void Update();
// The record of object `index` of `level`.
TInteractiveObjectModel* GetObject(int32_t level, int32_t index);
// The first record of that name over all levels, or null (logged).
TInteractiveObjectModel* GetInteractiveObjectModel(const char* name);
// That record's table position, or 2147483647 (logged).
int32_t GetInteractiveObjectIndex(const char* name);
// The number of levels allocated.
int32_t GetLevelsQuantity();
// Writes the level count and the records as save blobs.
void Save();
// Reads them back from the loaded save.
void Load();

}  // namespace TInteractiveObjectsModel
