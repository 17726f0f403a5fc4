#pragma once
// Queries over scene subtrees.

#include "engine/mesh.h"

class SceneNode;

namespace SceneUtils {
// The union of the world boxes of the renderables of the node and of all its
// descendants; empty when none has a box.
Aabb getSubtreeWorldAabb(const SceneNode* node);
}  // namespace SceneUtils
