#pragma once
// The game's named text values: the story flags that scripts set and test and
// the progress marks of the game's modules.  A table of at most 500 pairs,
// kept in the order their names were first set; each pair holds its own
// copies of the name and the value.  Names compare exactly (case counts); a
// name never set reads as "none".  The table is saved with the game as the
// "flag_system" section.
//
// Main thread only.

#include <cstdint>

namespace TGameParameters {

// The most pairs the table holds; setting a further name is refused (logged).
constexpr int32_t kMaxParameters = 500;

// Replaces the value of an existing name, else appends a new pair.
void SetParameter(const char* name, const char* value);
// The value of that name, "none" when never set; valid until it is set again.
const char* GetParameter(const char* name);
// Frees every pair and empties the table (at start-up and on a profile change).
void Clear();
// Frees every pair and empties the table.
void Free();
// Hands every pair, in order, to the save file's "flag_system" section.
void Save();

}  // namespace TGameParameters
