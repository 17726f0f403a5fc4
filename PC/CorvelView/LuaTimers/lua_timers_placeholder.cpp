// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/LuaTimers/lua_timers.h"

#include "CorvelModel/placeholder_log.h"

namespace TLuaTimers {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::Shutdown");
}

void CallLuaFunctionWithDelay(const char* function, double seconds)
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::CallLuaFunctionWithDelay");
}

void PermissionToComeAboardGrantedShnukums(const char* function)
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::PermissionToComeAboardGrantedShnukums");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::Update");
}

void SaveLuaTimers()
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::SaveLuaTimers");
}

void LoadLuaTimers()
{
    LOG_PLACEHOLDER_CALL("TLuaTimers::LoadLuaTimers");
}

}  // namespace TLuaTimers
