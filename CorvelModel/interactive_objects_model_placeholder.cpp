// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelModel/interactive_objects_model.h"

#include "CorvelModel/game_state.h"
#include "CorvelModel/placeholder_log.h"

namespace {

// Holds just the number passed to Allocate; no records exist behind it.
int32_t levelsQuantity = 0;

}  // namespace

namespace TInteractiveObjectsModel {

void Allocate(int32_t levels)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::Allocate");
    // Stored as given, with no range check, so that GetLevelsQuantity can report it.
    levelsQuantity = levels;
}

void Free()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::Free");
    levelsQuantity = 0;
}

void Update()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::Update");
}

// Returns null for every position, even one below levelsQuantity, so a caller has to cope with
// null here.
TInteractiveObjectModel* GetObject(int32_t level, int32_t index)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::GetObject");
    return nullptr;
}

// Null reads as "not found", the same answer an unknown name gets.
TInteractiveObjectModel* GetInteractiveObjectModel(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::GetInteractiveObjectModel");
    return nullptr;
}

// GameState::None has the same value as kNoIndex, 2147483647, so callers comparing with kNoIndex
// see "no object".
int32_t GetInteractiveObjectIndex(const char* name)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::GetInteractiveObjectIndex");
    return GameState::None;
}

int32_t GetLevelsQuantity()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::GetLevelsQuantity");
    return levelsQuantity;
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::Save");
}

// Reads no blob and leaves levelsQuantity unchanged.
void Load()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsModel::Load");
}

}  // namespace TInteractiveObjectsModel
