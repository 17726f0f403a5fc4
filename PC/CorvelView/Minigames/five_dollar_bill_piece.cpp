#include "CorvelView/Minigames/five_dollar_bill_piece.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object2d.h"
#include "math/math_types.h"

void TFiveDollarBillPiece::MoveSprite(int32_t x, int32_t y, int32_t z)
{
    if (sprite.object)
        sprite.object->setPosition(float(x), float(y), float(z));
}

void TFiveDollarBillPiece::MoveToStart(int32_t z)
{
    MoveSprite(startX, startY, z);
}

void TFiveDollarBillPiece::TurnSprite(int32_t degrees)
{
    // The screen's y axis points down, so a turn the player sees as
    // clockwise is a negative angle about Z.
    if (sprite.object)
        sprite.object->setRotation(
            glm::angleAxis(glm::radians(-static_cast<float>(degrees)), Vector3(0.0f, 0.0f, 1.0f)));
}
