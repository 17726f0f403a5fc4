/*
 * Builds a 2D scene once in the constructor and then steps and draws it in render(). Sprites,
 * particle nodes and texts become children of the scene's root, and the raw pointers kept to them
 * are used again by later frames and pointer events. Each frame measures its own time step, which
 * drives the star twinkle, the scene and the line revealed character by character. A larger z lies
 * further back: the background is at 100, the stars at 90 and the texts at -10.
 */
#include "demo_scene.h"

#include "demo_objects_stage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/material.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/scene_text_ex.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "engine/scene_utils.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"
#include "distribution/distribution_box.h"
#include "interp/interp_track_xml.h"
#include "tinyxml_ext/tinyxml_ext.h"

DemoSceneStage::DemoSceneStage(RenderWnd& window)
    : scene_(new Scene2d(window, "demo", true)), last_(std::chrono::steady_clock::now())
{
    // Z 100 puts the background behind everything else placed here.
    SceneObject2d* background = addSprite("background", "demo/background.png", 0, 0, 100);
    background->setMaterial(MaterialMan::instance()->loadResource("materials/sprite_opaque"));
    addStars();
    addEffects();
    addTexts();
    // Attached last, when the nodes the handler may move exist.
    window.attachInputHandler(this, false);
}

DemoSceneStage::~DemoSceneStage() = default;

// A texture that does not load leaves a sprite without a picture. The sprite is still placed and
// returned, so callers can use the result without a check.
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

// The stars share one twinkle track. If its file is absent or cannot be read, twinkle_ stays null
// and updateStars() gives them full base alpha.
void DemoSceneStage::addStars()
{
    if (std::unique_ptr<TiXmlDocument> doc = TiXmlExt::loadDocumentFromFile("demo/twinkle.xml")) {
        try {
            twinkle_ = Interp::readTrack(doc->RootElement());
        } catch (const TiXmlExt::Exception&) {
            twinkle_.reset();  // the reader logged what is missing
        }
    }
    // Above the hills, behind everything but the background.
    const DistributionBox sky(Vector3(16.0f, 16.0f, 90.0f), Vector3(1000.0f, 330.0f, 90.0f));
    // A random offset into the track for each star, so that they do not twinkle in step.
    const DistributionRandomRange<float> phase(0.0f, 1.8f);
    for (int i = 0; i < 16; ++i) {
        const Vector3 at = sky.getValue();
        const std::string name = "star" + std::to_string(i);
        stars_.push_back({addSprite(name.c_str(), "demo/star.png", at.x, at.y, at.z), phase.getValue()});
    }
    // Gives the new stars their alpha for time 0, before the first frame.
    updateStars();
}

// The fade goes into the additional alpha while twinkling writes the base alpha, so updateStars()
// does not overwrite it on the next frame.
void DemoSceneStage::setStarsFade(float fade)
{
    starsFade_ = fade;
    for (const Star& star : stars_)
        star.sprite->setAlphaAddition(fade);
}

void DemoSceneStage::updateStars()
{
    // With time_ at 2.0, a star of phase 0.5 reads the track at 2.5.
    for (const Star& star : stars_)
        star.sprite->setAlphaBase(twinkle_ ? twinkle_->evaluate(float(time_) + star.phase, true) : 1.0f);
}

// A layout that fails to load costs the effect but not its node: the node is still created, placed
// and attached, so trail_ is set even when the trail has nothing to show.
void DemoSceneStage::addEffect(const char* name, const char* layout, const Vector3& at, double presimulation)
{
    ParticleMesh::Component* effect = nullptr;
    try {
        effect = SceneUtils::loadParticlesComponent(layout, presimulation);
    } catch (const TiXmlExt::Exception&) {
        // The reader logged what is wrong with the file.
    } catch (const std::exception& e) {
        LOG_MESSAGE(3, "DemoSceneStage: \"%s\": %s", layout, e.what());
    }
    SceneNode* node = SceneNode::create(scene_.get(), Name<SceneNode>(name));
    node->setPosition(at.x, at.y, at.z);
    if (effect)
        node->attachComponent(effect);
    scene_->getRoot()->attachChild(node);
    // Compared as a std::string, because == on two char pointers would compare addresses.
    if (std::string(name) == "trail")
        trail_ = node;
}

