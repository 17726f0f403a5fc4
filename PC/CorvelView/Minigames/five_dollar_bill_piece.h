#pragma once
// One torn piece of the five-dollar bill: its sprite (turning about its
// pivot), where it rests, where it belongs, how it is turned and how high it
// lies among the other resting pieces.  Rotations are whole degrees;
// positions are pixels of the logical screen and name where the sprite's
// pivot lies.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/five_dollar_bill_box.h"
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
    // Of two resting pieces the one with the higher layer lies on top.
    int32_t layer = 0;

    // Moves the sprite's pivot to (x, y) at depth z (nothing without a
    // sprite).
    void MoveSprite(int32_t x, int32_t y, float z);
    // Moves the sprite to the start position at depth z.
    void MoveToStart(float z);
    // The sprite's depth changed, its place kept.
    void SetDepth(float z);
    // Turns the sprite about the screen's Z axis to `degrees`, clockwise on
    // screen.
    void TurnSprite(int32_t degrees);
    // Whether the sprite is opaque at the screen point.
    bool HitTest(int32_t x, int32_t y) const { return sprite.HitTest(x, y); }
    // Whether it is turned as it belongs (whole turns apart count as equal).
    bool IsUpright() const;
    // Whether it rests upright with its start position within `tolerance`
    // pixels of its destination on both axes.
    bool LiesInPlace(int32_t tolerance) const;
    // How far the turned sprite reaches from its pivot: left, up, right and
    // down, in whole pixels (0 without a sprite).
    void Reach(int32_t& left, int32_t& up, int32_t& right, int32_t& down) const;
    // The box the turned sprite covers with its pivot at (0, 0).
    TFiveDollarBillBox Outline() const;
};
