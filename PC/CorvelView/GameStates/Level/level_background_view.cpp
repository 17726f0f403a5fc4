/*
 * Shows a level's background as a stack of textured sprites, each with its own particle effects.
 * Initialize empties the old layers, makes a new scene and starts the level parser; AddLayer then
 * appends a layer and AddParticles hangs effects on the last one added, so the order of calls
 * decides which layer gets an effect. Each layer keeps a description apart from its display
 * objects, and Shutdown drops only the display.
 */
#include "CorvelView/GameStates/Level/level_background_view.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/game_globals.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace TLevelBackgroundView {

namespace {

constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;

struct Layer {
    // The description, as the level file gives it.
    char* texturePath = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    // What shows it; the sprite belongs to the scene, the effects to the sprite.
    SceneObject2d* sprite = nullptr;
    IntrusivePtr<TextureInst> texture;
    TParticleEffectsGroup effects;
};

std::array<Layer, kMaxLayers> gLayers;
int32_t gLayersQuantity = 0;
std::unique_ptr<Scene2d> gScene;

// The display records let go of what the scene owns.
void forgetDisplay(Layer& layer)
{
    layer.effects.Clear(0);
    layer.sprite = nullptr;
    layer.texture.reset();
}

}  // namespace

void Initialize(int32_t level)
{
    // The old layers are cleared while their scene still exists, because their sprites and effects
    // belong to it.
    ClearLayers();
    gScene.reset(gRenderWnd ? new Scene2d(*gRenderWnd, "", true)
                            : new Scene2d(kScreenWidth, kScreenHeight, "", true));
    TLevelsXmlParser::InitializeLevelBackgroundViewFromXml(level);
}

void AddLayer(const char* texturePath, int32_t x, int32_t y, int32_t z)
{
    // The array is fixed; a layer past the limit is logged and dropped. Effects added after that
    // go to the last layer that fitted.
    if (gLayersQuantity >= kMaxLayers) {
        LOG_MESSAGE(3, "TLevelBackgroundView: more than %d layers; \"%s\" is skipped", kMaxLayers, texturePath);
        return;
    }
    Layer& layer = gLayers[gLayersQuantity++];
    // The copy is owned by the layer and freed with std::free in ClearLayers. A null path becomes
    // an empty string, so a used layer has a path to read.
    layer.texturePath = strdup(texturePath ? texturePath : "");
    layer.x = x;
    layer.y = y;
    layer.z = z;
    // Without a scene the layer still counts and keeps its description, but AddParticles refuses
    // it for lack of a sprite.
    if (!gScene)
        return;
    TextureMan* textures = TextureMan::existing();
    if (Texture* texture = textures ? textures->loadResource(layer.texturePath) : nullptr)
        layer.texture.reset(texture->createInst());
    layer.sprite = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    // A texture that fails to load leaves a bare sprite in the scene, which can still carry
    // effects.
    if (layer.texture)
        layer.sprite->setTexture(layer.texture.get());
    layer.sprite->setPosition(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    gScene->getRoot()->attachChild(layer.sprite);
}

void AddParticles(const char* effectFile, double startOffset)
{
    if (gLayersQuantity == 0 || !gLayers[gLayersQuantity - 1].sprite) {
        LOG_MESSAGE(3, "TLevelBackgroundView: no layer shown for the effect \"%s\"; skipped", effectFile);
        return;
    }
    Layer& layer = gLayers[gLayersQuantity - 1];
    const int32_t slot = layer.effects.AddEffect(effectFile, startOffset, 1);
    if (ParticleMesh::Component* effect = layer.effects.GetEffect(slot))
        layer.sprite->attachComponent(effect);
}

void ClearLayers()
{
    for (int32_t i = 0; i < gLayersQuantity; ++i) {
        Layer& layer = gLayers[i];
        layer.effects.Clear(1);
        forgetDisplay(layer);
        std::free(layer.texturePath);
        layer.texturePath = nullptr;
    }
    gLayersQuantity = 0;
}

void Update(double seconds)
{
    if (gScene)
        gScene->update(seconds);
}

void Render()
{
    if (!gScene)
        return;
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    gScene->render();
}

void Shutdown()
{
    // The sprites and their effects go with the scene.
    for (int32_t i = 0; i < gLayersQuantity; ++i)
        forgetDisplay(gLayers[i]);
    // The layer count and texture paths remain readable after this; the next Initialize clears
    // them.
    gScene.reset();
}

int32_t GetLayersQuantity()
{
    return gLayersQuantity;
}

const char* GetLayerTexturePath(int32_t layer)
{
    return layer >= 0 && layer < gLayersQuantity ? gLayers[layer].texturePath : nullptr;
}

const TParticleEffectsGroup& GetLayerEffects(int32_t layer)
{
    // There is no range check, as a reference cannot be null: the caller must pass an index from 0
    // to GetLayersQuantity() - 1.
    return gLayers[layer].effects;
}

Scene2d* GetScene()
{
    return gScene.get();
}

}  // namespace TLevelBackgroundView
