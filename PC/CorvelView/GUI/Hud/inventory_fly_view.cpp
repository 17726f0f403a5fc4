/*
 * Runs the flights from two parallel tables, where index i in the records and in the trails
 * belongs to the same flight. AddFlyingItem claims the lowest free record, Update moves its sprite
 * by elapsed time and frees the record at the end, and Render draws the scene that holds the
 * sprites. Initialize has to come first: while there is no scene, items are added without a
 * flight. Shutdown ends the running flights before it deletes the scene they are attached to.
 */
#include "CorvelView/GUI/Hud/inventory_fly_view.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/game_globals.h"
#include "engine/render_system.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace {

struct FlightRecord {
    // Null marks a free record.
    SceneObject2d* sprite = nullptr;
    std::string item;
    // Share of the flight done: 0 at the start, and the flight ends once it reaches 1.
    float t = 0.0f;
    // Distances without a sign; the direction comes from comparing the sprite's position with the
    // target in along.
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
};

FlightRecord gRecords[TInventoryFlyView::kRecords];
// The trail of each record; the effects belong to the record's sprite.
TParticleEffectsGroup gTrails[TInventoryFlyView::kRecords];
// Null before Initialize, after Shutdown and when there was no window, so its users test it first.
std::unique_ptr<Scene2d> gScene;

bool validRecord(int32_t record)
{
    return record >= 0 && record < TInventoryFlyView::kRecords;
}

// Takes the sprite out of the scene and frees the record.
void endFlight(FlightRecord& record, TParticleEffectsGroup& trail)
{
    // The trail is stopped and cleared while the sprite still exists, because its effects are
    // attached to that sprite. Resetting the record comes last, since the steps before it need the
    // pointer.
    record.sprite->setVisible(false);
    trail.StopAll();
    trail.Clear(1);
    record.sprite->detach();
    record.sprite->destroy();
    record = FlightRecord();
}

// Where along the way from `start` the flight is, on one axis: toward the
// target, or standing when it is there.
float along(float current, int32_t start, int32_t target, float covered)
{
    // With start 100, target 300 and 50 covered the result is 150; with start 300 and target 100
    // it is 250. An axis already at its target returns its present value.
    if (current < float(target))
        return float(start) + covered;
    if (current > float(target))
        return float(start) - covered;
    return current;
}

}  // namespace

