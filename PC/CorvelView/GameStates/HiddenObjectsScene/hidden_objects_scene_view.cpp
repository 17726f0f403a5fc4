/*
 * Runs one round as a scene filled from THiddenObjectsManager, with timers for the hint and the
 * miss penalty. Initialize reads the counts first, since the slot and object lookups are bounded
 * by them, then creates the pictures, labels and effects. Between frames the scene's user reports
 * misses, finds and hints through CountMiss, ResetMissPenalty and ShowHint, which only set
 * counters and timers; Update moves these on and ends the hint or the lock. Uninitialize lets go
 * of everything that hangs in the scene before it deletes the scene, then zeroes the counts so
 * that the lookups return null.
 */
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"

#include <array>
#include <cstdio>
#include <memory>

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_render_stage.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"
#include "engine/scene_node.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "logger/logger.h"
#include "particle/particle_system_component.h"

namespace M = THiddenObjectsManager;

namespace THiddenObjectsSceneView {

const char* const kCustomMaskName = "hobs/hob_ghoul_candy/item_custom_mask";

}  // namespace THiddenObjectsSceneView

namespace {

// Cursor kinds this scene asks for (the cursor's kind table numbers them).
constexpr int32_t kCursorIdle = 0;
constexpr int32_t kCursorInteract = 1;
constexpr int32_t kCursorView = 2;
constexpr int32_t kCursorGoDown = 4;
constexpr int32_t kCursorWait = 15;

// The message box's "no answer yet".
constexpr int32_t kNoResult = 2147483647;

// The list of objects to find: three columns, one row every 23 pixels.
constexpr float kLabelColumns[3] = {235.0f, 430.0f, 625.0f};
constexpr float kLabelTop = 685.0f;
constexpr float kLabelRowStep = 23.0f;
constexpr float kLabelZ = -100.0f;

constexpr double kHintTime = 0.5;
constexpr float kHintZ = -200.0f;
constexpr int32_t kHintEffects = 5;

constexpr double kMissWindow = 3.0;
constexpr int32_t kMissesForPenalty = 5;
constexpr double kPenaltyTime = 3.0;

std::unique_ptr<Scene2d> gScene;
int32_t gRoundObjectCount = 0;
int32_t gObjectsQuantity = 0;
// Borrowed from the manager: leaving the scene releases their sprites and nulls these pointers,
// but does not delete the objects.
std::array<THobGameObject*, M::kMaxObjects> gObjects{};
std::array<TSceneSprite*, M::kMaxHobSprites> gHobSprites{};
std::array<SceneNode*, M::kMaxParticles> gParticleNodes{};
TParticleEffectsGroup gHobEffects;
SceneNode* gHintNode = nullptr;
TParticleEffectsGroup gHintCircle;
// The three timers of this module count up and rest at their limit. A value below the limit means
// running, so starting one is setting it to 0.
double gHintTimer = kHintTime;
bool gHudTookInput = false;
int32_t gMissCount = 0;
double gMissWindow = kMissWindow;
bool gInputEnabled = true;
double gPenaltyTime = kPenaltyTime;

// Hangs every loaded effect of the group on the node.
void attachEffects(const TParticleEffectsGroup& group, SceneNode* node)
{
    for (int32_t k = 0; k < group.GetEffectsQuantity(); ++k)
        if (ParticleMesh::Component* effect = group.GetEffect(k))
            node->attachComponent(effect);
}

// Takes the node out of the scene and deletes it with its effects.
void dropNode(SceneNode*& node)
{
    // The pointer comes by reference and is nulled here, so dropping the same node twice does
    // nothing the second time.
    if (!node)
        return;
    node->detach();
    node->destroy();
    node = nullptr;
}

bool isOverCustomMask(int32_t x, int32_t y)
{
    // Looks through all objects of the HOB, not just those in the round's slots, so the mask
    // answers even when the round does not list it.
    for (int32_t i = 0; i < gObjectsQuantity; ++i) {
        const THobGameObject* object = gObjects[i];
        if (object && object->GetName() == THiddenObjectsSceneView::kCustomMaskName &&
            object->HitTest(x, y) != THobGameObject::kNoPart)
            return true;
    }
    return false;
}

// Whether (x, y) lies on a piece the player can pick up: a part other than
// the drop target of a draggable object of the round, not placed yet.
bool isOverTakeablePiece(int32_t x, int32_t y)
{
    for (int32_t slot = 0; slot < gRoundObjectCount; ++slot) {
        const THobGameObject* object = THiddenObjectsSceneView::GetSlotObject(slot);
        if (!object || !object->IsDraggable())
            continue;
        // Part 0 is the drop target, which stays where it is; only the other parts can be picked
        // up.
        const int32_t part = object->HitTest(x, y);
        if (part != THobGameObject::kNoPart && part != 0)
            return true;
    }
    return false;
}

bool isOverExitSign(int32_t x, int32_t y)
{
    // Picture 1 of the HOB is the exit sign. It may be undefined, in which case Initialize never
    // creates it and it must not be hit-tested.
    const TSceneSprite* exitSign = gHobSprites[1];
    return exitSign && exitSign->IsCreated() && exitSign->HitTest(x, y);
}

// Whether some used slot of the round still has a part to find.
bool anythingLeftToFind()
{
    // Empty slots are skipped, so a round with nothing in its slots counts as having nothing left.
    for (int32_t slot = 0; slot < gRoundObjectCount; ++slot)
        if (const THobGameObject* object = THiddenObjectsSceneView::GetSlotObject(slot))
            for (int32_t part = 0; part < object->GetInstanceCount(); ++part)
                if (!object->IsFoundForHint(part))
                    return true;
    return false;
}

void placeLabels()
{
    LOG_MESSAGE(3, "[01] THiddenObjectsSceneView: game objects quantity %d", gRoundObjectCount);
    for (int32_t slot = 0; slot < gRoundObjectCount; ++slot) {
        THobGameObject* object = THiddenObjectsSceneView::GetSlotObject(slot);
        if (!object)
            continue;
        LOG_MESSAGE(3, "[02] THiddenObjectsSceneView: game object %d name %s", M::GetRoundObjectIndex(slot),
                    object->GetName().c_str());
        // Slots fill the rows from left to right: slot 4 goes to column 1 (x 430) and row 1 (y 685
        // + 23 = 708).
        if (SceneText* label = object->GetLabel())
            label->setPosition(kLabelColumns[slot % 3], kLabelTop + kLabelRowStep * static_cast<float>(slot / 3),
                               kLabelZ);
    }
}

void createBackgroundEffects()
{
    const int32_t count = M::GetParticlesQuantity();
    // The node array has a fixed size; effects beyond kMaxParticles are not created.
    for (int32_t i = 0; i < count && i < M::kMaxParticles; ++i) {
        SceneNode* node = SceneNode::create(gScene.get(), Name<SceneNode>(""));
        node->setPosition(0.0f, 0.0f, static_cast<float>(M::GetParticleZ(i)));
        gScene->getRoot()->attachChild(node);
        // The node is kept even if its effect fails to load, so that Uninitialize finds and
        // destroys it.
        gParticleNodes[i] = node;
        const int32_t slot = gHobEffects.AddEffect(M::GetParticleName(i), M::GetParticlePreTime(i), 1);
        if (ParticleMesh::Component* effect = slot >= 0 ? gHobEffects.GetEffect(slot) : nullptr)
            node->attachComponent(effect);
    }
}

void createHintCircle()
{
    gHintNode = SceneNode::create(gScene.get(), Name<SceneNode>(""));
    gScene->getRoot()->attachChild(gHintNode);
    char name[64];
    for (int32_t k = 1; k <= kHintEffects; ++k) {
        // Builds the names hint_circle_01 to hint_circle_05.
        std::snprintf(name, sizeof name, "particles/gui/hint_circle_%02d.psysl", k);
        gHintCircle.AddEffect(name, 0.0, 1);
    }
    // The circle is stopped before it is attached, so nothing burns until ShowHint starts it.
    gHintCircle.StopAll();
    attachEffects(gHintCircle, gHintNode);
}

void stepMissPenalty(double seconds)
{
    if (gMissWindow < kMissWindow) {
        gMissWindow += seconds;
        // The count is tested after the time is added but still inside the branch, so a fifth miss
        // counts even if this step carries the window from 2.99 to 3.01.
        if (gMissCount == kMissesForPenalty) {
            gPenaltyTime = 0.0;
            gInputEnabled = false;
            TSoundPlayer::PlaySfx("SFX/sfx_hob_penalty", false);
            // Closing the window and zeroing the count lets the next miss open a fresh window.
            gMissWindow = kMissWindow;
            gMissCount = 0;
        }
    }
    if (gPenaltyTime < kPenaltyTime) {
        // A penalty started just above already gets this frame's time: with a step of 0.05 it
        // stands at 0.05 when the function returns.
        gPenaltyTime += seconds;
        // Reached once for each penalty, on the step that crosses the limit; after that the outer
        // test fails.
        if (gPenaltyTime >= kPenaltyTime)
            gInputEnabled = true;
    }
}

}  // namespace

