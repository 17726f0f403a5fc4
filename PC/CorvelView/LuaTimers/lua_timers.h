#pragma once
// Delayed script calls: a Lua function of the episode's timers script (state
// "Timers") called some seconds later.  A fixed table of 500 slots holds the
// pending calls; a slot counts down only while the level it was asked in is
// the current one.  The table is saved byte for byte as one save blob.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

namespace TLuaTimers {

// One pending call, as stored in the save (120 bytes, little-endian).
struct Slot {
    char function[100];  // zero-terminated; empty for a free slot
    uint8_t padding0[4];
    double delay;        // seconds left
    int32_t level;       // the level it counts down in; 2147483647 = none
    uint8_t padding1[4];
};
static_assert(sizeof(Slot) == 120, "a slot is stored as 120 bytes");
static_assert(offsetof(Slot, delay) == 104 && offsetof(Slot, level) == 112, "stored slot layout");

constexpr int32_t kSlotsQuantity = 500;
constexpr size_t kTableBytes = sizeof(Slot) * kSlotsQuantity;
static_assert(kTableBytes == 60000, "the stored table is 60,000 bytes");

// Loads the episode's timers script (its folder followed by "\timers"),
// makes the instance in state "Timers" and clears every slot.
void Initialize();
// Clears the slots and deletes the instance.
void Shutdown();
// Takes the lowest free slot for the call in the current level.  Dropped
// when the table is full; refused (logged) for a NaN delay or a name of 100
// characters or more.
void CallLuaFunctionWithDelay(const char* function, double seconds);
// Clears every slot whose function has exactly that name.
void PermissionToComeAboardGrantedShnukums(const char* function);
// Counts the current level's slots down by `seconds` and fires every slot
// that is due (whatever its level) as an event of the timers script.  Does
// nothing before Initialize.
void Update(double seconds);
// Writes the table as the save blob "TLuaTimers_FunctionsInfoList".
void SaveLuaTimers();
// Reads that blob back over the table (unchanged when it is missing).
void LoadLuaTimers();

// The table, for inspection.
const Slot* GetSlots();

}  // namespace TLuaTimers
