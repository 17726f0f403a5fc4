// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"

#include "CorvelModel/placeholder_log.h"

namespace THiddenObjectsManager {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::Shutdown");
}

void GoToHob(const char* game, const char* round)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::GoToHob");
}

bool IsHobFinished(const char* game, const char* round)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::IsHobFinished");
    return false;
}

void SaveFinished()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::SaveFinished");
}

void SaveRounds()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::SaveRounds");
}

void LoadFinished()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::LoadFinished");
}

void LoadRounds()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::LoadRounds");
}

}  // namespace THiddenObjectsManager
