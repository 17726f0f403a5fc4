#pragma once
// The game's named text values (story flags and progress marks).
//
// Main thread only.

#include <cstdint>

namespace TGameParameters {

// Sets a value.
void SetParameter(const char* name, const char* value);
// The value of that name, "none" when never set.
const char* GetParameter(const char* name);
// Forgets every value.
void Clear();
// Frees every value.
void Free();
// Writes every value to the save.
void Save();

}  // namespace TGameParameters
