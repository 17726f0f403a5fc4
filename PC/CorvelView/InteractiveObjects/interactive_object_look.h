#pragma once
// The description of one look of an interactive object's state (normal, over
// or down) or of its hit mask: the picture (a texture, or an animation set),
// its material and pivot, the cursor shown over it, an optional text, the
// fade times of the state and its particle flags.  The level file reader
// fills it; the object views show it.  A plain record of fixed size.
//
// Main thread only.

#include <cstddef>
#include <cstdint>

struct TInteractiveObjectLook {
    static constexpr size_t kPathSize = 100;
    static constexpr size_t kTextSize = 200;
    // The cursor kind of a cleared look: none.
    static constexpr int32_t kNoCursor = 2147483647;

    // A cleared look.
    TInteractiveObjectLook() { Clear(); }
    // Everything zero and empty, no cursor kind, not loaded.
    void Clear();

    // Text fields are filled with copyTextBounded (bounded_text.h).

    int32_t draggable;
    char texturePath[kPathSize];
    // Empty: the sprite keeps the default material.
    char materialPath[kPathSize];
    double pivotX;
    double pivotY;
    // 1: `texturePath` names an animation set rather than a texture.
    int32_t isAnimationSet;
    // Always the model's position.
    int32_t x;
    int32_t y;
    int32_t z;
    // A cursor kind index (TCursorView), or kNoCursor.
    int32_t cursorKind;
    // Empty: no text.
    char textKey[kTextSize];
    char textFont[kTextSize];
    // Empty: the text's default material.
    char textMaterialPath[kTextSize];
    double textWidth;
    double textHeight;
    double textX;
    double textY;
    double textZ;
    // 0 left, 1 center, 2 right.
    int32_t horizontalAlignment;
    // 0 top, 1 center, 2 bottom.
    int32_t verticalAlignment;
    int32_t isVSmellSpot;
    // The level file's "state_fade_in" and "state_fade_out", in seconds.
    // The state disappears over the first and appears over the second.
    double fadeIn;
    double fadeOut;
    // Effects are taken off the sprite when the state hides and loaded
    // afresh when it shows again, so no live particle outlasts the state.
    int32_t particlesImmediateStop;
    // 1 once filled.
    int32_t loaded;
};