void DemoSceneStage::setSparksEnabled(bool enabled)
{
    sparksEnabled_ = enabled;
    DemoObjectsStage::setCandleSparksEnabled(enabled);
}

void DemoSceneStage::addEffects()
{
    // Dust drifts over the whole picture from the first frame on; a trail
    // follows the pointer.  The candle's sparks and the lantern's glow are
    // effects of those objects (DemoObjectsStage).
    addEffect("dust", "particles/dust.psysl", Vector3(512.0f, 384.0f, 60.0f), 2.0);
    addEffect("trail", "particles/trail.psysl", Vector3(512.0f, 384.0f, 1.0f), 0.0);
}

void DemoSceneStage::onMouseMove(RenderWnd&, uint32_t x, uint32_t y)
{
    // The node keeps its own depth; the pointer supplies x and y.
    if (trail_)
        trail_->setPosition(float(x), float(y), trail_->getPosition().z);
}

void DemoSceneStage::addTexts()
{
    title_ = SceneText::create(scene_.get(), Name<SceneNode>("title"));
    title_->setFont(demoFont("title"));
    // The full width of the picture from x 0, so centring the text centres it on the screen.
    title_->setWidth(1024.0f);
    title_->setHorAlign(TAH_Center);
    title_->setPosition(0.0f, 64.0f, -10.0f);
    scene_->getRoot()->attachChild(title_);

    caption_ = SceneText::create(scene_.get(), Name<SceneNode>("caption"));
    caption_->setFont(demoFont("caption"));
    caption_->setWidth(300.0f);
    caption_->setPosition(40.0f, 140.0f, -10.0f);
    scene_->getRoot()->attachChild(caption_);
    // Has to follow the creation of both texts, since showTexts() uses title_ and caption_
    // unchecked.
    showTexts();

    reveal_ = SceneTextEx::create(scene_.get(), Name<SceneNode>("reveal"));
    reveal_->setFont(demoFont("reveal"));
    reveal_->setText(demoString("demo/reveal"), demoColour("reveal"));
    reveal_->setPosition(40.0f, 748.0f, -10.0f);
    scene_->getRoot()->attachChild(reveal_);
}

// The reveal line is left out: updateTexts() asks for its string again at each restart, so it
// picks up reloaded strings then.
void DemoSceneStage::showTexts()
{
    title_->setText(demoString("demo/title"), demoColour("title"));
    caption_->setText(demoString("demo/caption"), demoColour("caption"));
}

// For a line of 10 characters, 0.25 s gives target 3, so characters 0 to 2 are visible. The line
// restarts once more than 0.8 + 3.0 = 3.8 s have passed.
void DemoSceneStage::updateTexts(double dt)
{
    const size_t count = reveal_->getCharacterAlphas().size();
    if (count == 0)
        return;  // not laid out yet
    // A negative count marks a new text: hide all its characters and start its clock from zero.
    if (revealed_ < 0) {
        reveal_->setCharactersAlpha(0.0f);
        revealed_ = 0;
        revealTime_ = 0.0;
    }
    // One character every 80 ms; the whole line starts again after a pause.
    revealTime_ += dt;
    // Capped at the line's length, because the clock runs on through the pause.
    const int target = std::min(static_cast<int>(revealTime_ / 0.08), static_cast<int>(count));
    if (target > revealed_) {
        // The last index is inclusive, hence target - 1. One long frame can show several
        // characters: 0.5 s from the start shows 0 to 5.
        reveal_->modCharactersAlpha(static_cast<uint32_t>(revealed_), static_cast<uint32_t>(target - 1), 1.0f);
        revealed_ = target;
    }
    // After a pause another of the line's texts starts.
    if (revealTime_ > 0.08 * static_cast<double>(count) + 3.0) {
        reveal_->setText(demoString("demo/reveal"), demoColour("reveal"));
        // Makes the next call with characters laid out hide the line and reset the clock.
        revealed_ = -1;
    }
}

void DemoSceneStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    // A stall of 3 s advances the scene by 0.5 s. The rest is dropped, as last_ moves to the
    // present.
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    time_ += dt;
    // takeChange() clears its flag, so a reload sets the texts once.
    if (strings_.takeChange())
        showTexts();
    updateStars();
    scene_->update(dt);
    updateTexts(dt);
    RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
    scene_->render();
}
