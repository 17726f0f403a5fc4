#pragma once
// A letter of the secret-message puzzle: a drag piece that also remembers
// the rotation of its start slot, which it takes again when a drop fails.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/drag_piece.h"

struct TSecretMessageLetter : TDragPiece {
    int32_t startRot[3] = {0, 0, 0};
};
