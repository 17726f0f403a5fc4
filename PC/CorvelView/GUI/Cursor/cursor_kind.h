#pragma once
// The 17 kinds of the game's pointer, as level files, scripts and
// "GUI/Cursors/cursors.xml" name them (TCursorView::GetKindByName), and the
// value that means "no kind".  Kinds travel as int32_t between modules.
//
// Constants only; any thread.

#include <cstdint>

namespace TCursorKind {

enum Value : int32_t {
    Idle = 0,
    Interact = 1,
    View = 2,
    GoUp = 3,
    GoDown = 4,
    GoLeft = 5,
    GoRight = 6,
    InteractTaking = 7,
    Talk = 8,
    VStrikeIdle = 9,
    VStrikeHit = 10,
    VStrikeMiss = 11,
    VSmellIdle = 12,
    VSmellOverSpot = 13,
    BloodDetect = 14,
    Wait = 15,
    Kukuruza = 16,
};

// The number of kinds.
constexpr int32_t kCount = 17;
// No kind (an object without a cursor, a name not in the table).
constexpr int32_t None = 2147483647;

}  // namespace TCursorKind