namespace TInventoryFlyView {

void Initialize()
{
    // Records are overwritten here without detaching or destroying sprites; ending flights is the
    // work of Shutdown, which belongs before a second Initialize.
    for (int32_t i = 0; i < kRecords; ++i) {
        gRecords[i] = FlightRecord();
        gTrails[i].Clear(1);
    }
    gScene.reset();
    if (gRenderWnd)
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
}

void Update(double seconds)
{
    if (!gScene)
        return;
    gScene->update(seconds);
    for (int32_t i = 0; i < kRecords; ++i) {
        FlightRecord& record = gRecords[i];
        if (!record.sprite)
            continue;
        // Scaled by the flight's length, so the speed does not depend on the frame rate: a step of
        // 0.25 seconds adds 0.25.
        record.t += float(seconds / kFlightSeconds);
        SceneObject2d& sprite = *record.sprite;
        // Keeps the pivot at the middle of the picture: a 64 by 32 sprite gets (32, 16).
        sprite.setPivot(Vector2(sprite.getWidth() / 2.0f, sprite.getHeight() / 2.0f));
        // Measured from the start rather than added to the last position, so rounding does not
        // build up over the frames.
        const float ex = float(record.dx) * record.t;
        const float ey = float(record.dy) * record.t;
        const Vector3& position = sprite.getPosition();
        const float x = along(position.x, record.startX, record.targetX, ex);
        if (record.t >= 1.0f) {
            endFlight(record, gTrails[i]);
            return;
        }
        const float y = along(position.y, record.startY, record.targetY, ey);
        sprite.setPosition(x, y, 0.0f);
    }
}

void Render()
{
    if (!gScene)
        return;
    // Clears depth but not colour, so the picture drawn earlier stays while its depth values no
    // longer affect the flying items.
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    gScene->render();
}

void Shutdown()
{
    for (int32_t i = 0; i < kRecords; ++i) {
        if (gRecords[i].sprite)
            endFlight(gRecords[i], gTrails[i]);
        gRecords[i] = FlightRecord();
        gTrails[i].Clear(1);
    }
    gScene.reset();
}

void AddFlyingItem(const char* item, int32_t x, int32_t y)
{
    const std::string name = item ? item : "";
    int32_t free = -1;
    for (int32_t i = 0; i < kRecords && free < 0; ++i)
        if (!gRecords[i].sprite)
            free = i;
    const TInventoryItemModel* model = TInventoryModel::GetItem(name.c_str());
    // The item is not in the inventory yet, hence the 1. With 3 visible items and free record 1
    // the slot is 5. When no record is free this number is meaningless, but the test below checks
    // that first.
    const int32_t target = TInventoryModel::GetVisibleItemsQuantity() + 1 + free;
    // No record, no level view, no such item or no slot to aim at: the item
    // goes into the inventory without a flight.
    if (free < 0 || !gScene || !model || THudView::GetSlotCount() == 0 || !THudView::HasSlotWidget(target)) {
        LOG_MESSAGE(3, "TInventoryFlyView::AddFlyingItem(): \"%s\" added without a flight", name.c_str());
        TInventoryModel::AddItemToInventory(name.c_str());
        return;
    }
    FlightRecord& record = gRecords[free];
    record.item = name;
    // Name and sprite are set before the item is added, so IsItemFlying already answers true to
    // code that runs during the addition.
    record.sprite = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    TInventoryModel::AddItemToInventory(name.c_str());
    TextureMan* textures = TextureMan::existing();
    if (Texture* texture = textures ? textures->loadResource(model->GetTexture()) : nullptr)
        if (texture->getNumFrames() > 0) {
            // Holds a reference to the new instance while the sprite takes it over. Without a
            // texture or frames the flight still runs, with no picture set.
            IntrusivePtr<TextureInst> instance(texture->createInst());
            record.sprite->setTexture(instance.get());
        }
    record.sprite->setPosition(float(x), float(y), 0.0f);
    gScene->getRoot()->attachChild(record.sprite);

    // The slot after the items now in the bar, counting the flights before
    // this one; the widget's position now, not followed while the panel slides.
    const int32_t k = TInventoryModel::GetVisibleItemsQuantity() + free;
    // A slot at x 425 gives target 400; from x 100 that makes dx 300.
    record.targetX = THudView::GetSlotX(k) - kTargetLeft;
    record.targetY = THudView::GetSlotY(k);
    record.dx = std::abs(x - record.targetX);
    record.dy = std::abs(y - record.targetY);
    record.startX = x;
    record.startY = y;
    record.t = 0.0f;

    TParticleEffectsGroup& trail = gTrails[free];
    // An effect that cannot be had leaves the flight without a trail. Attaching precedes StartAll
    // so that the effect starts on the sprite.
    const int32_t slot = trail.AddEffect(kTrailEffect, 0.0, 1);
    if (ParticleMesh::Component* effect = trail.GetEffect(slot))
        record.sprite->attachComponent(effect);
    trail.StartAll();
}

bool IsItemFlying(const char* item)
{
    if (!item)
        return false;
    for (const FlightRecord& record : gRecords)
        if (record.sprite && record.item == item)
            return true;
    return false;
}

SceneObject2d* GetSprite(int32_t record)
{
    return validRecord(record) ? gRecords[record].sprite : nullptr;
}

float GetProgress(int32_t record)
{
    // A free record, a bad index and a flight just begun all give 0; GetSprite tells them apart.
    return validRecord(record) ? gRecords[record].t : 0.0f;
}

int32_t GetTargetX(int32_t record)
{
    return validRecord(record) ? gRecords[record].targetX : 0;
}

int32_t GetTargetY(int32_t record)
{
    return validRecord(record) ? gRecords[record].targetY : 0;
}

Scene2d* GetScene()
{
    // The module keeps ownership; the pointer ends with Shutdown or the next Initialize.
    return gScene.get();
}

}  // namespace TInventoryFlyView
