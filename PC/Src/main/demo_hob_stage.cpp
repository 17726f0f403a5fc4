/*
 * Runs one hidden-object round on a scene of its own. The constructor fills the shared tables
 * behind M, creates the objects' sprites and lays out the list; from then on a frame steps the
 * objects before the scene that holds them, and a press is tested against the round's objects
 * only. The tables are global, not members, so the destructor has to empty them itself.
 */
#include "demo_hob_stage.h"

#include <algorithm>

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"

namespace {

namespace M = THiddenObjectsManager;

// The round's list of objects to find grows upwards from above the coins.
constexpr float kListX = 700.0f;
constexpr float kListBottom = 606.0f;
// Subtracted per line, since y grows downwards: the lines stand at 606, 582, 558 and so on.
constexpr float kListStep = 24.0f;

}  // namespace

DemoHobStage::DemoHobStage(RenderWnd& window)
    : scene_(new Scene2d(window, "attic", true)), last_(std::chrono::steady_clock::now())
{
    THiddenObjectsXmlParser::Initialize();
    M::Initialize();
    // No GoToHob here: the demo plays HOB 0, round 0 where it is, without a
    // game-state switch.
    for (int32_t i = 0; i < M::GetObjectsQuantity(); ++i)
        M::GetObject(M::GetCurrentHob(), i)->Create(*scene_);
    M::ShowRoundObjects();
    if (TSceneSprite* exitSign = M::GetHobSprite(1); exitSign && exitSign->IsDefined())
        exitSign->Create(scene_.get());
    // Counted apart from the slot, so a slot without an object leaves no gap in the list.
    int32_t line = 0;
    for (int32_t slot = 0; slot < M::GetRoundObjectCount(M::GetCurrentHob(), M::GetCurrentRound()); ++slot)
        if (THobGameObject* object = M::GetObject(M::GetCurrentHob(), M::GetRoundObjectIndex(slot)))
            object->GetLabel()->setPosition(kListX, kListBottom - kListStep * static_cast<float>(line++), -10.0f);
    window.attachInputHandler(this, false);
}

DemoHobStage::~DemoHobStage()
{
    // The sprites go while scene_ still exists, as members are destroyed after this body, and
    // before Shutdown, since the loop reads the tables.
    for (int32_t i = 0; i < M::GetObjectsQuantity(); ++i)
        M::GetObject(M::GetCurrentHob(), i)->ReleaseSprites();
    M::Shutdown();
}

void DemoHobStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    // A stall of three seconds steps the round by only half a second.
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    for (int32_t i = 0; i < M::GetObjectsQuantity(); ++i)
        M::GetObject(M::GetCurrentHob(), i)->Update(dt);
    scene_->update(dt);
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    scene_->render();
}

void DemoHobStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    for (int32_t slot = 0; slot < M::GetRoundObjectCount(M::GetCurrentHob(), M::GetCurrentRound()); ++slot) {
        THobGameObject* object = M::GetObject(M::GetCurrentHob(), M::GetRoundObjectIndex(slot));
        // Draggable objects are not found by a plain press, so they are passed over.
        if (!object || object->IsDraggable())
            continue;
        const int32_t part = object->HitTest(static_cast<int32_t>(x), static_cast<int32_t>(y));
        if (part == THobGameObject::kNoPart)
            continue;
        object->CountClick();
        object->SetFound(part, 1);
        object->OnClick();
        // One press finds at most one part; where objects overlap, the lower slot wins.
        return;
    }
}
