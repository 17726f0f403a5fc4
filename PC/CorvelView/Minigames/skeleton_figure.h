#pragma once
// A figure of the skeleton puzzle: a drag piece whose normal, hover and
// placed pictures also take the size of the slot it rests in.  Its code is
// the id a finish slot expects.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/drag_piece.h"

struct TSkeletonFigure : TDragPiece {
    int32_t width = 0;
    int32_t height = 0;
};
