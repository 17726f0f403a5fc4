#include "CorvelView/SceneSprite/scene_sprite.h"

#include "engine/scene_object2d.h"

void TSceneSprite::Create(Scene2d* scene)
{
    TSceneSpriteInstance::Create(*this, scene);
}

void TSceneSprite::Create(const char* path, int32_t newX, int32_t newY, int32_t newZ, Scene2d* scene)
{
    Set(path, newX, newY, newZ);
    Create(scene);
}

void TSceneSprite::Release()
{
    TSceneSpriteInstance::Release();
    if (defined == 1)
        ClearDesc();
}

bool TSceneSprite::HitTest(int32_t px, int32_t py) const
{
    // Callers are meant to test first; a record without a sprite answers
    // "not hit" rather than reading through a null object.
    if (created != 1 || !object)
        return false;
    return object->hitTest(static_cast<float>(px), static_cast<float>(py));
}
