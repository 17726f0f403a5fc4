#pragma once
// Empty-named scene nodes the puzzles hang their particle effects on: made
// under the scene's root at a depth, and taken out and deleted (with the
// effects attached to them) on the view's leave.
//
// Main thread only.

class Scene2d;
class SceneNode;

// A new node at (0, 0, z) under the scene's root.
SceneNode* CreatePuzzleNode(Scene2d& scene, float z);
// Detaches and deletes the node; null afterwards.  Nothing for null.
void DropPuzzleNode(SceneNode*& node);
