// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"

#include <string>

#include "CorvelModel/placeholder_log.h"

namespace {

std::string gFoundFont;
std::string gNotFoundFont;
// One round stands for all: finishing it answers for the current one.
bool gRoundFinished = false;

}  // namespace

namespace THiddenObjectsManager {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::Shutdown");
    gFoundFont.clear();
    gNotFoundFont.clear();
    gRoundFinished = false;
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

const char* GetFoundFont()
{
    return gFoundFont.c_str();
}

const char* GetNotFoundFont()
{
    return gNotFoundFont.c_str();
}

void SetLabelFonts(const char* foundFont, const char* notFoundFont)
{
    gFoundFont = foundFont ? foundFont : "";
    gNotFoundFont = notFoundFont ? notFoundFont : "";
}

bool IsCurrentRoundFinished()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::IsCurrentRoundFinished");
    return gRoundFinished;
}

void SetHOBFinished()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsManager::SetHOBFinished");
    gRoundFinished = true;
}

}  // namespace THiddenObjectsManager