namespace THiddenObjectsSceneView {

void Initialize(TCorvelModel&, TCorvelView&)
{
    TInteractiveObjectsView::SetCurrentLevel(TLevelsManager::GetCurrentLevel());
    THudView::InitializeForHiddenObjects();
    TReactiveText::Initialize();
    TCursorView::Initialize();
    TMessageBoxView::Initialize();
    TTutorialView::Initialize();

    gHintTimer = kHintTime;
    const int32_t hob = M::GetCurrentHob();
    // Must be set before placeLabels and any other use of GetSlotObject, which returns null for
    // slots at or above this count.
    gRoundObjectCount = M::GetRoundObjectCount(hob, M::GetCurrentRound());
    gObjectsQuantity = M::GetObjectsQuantity();
    // Without a window the scene still exists at a fixed 1024 by 768, so the code below can build
    // into it; only the render stage is left out.
    gScene.reset(gRenderWnd ? new Scene2d(*gRenderWnd, "", true) : new Scene2d(1024, 768, "", true));
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new THiddenObjectsSceneRenderStage(gScene.get()));

    gObjects.fill(nullptr);
    // Every object of the HOB gets its pictures, not only those of this round; ShowRoundObjects
    // then deals with the round's own.
    for (int32_t i = 0; i < gObjectsQuantity; ++i) {
        gObjects[i] = M::GetObject(hob, i);
        if (gObjects[i])
            gObjects[i]->Create(*gScene);
    }
    M::ShowRoundObjects();
    placeLabels();

