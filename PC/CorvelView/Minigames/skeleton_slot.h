#pragma once
// A start or finish slot of the skeleton puzzle: a drop slot that also
// gives a resting figure its size and its place (the rest point, the top-left
// corner of the figure's pictures).  A finish slot's code is the figure id it
// expects.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/drop_slot.h"

struct TSkeletonSlot : TDropSlot {
    int32_t width = 0;
    int32_t height = 0;
    int32_t restX = 0;
    int32_t restY = 0;
};
