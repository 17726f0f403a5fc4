// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/LevelsXmlParser/levels_manager.h"

#include "CorvelModel/game_state.h"
#include "CorvelModel/placeholder_log.h"

namespace {

// Both start as "none", so an ApplyRequestedLevel before any request finds them equal and leaves
// the flag at 0.
int32_t currentLevel = GameState::None;
int32_t requestedLevel = GameState::None;
int32_t shouldChange = 0;
int32_t levelsQuantity = 0;

}  // namespace

namespace TLevelsManager {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::Shutdown");
}

int32_t GetCurrentLevel()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetCurrentLevel");
    return currentLevel;
}

int32_t GetRequestedLevel()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetRequestedLevel");
    return requestedLevel;
}

int32_t GetLevelsQuantity()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetLevelsQuantity");
    return levelsQuantity;
}

void SetLevelsQuantity(int32_t count)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::SetLevelsQuantity");
    levelsQuantity = count;
}

int32_t ShouldChangeLevel()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::ShouldChangeLevel");
    // Reading the flag does not lower it; it keeps its value until ApplyRequestedLevel runs again.
    return shouldChange;
}

void RequestLevel(int32_t index)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::RequestLevel");
    requestedLevel = index;
}

void RequestLevelByName(const char* name)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::RequestLevelByName");
}

const char* GetLevelName(int32_t index)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetLevelName");
    // The string literal lives as long as the program, so a caller may keep the pointer and needs
    // no null test.
    return "";
}

const char* GetCurrentLevelName()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetCurrentLevelName");
    return "";
}

int32_t GetLevelIndex(const char* name)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetLevelIndex");
    // Answers "none" for any name, the same value the two levels start with.
    return GameState::None;
}

int32_t GetLevelVisits(int32_t index)
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::GetLevelVisits");
    return 0;
}

void IncrementCurrentLevelVisits()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::IncrementCurrentLevelVisits");
}

void ApplyRequestedLevel()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::ApplyRequestedLevel");
    // The comparison has to come before the assignment below it: once the levels are equal, the
    // flag could not be raised. With current 2 and requested 5, this call gives flag 1 and current
    // 5; a second call compares 5 with 5 and gives 0. The request itself is not cleared.
    shouldChange = requestedLevel != currentLevel ? 1 : 0;
    currentLevel = requestedLevel;
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::Save");
}

void Load()
{
    LOG_PLACEHOLDER_CALL("TLevelsManager::Load");
}

}  // namespace TLevelsManager
