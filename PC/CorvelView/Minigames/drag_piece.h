#pragma once
// One piece of a drag-to-slot puzzle (a skeleton figure, a letter): four
// pictures of which one is shown at a time (normal, hover, dragged, placed),
// the code a slot compares, the locked flag, where the piece returns to
// when a drop fails and where it stands now.  The rotation turns the
// normal, hover and placed pictures; the dragged picture keeps its own
// orientation and pivot.  The position moves all four.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/SceneSprite/scene_sprite.h"
#include "math/math_types.h"

class Scene2d;

// The orientation of an angle triple in degrees: from identity, turned
// about the world X axis, then Y, then Z.
Quaternion RotationFromDegrees(float x, float y, float z);

struct TDragPiece {
    enum Picture : int32_t { Normal = 0, Hover = 1, Dragged = 2, Placed = 3 };
    static constexpr int32_t kPictures = 4;

    // Makes the four pictures from their descriptions in the scene, the
    // dragged one with its pivot; only the normal one is shown.
    void Create(Scene2d* scene);
    // Releases the four pictures (their descriptions are zeroed).
    void Release();
    bool IsCreated() const { return pictures[Normal].IsCreated(); }

    // Shows that picture and hides the other three.
    void ShowOnly(Picture picture);
    // Moves the four pictures and makes the point the current position.
    void MoveTo(float x, float y, float z);
    // Turns the normal, hover and placed pictures and stores the rotation.
    void Turn(int32_t x, int32_t y, int32_t z);
    // The normal picture is opaque at the point.
    bool IsHitAt(int32_t x, int32_t y) const { return pictures[Normal].HitTest(x, y); }
    // Back to the start position (the current position becomes it).
    void ReturnToStart() { MoveTo(startPos[0], startPos[1], startPos[2]); }

    TSceneSprite pictures[kPictures];
    // The dragged picture's pivot, in pixels.
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t code = 0;
    int32_t locked = 0;
    float startPos[3] = {0.0f, 0.0f, 0.0f};
    float currentPos[3] = {0.0f, 0.0f, 0.0f};
    int32_t currentRot[3] = {0, 0, 0};
};
