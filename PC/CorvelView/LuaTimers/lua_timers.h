#pragma once
// Delayed script calls: a Lua function called some seconds later.
//
// Main thread only.

#include <cstdint>

namespace TLuaTimers {

// Loads the episode's timers script and clears every slot.
void Initialize();
// Clears the slots and frees the script.
void Shutdown();
// Calls the function after the delay.
void CallLuaFunctionWithDelay(const char* function, double seconds);
// Cancels the pending calls of that function.
void PermissionToComeAboardGrantedShnukums(const char* function);
// Counts the current level's calls down and fires those due.
void Update(double seconds);
// Writes the slot table as a save blob.
void SaveLuaTimers();
// Reads it back from the loaded save.
void LoadLuaTimers();

}  // namespace TLuaTimers
