#pragma once
// One picture a screen, a puzzle or a hidden-object game places in a 2D
// scene: its description followed by its live sprite, in one flat record of
// fixed size, so that static tables of hundreds of them start zeroed and are
// addressed by index.  Life of a record: empty -> defined (Set, a table or a
// file reader) -> created (Create, when the screen is entered) -> defined
// again (TSceneSpriteInstance::Release keeps the description for the next
// entry) or empty (Release).
//
// Main thread only.

#include <cstdint>

#include "CorvelView/SceneSprite/scene_sprite_desc.h"
#include "CorvelView/SceneSprite/scene_sprite_instance.h"

class Scene2d;

struct TSceneSprite : TSceneSpriteDesc, TSceneSpriteInstance {
    // Zeroes the description and the instance.
    TSceneSprite() = default;

    // Makes the sprite from the record's own description.
    void Create(Scene2d* scene);
    // Sets the description, then makes the sprite from it.
    void Create(const char* texturePath, int32_t x, int32_t y, int32_t z, Scene2d* scene);
    // Releases the sprite, then zeroes a defined description.
    void Release();
    bool IsCreated() const { return created != 0; }
    // Whether the screen point lies on an opaque texel of the sprite and its
    // node is enabled; a hidden sprite on an enabled node still answers.
    // False for a record without a sprite.
    bool HitTest(int32_t x, int32_t y) const;
};
