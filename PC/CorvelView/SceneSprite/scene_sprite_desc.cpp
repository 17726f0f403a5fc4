/*
 * Fills and empties the description of a placed picture; construction and a later reset share one
 * clearing routine, so both leave the same zeroed record.
 */
#include "CorvelView/SceneSprite/scene_sprite_desc.h"

#include <cstring>

#include "bounded_text/bounded_text.h"

TSceneSpriteDesc::TSceneSpriteDesc()
{
    ClearDesc();
}

void TSceneSpriteDesc::Set(const char* path, int32_t newX, int32_t newY, int32_t newZ)
{
    copyTextBounded(texturePath, path, "TSceneSpriteDesc::Set");
    x = newX;
    y = newY;
    z = newZ;
    defined = 1;
}

void TSceneSpriteDesc::ClearDesc()
{
    std::memset(texturePath, 0, sizeof(texturePath));
    x = 0;
    y = 0;
    z = 0;
    defined = 0;
}