    // A HOB file may leave a picture out: only what it defines is made.
    for (int32_t k = 0; k < M::kMaxHobSprites; ++k) {
        gHobSprites[k] = M::GetHobSprite(k);
        if (gHobSprites[k] && gHobSprites[k]->IsDefined())
            gHobSprites[k]->Create(gScene.get());
    }
    createBackgroundEffects();
    createHintCircle();

    for (int32_t i = 0; i < gObjectsQuantity; ++i)
        if (gObjects[i])
            gObjects[i]->HideFoundItems();
    M::RunRoundEnterEvent();

    // Full timers mean that no window and no penalty is running, so a lock left from an earlier
    // visit does not carry over.
    gMissWindow = kMissWindow;
    gHudTookInput = false;
    gPenaltyTime = kPenaltyTime;
    gMissCount = 0;
    gInputEnabled = true;
}

void Update(TCorvelModel& model, TCorvelView&, double seconds)
{
    for (int32_t slot = 0; slot < gRoundObjectCount; ++slot)
        if (THobGameObject* object = GetSlotObject(slot))
            object->Update(seconds);

    gHudTookInput = THudView::UpdateForHiddenObjects(seconds);
    TCursorView::Update(seconds);
    if (gScene)
        gScene->update(seconds);
    TReactiveText::Update(seconds);
    TMessageBoxView::Update(seconds);
    TTrophyRoomView::ShowTutorialOnce();
    TTutorialView::Update(seconds);

    TLevelsManager::ApplyRequestedLevel();
    if (TLevelsManager::ShouldChangeLevel() == 1)
        model.RequestState(GameState::LoadingScreen, 1);

    // The round is recorded even while a box is in the way; only the
    // announcement waits for a free box.
    if (M::IsRoundComplete() && !TMessageBoxView::IsShown() && TMessageBoxView::GetLastResult() == kNoResult) {
        M::RunRoundEvent(true);
        TMessageBoxView::Show(M::GetRoundMessageBox());
    }

    // The circle is stopped on the one step that crosses the limit; afterwards the timer rests and
    // this block is skipped.
    if (gHintTimer < kHintTime) {
        gHintTimer += seconds;
        if (gHintTimer >= kHintTime)
            gHintCircle.StopAll();
    }
    stepMissPenalty(seconds);
}

