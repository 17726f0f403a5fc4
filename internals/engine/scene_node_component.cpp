/*
 * Keeps a node from listing a component that was deleted.
 */
#include "engine/scene_node_component.h"

SceneNodeComponent::~SceneNodeComponent()
{
    if (node_)
        node_->detachComponent(this);
}
