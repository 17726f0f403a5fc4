#pragma once
// One torn piece of the five-dollar bill: its sprite (turning about its
// pivot), where it rests, where it belongs and how it is turned.  Rotations
// are whole degrees; positions are pixels of the logical screen and name
// where the sprite's pivot lies.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/SceneSprite/scene_sprite.h"

struct TFiveDollarBillPiece {
    TSceneSprite sprite;
    // Where the piece lies while it is not dragged.
    int32_t startX = 0;
    int32_t startY = 0;
    // Kept in the save file only; play does not change them.
    int32_t currentX = 0;
    int32_t currentY = 0;
    int32_t destX = 0;
    int32_t destY = 0;
    int32_t currentRotation = 0;
    int32_t destRotation = 0;
    int32_t placedRight = 0;
    // Set while the pieces are shuffled onto the layout positions.
    int32_t usedInLayout = 0;

    // Moves the sprite's pivot to (x, y) at depth z (nothing without a
    // sprite).
    void MoveSprite(int32_t x, int32_t y, int32_t z);
    // Moves the sprite to the start position at depth z.
    void MoveToStart(int32_t z);
    // Turns the sprite about the screen's Z axis to `degrees`, clockwise on
    // screen.
    void TurnSprite(int32_t degrees);
    // Whether the sprite is opaque at the screen point.
    bool HitTest(int32_t x, int32_t y) const { return sprite.HitTest(x, y); }
};
