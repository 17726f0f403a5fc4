#include "engine/scene_utils.h"

#include "engine/renderable_component.h"
#include "engine/scene_node.h"

Aabb SceneUtils::getSubtreeWorldAabb(const SceneNode* node)
{
    Aabb box;
    box.reset(Aabb::RM_Empty);
    if (!node)
        return box;
    for (size_t i = 0; i < node->getNumComponents(); ++i)
        if (RenderableComponent* renderable = node->getComponent(i)->getRenderable())
            box.merge(renderable->getWorldAabb());
    for (const SceneNode& child : node->getChildren())
        box.merge(getSubtreeWorldAabb(&child));
    return box;
}
