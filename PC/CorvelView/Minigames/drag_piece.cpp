/*
 * Keeps the four pictures of a puzzle piece in step: they are created, moved and released
 * together, while ShowOnly picks the one that is seen. Each call skips a picture that has no scene
 * object, so Create must have run for anything to change on screen. MoveTo and Turn store their
 * values all the same, and the stored numbers then run ahead of the pictures.
 */
#include "CorvelView/Minigames/drag_piece.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene_object2d.h"

namespace {

// The degree-to-radian factor the puzzles' files were laid out with.
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

Quaternion RotationFromDegrees(float x, float y, float z)
{
    const Quaternion aboutX = glm::angleAxis(x * kRadiansPerDegree, Vector3(1.0f, 0.0f, 0.0f));
    const Quaternion aboutY = glm::angleAxis(y * kRadiansPerDegree, Vector3(0.0f, 1.0f, 0.0f));
    const Quaternion aboutZ = glm::angleAxis(z * kRadiansPerDegree, Vector3(0.0f, 0.0f, 1.0f));
    // Quaternion products do not commute: with two or more angles other than zero, another order
    // of the factors gives a different orientation.
    return quatMul(quatMul(aboutX, aboutY), aboutZ);
}

void TDragPiece::Create(Scene2d* scene)
{
    for (TSceneSprite& picture : pictures)
        picture.Create(scene);
    if (SceneObject2d* dragged = pictures[Dragged].object)
        dragged->setPivot(Vector2(static_cast<float>(pivotX), static_cast<float>(pivotY)));
    ShowOnly(Normal);
}

void TDragPiece::Release()
{
    for (TSceneSprite& picture : pictures)
        picture.Release();
}

void TDragPiece::ShowOnly(Picture picture)
{
    for (int32_t i = 0; i < kPictures; ++i)
        if (SceneObject2d* object = pictures[i].object)
            object->setVisible(i == picture);
}

void TDragPiece::MoveTo(float x, float y, float z)
{
    for (TSceneSprite& picture : pictures)
        if (picture.object)
            picture.object->setPosition(x, y, z);
    currentPos[0] = x;
    currentPos[1] = y;
    currentPos[2] = z;
}

void TDragPiece::Turn(int32_t x, int32_t y, int32_t z)
{
    const Quaternion rotation =
        RotationFromDegrees(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    for (Picture picture : {Normal, Hover, Placed})
        if (SceneObject2d* object = pictures[picture].object)
            object->setRotation(rotation);
    currentRot[0] = x;
    currentRot[1] = y;
    currentRot[2] = z;
}
