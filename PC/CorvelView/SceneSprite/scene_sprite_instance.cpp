#include "CorvelView/SceneSprite/scene_sprite_instance.h"

#include "CorvelView/SceneSprite/scene_sprite_desc.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"

TSceneSpriteInstance::TSceneSpriteInstance() : object(nullptr), texture(nullptr), created(0) {}

void TSceneSpriteInstance::Create(const TSceneSpriteDesc& desc, Scene2d* scene)
{
    DEBUG_CHECK(scene);
    if (!scene)
        return;
    texture = nullptr;
    // The manager answers a missing file with its default texture; one
    // without frames could not make an instance, and the sprite then stays
    // without a picture.
    if (TextureMan* textures = TextureMan::instance())
        if (Texture* picture = textures->loadResource(desc.texturePath))
            if (picture->getNumFrames() > 0)
                texture = picture->createInst();
    object = SceneObject2d::create(scene, Name<SceneNode>(""));
    // The node holds the instance from here on.
    if (texture)
        object->setTexture(texture);
    object->setPosition(static_cast<float>(desc.x), static_cast<float>(desc.y), static_cast<float>(desc.z));
    scene->getRoot()->attachChild(object);
    created = 1;
}

void TSceneSpriteInstance::Release()
{
    if (created != 1)
        return;
    if (object)
        object->destroy();
    object = nullptr;
    texture = nullptr;
    created = 0;
}
