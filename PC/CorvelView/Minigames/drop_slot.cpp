/*
 * Creates a slot's hit picture hidden and switches its visibility if it exists.
 */
#include "CorvelView/Minigames/drop_slot.h"

#include "engine/scene_object2d.h"

void TDropSlot::Create(Scene2d* scene)
{
    hit.Create(scene);
    SetVisible(false);
}

void TDropSlot::SetVisible(bool visible)
{
    if (hit.object)
        hit.object->setVisible(visible);
}
