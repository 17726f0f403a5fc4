#pragma once
// The interactive objects of every level of the episode: one heap table of
// levels x 150 records, object i of level l at entry l x 150 + i.  Objects
// are found by name over all levels in table order, so the lower level wins.
// The table is saved and loaded whole as bytes.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/interactive_object_model.h"

namespace TInteractiveObjectsModel {

constexpr int32_t kObjectsPerLevel = 150;
// "No object" of the index lookup.
constexpr int32_t kNoIndex = 2147483647;

// Allocates that many levels of reset records (a table held before is freed).
void Allocate(int32_t levels);
// Frees them; no levels.
void Free();
// The per-frame hook of `GameState::Level`'s model update.
void Update();
// The record of object `index` of `level`; null (logged) outside the table.
TInteractiveObjectModel* GetObject(int32_t level, int32_t index);
// The first record of that name over all levels, or null (logged).
TInteractiveObjectModel* GetInteractiveObjectModel(const char* name);
// That record's table position, or 2147483647 (logged).
int32_t GetInteractiveObjectIndex(const char* name);
// The number of levels allocated.
int32_t GetLevelsQuantity();
// Writes the level count and the records as the save blobs
// "interactive_objects_quantity" and "interactive_objects".
void Save();
// Reads the records back from the loaded save, when it was saved for as many
// levels as the table has (else both blobs are refused, logged); current
// states out of range become none (logged).
void Load();

}  // namespace TInteractiveObjectsModel
