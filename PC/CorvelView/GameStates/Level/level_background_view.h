#pragma once
// The background of the level being played: up to 30 textured layers, each
// with its own group of particle effects, in a 2D scene of their own (drawn
// under the objects' scene, each after a depth clear).  The level file fills
// the layers through AddLayer and AddParticles.  The layer table lives in
// static storage for the whole run; entering a level only fills it.
//
// Main thread only.

#include <cstdint>

class Scene2d;
class TParticleEffectsGroup;

namespace TLevelBackgroundView {

constexpr int32_t kMaxLayers = 30;

// Makes the background scene on the game's render window (a window-sized
// scene without one), clears the layers and has the level's file add its
// layers and effects.
void Initialize(int32_t level);
// Adds a layer showing the texture at (x, y, z); the texture manager's
// default texture stands in for one that cannot be loaded.  Beyond 30 layers
// the layer is refused with a log line.  Without a scene only the
// description is kept.
void AddLayer(const char* texturePath, int32_t x, int32_t y, int32_t z);
// Adds a particle effect, pre-simulated by `startOffset` seconds, to the
// last layer's group and attaches it to that layer's sprite.  Without a
// layer, or a layer without a sprite, it is refused with a log line.
void AddParticles(const char* effectFile, double startOffset);
// Forgets every layer: the groups (and their remembered names), the sprites
// and the copied paths; count 0.
void ClearLayers();
// Steps the scene.
void Update(double seconds);
// Clears the depth buffer and draws the scene.
void Render();
// Deletes the scene with the layers' sprites and effects; the descriptions
// stay until the next Initialize.
void Shutdown();

// The layers in use, a layer's texture path and effects, and the scene
// (null before Initialize and after Shutdown).
int32_t GetLayersQuantity();
const char* GetLayerTexturePath(int32_t layer);
const TParticleEffectsGroup& GetLayerEffects(int32_t layer);
Scene2d* GetScene();

}  // namespace TLevelBackgroundView
