// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameParameters/game_parameters.h"

#include "CorvelModel/placeholder_log.h"

namespace TGameParameters {

void SetParameter(const char* name, const char* value)
{
    LOG_PLACEHOLDER_CALL("TGameParameters::SetParameter");
}

const char* GetParameter(const char* name)
{
    LOG_PLACEHOLDER_CALL("TGameParameters::GetParameter");
    return "none";
}

void Clear()
{
    LOG_PLACEHOLDER_CALL("TGameParameters::Clear");
}

void Free()
{
    LOG_PLACEHOLDER_CALL("TGameParameters::Free");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TGameParameters::Save");
}

}  // namespace TGameParameters
