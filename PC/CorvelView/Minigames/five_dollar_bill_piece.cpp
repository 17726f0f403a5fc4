#include "CorvelView/Minigames/five_dollar_bill_piece.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object2d.h"
#include "math/math_types.h"

namespace {

int32_t wholeTurn(int32_t degrees)
{
    return ((degrees % 360) + 360) % 360;
}

}  // namespace

void TFiveDollarBillPiece::MoveSprite(int32_t x, int32_t y, float z)
{
    if (sprite.object)
        sprite.object->setPosition(float(x), float(y), z);
}

void TFiveDollarBillPiece::MoveToStart(float z)
{
    MoveSprite(startX, startY, z);
}

void TFiveDollarBillPiece::SetDepth(float z)
{
    if (!sprite.object)
        return;
    const Vector3 at = sprite.object->getPosition();
    sprite.object->setPosition(at.x, at.y, z);
}

void TFiveDollarBillPiece::TurnSprite(int32_t degrees)
{
    // The screen's y axis points down, so a turn the player sees as
    // clockwise is a negative angle about Z.
    if (sprite.object)
        sprite.object->setRotation(
            glm::angleAxis(glm::radians(-static_cast<float>(degrees)), Vector3(0.0f, 0.0f, 1.0f)));
}

bool TFiveDollarBillPiece::IsUpright() const
{
    return wholeTurn(currentRotation) == wholeTurn(destRotation);
}

bool TFiveDollarBillPiece::LiesInPlace(int32_t tolerance) const
{
    // In 64 bits: a saved place may lie anywhere an int32_t reaches.
    return IsUpright() && std::abs(int64_t(startX) - destX) <= tolerance &&
           std::abs(int64_t(startY) - destY) <= tolerance;
}

void TFiveDollarBillPiece::Reach(int32_t& left, int32_t& up, int32_t& right, int32_t& down) const
{
    left = up = right = down = 0;
    if (!sprite.object)
        return;
    const Vector2& pivot = sprite.object->getPivot();
    const float w = sprite.object->getWidth(), h = sprite.object->getHeight();
    // The picture's corners about the pivot, turned as the sprite is turned
    // on screen (clockwise by the current rotation, y pointing down).
    const float angle = glm::radians(static_cast<float>(currentRotation));
    const float c = std::cos(angle), s = std::sin(angle);
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
    const float xs[2] = {-pivot.x, w - pivot.x}, ys[2] = {-pivot.y, h - pivot.y};
    for (const float cx : xs)
        for (const float cy : ys) {
            const float tx = cx * c - cy * s, ty = cx * s + cy * c;
            minX = std::min(minX, tx);
            maxX = std::max(maxX, tx);
            minY = std::min(minY, ty);
            maxY = std::max(maxY, ty);
        }
    left = static_cast<int32_t>(std::lround(-minX));
    up = static_cast<int32_t>(std::lround(-minY));
    right = static_cast<int32_t>(std::lround(maxX));
    down = static_cast<int32_t>(std::lround(maxY));
}

TFiveDollarBillBox TFiveDollarBillPiece::Outline() const
{
    int32_t left, up, right, down;
    Reach(left, up, right, down);
    return {-left, -up, right, down};
}
