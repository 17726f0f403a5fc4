#include "demo_scene.h"

#include <algorithm>
#include <cmath>

#include "engine/material.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"

DemoSceneStage::DemoSceneStage(RenderWnd& window)
    : scene_(new Scene2d(window, "demo", true)), last_(std::chrono::steady_clock::now())
{
    SceneObject2d* background = addSprite("background", "demo/background.png", 0, 0, 100);
    background->setMaterial(MaterialMan::instance()->loadResource("materials/sprite_opaque"));
    lantern_ = addSprite("lantern", "demo/lantern.png", 160, 430, 10);
    addSprite("candle", "demo/candle.ifl", 620, 560, 8);
    addSprite("key", "demo/key.png", 420, 640, 5);
    feather_ = addSprite("feather", "demo/feather.png", 820, 520, 0);
    feather_->setPivot(Vector2(30.0f, 60.0f));
    window.attachInputHandler(this, false);
}

DemoSceneStage::~DemoSceneStage() = default;

SceneObject2d* DemoSceneStage::addSprite(const char* name, const char* texture, float x, float y,
                                         float z)
{
    SceneObject2d* sprite = SceneObject2d::create(scene_.get(), Name<SceneNode>(name));
    if (Texture* picture = TextureMan::instance()->loadResource(texture)) {
        IntrusivePtr<TextureInst> inst(picture->createInst());
        sprite->setTexture(inst.get());
    }
    sprite->setPosition(x, y, z);
    scene_->getRoot()->attachChild(sprite);
    return sprite;
}

void DemoSceneStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    SceneObject2d* picked = scene_->pick(x, y);
    if (!picked || picked == lantern_)
        return;
    // The background stays as it is; the others toggle between dim and full.
    if (picked->getPosition().z >= 100.0f)
        return;
    picked->setAlphaBase(picked->getAlphaBase() < 1.0f ? 1.0f : 0.35f);
}

void DemoSceneStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    time_ += dt;
    // The feather sways about its centre; the lantern's glow breathes.
    feather_->setRotation(glm::angleAxis(0.3f * float(std::sin(time_ * 1.3)), Vector3(0, 0, 1)));
    lantern_->setAlphaBase(0.75f + 0.25f * float(std::sin(time_ * 2.0)));
    scene_->update(dt);
    RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
    scene_->render();
}
