/*
 * Makes and removes the puzzles' holder nodes, placed directly under the scene's root.
 */
#include "CorvelView/Minigames/puzzle_node.h"

#include "engine/scene_node.h"
#include "engine/scene_ortho.h"

SceneNode* CreatePuzzleNode(Scene2d& scene, float z)
{
    SceneNode* node = SceneNode::create(&scene, Name<SceneNode>(""));
    node->setPosition(0.0f, 0.0f, z);
    scene.getRoot()->attachChild(node);
    return node;
}

void DropPuzzleNode(SceneNode*& node)
{
    if (!node)
        return;
    node->detach();
    node->destroy();
    // Clears the caller's own pointer, so dropping it again does nothing.
    node = nullptr;
}