void Uninitialize(TCorvelModel&, TCorvelView&)
{
    for (int32_t i = 0; i < gObjectsQuantity; ++i)
        if (gObjects[i])
            gObjects[i]->ReleaseSprites();
    // The render stage holds a plain pointer to the scene, so it has to go before gScene is reset
    // below.
    if (gRenderWnd)
        gRenderWnd->clearRenderStages();
    for (TSceneSprite*& sprite : gHobSprites) {
        // The qualified name calls the Release of TSceneSpriteInstance directly, whatever
        // TSceneSprite itself may define.
        if (sprite)
            sprite->TSceneSpriteInstance::Release();
        sprite = nullptr;
    }
    TReactiveText::Shutdown();
    TCursorView::Shutdown();
    THudView::ShutdownForHiddenObjects();
    TMessageBoxView::Shutdown();
    TTutorialView::Shutdown();

    gHintCircle.StopAll();
    dropNode(gHintNode);
    gHintCircle.Clear(1);
    gHobEffects.StopAll();
    gHobEffects.Clear(1);
    for (SceneNode*& node : gParticleNodes)
        dropNode(node);
    // Comes after the sprites, effects and nodes above, which all live in this scene.
    gScene.reset();
    gObjects.fill(nullptr);
    gObjectsQuantity = 0;
    gRoundObjectCount = 0;
}

int32_t GetCurrentObjectIndex()
{
    return gRoundObjectCount;
}

THobGameObject* GetSlotObject(int32_t slot)
{
    return slot >= 0 && slot < gRoundObjectCount ? M::GetRoundObject(slot) : nullptr;
}

THobGameObject* GetObject(int32_t index)
{
    return index >= 0 && index < gObjectsQuantity ? gObjects[index] : nullptr;
}

bool IsExitClicked(int32_t x, int32_t y)
{
    return isOverExitSign(x, y) && !TMessageBoxView::IsShown() && TOptionsView::IsShown() == 0;
}

void CompleteRound()
{
    // Does not ask whether everything was found: a call finishes the round as it stands. The box
    // tests keep it from announcing twice while a box is open or its answer waits.
    if (TMessageBoxView::IsShown() || TMessageBoxView::GetLastResult() != kNoResult)
        return;
    M::RunRoundEvent(true);
    TMessageBoxView::Show(M::GetRoundMessageBox());
}

bool WasInputUsedByHud()
{
    return gHudTookInput;
}

void CountMiss()
{
    // Only the first miss restarts the window; later ones just add to the count. With misses at 0,
    // 0.5, 1, 1.5 and 2 s, the Update after the fifth starts the penalty.
    if (gMissCount == 0)
        gMissWindow = 0.0;
    ++gMissCount;
}

void ResetMissPenalty()
{
    // The same resting values as in Initialize, so a find during a penalty unlocks input at once.
    gMissCount = 0;
    gMissWindow = kMissWindow;
    gInputEnabled = true;
    gPenaltyTime = kPenaltyTime;
}

bool IsInputEnabled()
{
    return gInputEnabled;
}

// The third coordinate is ignored; the circle has its own fixed depth.
void ShowHint(float x, float y, float)
{
    // A hint that found no target leaves its position unset: the circle
    // would burn at a stale place.
    if (!gHintNode || !anythingLeftToFind())
        return;
    gHintNode->setPosition(x, y, kHintZ);
    gHintCircle.StartAll();
    // A hint asked for while the circle still burns gives it a full half second again.
    gHintTimer = 0.0;
}

int32_t GetCursorKind()
{
    // The order of the tests is the priority: the penalty hides every other cursor, and the exit
    // sign wins over the mask and over pieces.
    if (!gInputEnabled)
        return kCursorWait;
    const int32_t x = TCursorView::GetX();
    const int32_t y = TCursorView::GetY();
    if (isOverExitSign(x, y) && !TMessageBoxView::IsShown() && TOptionsView::IsShown() == 0 &&
        THudView::IsCursorOverHud() == 0)
        return kCursorGoDown;
    if (isOverCustomMask(x, y))
        return kCursorView;
    // What a press picks up shows the pointer that levels show over what can
    // be taken.
    if (!TMessageBoxView::IsShown() && TOptionsView::IsShown() == 0 && THudView::IsCursorOverHud() == 0 &&
        isOverTakeablePiece(x, y))
        return kCursorInteract;
    return kCursorIdle;
}

}  // namespace THiddenObjectsSceneView
