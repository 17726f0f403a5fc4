#pragma once
// The live side of a placed picture: the sprite made from a description in a
// 2D scene, and the texture instance bound to it.  The record owns neither:
// the scene owns the sprite node, and the node holds the texture instance.
//
// Main thread only (scenes and textures are).

#include <cstdint>

class Scene2d;
class SceneObject2d;
class TextureInst;
struct TSceneSpriteDesc;

struct TSceneSpriteInstance {
    // No sprite: object and texture none, created 0.
    TSceneSpriteInstance();

    // Makes the sprite: the description's texture through the texture
    // manager (a missing file gives the manager's default texture), a sprite
    // with an empty name and the default material at (x, y, z) with its
    // top-left corner there, under the scene's root; created becomes 1.
    // Neither looks at the defined flag nor releases a sprite made before.
    void Create(const TSceneSpriteDesc& desc, Scene2d* scene);
    // Marks the sprite for deletion at the scene's next update and forgets
    // it; does nothing when no sprite was created.
    void Release();

    SceneObject2d* object;
    TextureInst* texture;
    // 1 while the object exists, else 0.
    int32_t created;
};
