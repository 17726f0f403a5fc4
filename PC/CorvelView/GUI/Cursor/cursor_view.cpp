/*
 * Keeps a table of pictures, hot spots and effects by cursor kind and turns one row of it at a
 * time into what the pointer sprite shows. Setters such as SetHeldItem and SetTakingMode only
 * store a value and a change flag; Update then picks the kind, and on a change runs describe,
 * applyDescription and switchEffects in that order. The sprites exist only while gScene does,
 * which needs a game window; without one the kind is still chosen but nothing is drawn. Initialize
 * must fill the table before it creates the sprites, and create the sprites before it adds
 * particles.
 */
#include "CorvelView/GUI/Cursor/cursor_view.h"

#include <cstring>
#include <memory>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_xml_parser.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/ParticleEffectsGroup/particle_effects_group.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "bounded_text/bounded_text.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "particle/particle_emitter.h"
#include "particle/particle_generator.h"
#include "particle/particle_system_component.h"

namespace {

// Indexed by TCursorKind::Value, so the order must match the enum. If kCount is raised without a
// name added here, the last entry is null and GetKindByName would pass it to strcmp.
const char* const kKindNames[TCursorKind::kCount] = {
    "Idle",          "Interact",    "View",        "GoUp",           "GoDown",      "GoLeft",
    "GoRight",       "InteractTaking", "Talk",     "VStrikeIdle",    "VStrikeHit",  "VStrikeMiss",
    "VSmellIdle",    "VSmellOverSpot", "BloodDetect", "Wait",        "Kukuruza",
};

// Seconds a V-strike hit or miss shows.
const double kVStrikeSeconds = 1.0;

// TCursorKind::None is far above the table, so it fails this test just as negative numbers do.
bool validKind(int32_t kind)
{
    return kind >= 0 && kind < TCursorKind::kCount;
}

// What the pointer sprite shows now.
struct Description {
    std::string texture;
    std::string heldTexture;  // empty: no item under the pointer
    int32_t hotX = 0;
    int32_t hotY = 0;
};

// The extra character is for the terminating zero. An empty string marks a kind that has been
// given no picture since Initialize.
char gKindTextures[TCursorKind::kCount][TCursorView::kMaxTexturePath + 1];
int32_t gHotX[TCursorKind::kCount];
int32_t gHotY[TCursorKind::kCount];
TParticleEffectsGroup gKindEffects[TCursorKind::kCount];
int32_t gCurrentKind = TCursorKind::Idle;
// The kind of the last rebuild once Update has run. None equals no valid kind, so the first update
// after Initialize is sure to build the picture.
int32_t gPreviousKind = TCursorKind::None;
// Differs from gCurrentKind in taking mode, when the picture is that of InteractTaking whatever
// kind was chosen.
int32_t gShownKind = TCursorKind::Idle;
Description gDescription;
SceneObject2d* gPointer = nullptr;
// A child of gPointer that is destroyed along with it, so it must never be destroyed on its own.
SceneObject2d* gHeldSprite = nullptr;
std::unique_ptr<Scene2d> gScene;
int32_t gX = 0;
int32_t gY = 0;
// Seconds left to show the hit; the miss has its own timer, and both run down together in Update.
double gHitTimer = 0.0;
double gMissTimer = 0.0;
int32_t gTakingMode = 0;
int32_t gTakingChanged = 0;
int32_t gHeldChanged = 0;
std::string gHeldItem;

// A texture of the manager (its default texture for a missing file), or null
// without a manager or frames.
Texture* loadTexture(const std::string& path)
{
    TextureMan* textures = TextureMan::existing();
    Texture* texture = textures ? textures->loadResource(path.c_str()) : nullptr;
    return texture && texture->getNumFrames() > 0 ? texture : nullptr;
}

void bindTexture(SceneObject2d& sprite, const std::string& path)
{
    // When no texture can be loaded the sprite keeps the one it had.
    if (Texture* texture = loadTexture(path)) {
        IntrusivePtr<TextureInst> instance(texture->createInst());
        sprite.setTexture(instance.get());
    }
}

// The description of the kind shown: its picture and hot spot, and the held
// item's inventory picture (an item the inventory does not know keeps the
// picture held before).
void describe(int32_t kind)
{
    // The kind is used as an index without a check. Callers pass gCurrentKind or gShownKind, which
    // SetKind keeps inside the table.
    gDescription.texture = gKindTextures[kind];
    gDescription.hotX = gHotX[kind];
    gDescription.hotY = gHotY[kind];
    if (gHeldItem.empty()) {
        gDescription.heldTexture.clear();
    } else if (const TInventoryItemModel* item = TInventoryModel::GetItem(gHeldItem.c_str())) {
        gDescription.heldTexture = item->GetTexture() ? item->GetTexture() : "";
    }
}

// The held-item sprite centred on the pointer's hot spot, or hidden.
void applyHeldTexture()
{
    if (!gHeldSprite)
        return;
    if (gDescription.heldTexture.empty()) {
        gHeldSprite->setVisible(false);
        return;
    }
    Texture* texture = loadTexture(gDescription.heldTexture);
    float width = 0.0f;
    float height = 0.0f;
    if (texture) {
        IntrusivePtr<TextureInst> instance(texture->createInst());
        gHeldSprite->setTexture(instance.get());
        if (TextureFramePlain* frame = texture->getFrame(0).asPlain()) {
            width = float(frame->getWidth());
            height = float(frame->getHeight());
        }
    }
    gHeldSprite->setPosition(0.0f, 0.0f, 0.1f);
    // Half the size puts the pivot in the middle of the picture: a frame of 64 by 48 gives (32,
    // 24).
    gHeldSprite->setPivot(Vector2(width / 2.0f, height / 2.0f));
    gHeldSprite->setVisible(true);
}

void applyDescription()
{
    if (gPointer) {
        bindTexture(*gPointer, gDescription.texture);
        gPointer->setPivot(Vector2(float(gDescription.hotX), float(gDescription.hotY)));
    }
    applyHeldTexture();
}

// The kind the game state asks for this frame.
int32_t chooseKind(int32_t state)
{
    switch (state) {
    case GameState::Level: {
        // The tests run from strongest to weakest, and the first that holds decides. An open
        // overlay therefore hides even a running V-strike result, and a hit hides a miss.
        if (TCutScenesRenderer::IsShown() || TOptionsView::IsShown() || TTutorialView::IsShown() ||
            TMessageBoxView::IsShown() || TMapView::IsShown() || TRatView::IsVisible() || TJournalView::IsShown())
            return TCursorKind::Idle;
        if (gHitTimer > 0.0)
            return TCursorKind::VStrikeHit;
        if (gMissTimer > 0.0)
            return TCursorKind::VStrikeMiss;
        if (THudView::IsVStrikeCursorOn())
            return TCursorKind::VStrikeIdle;
        if (THudView::IsVSmellCursorOn())
            return TInteractiveObjectsView::IsVSmellSpotUnderMouse() ? TCursorKind::VSmellOverSpot
                                                                      : TCursorKind::VSmellIdle;
        if (THudView::IsBloodDetectCursorOn())
            return TCursorKind::BloodDetect;
        // Reactive text is asked only when the mouse is off the HUD and an object has given a
        // kind; its own kind then wins over the object's.
        const int32_t underMouse = TInteractiveObjectsView::GetCursorUnderMouse();
        if (THudView::IsCursorOverHud() || underMouse == TCursorKind::None)
            return TCursorKind::Idle;
        const int32_t reactive = TReactiveText::GetCursorKind();
        return reactive != TCursorKind::None ? reactive : underMouse;
    }
    case GameState::HiddenObjectsScene:
        // The kind returned by the scene, like that of a minigame, is not checked here. SetKind
        // turns a value outside the table, None included, into Idle.
        return TTutorialView::IsShown() ? int32_t(TCursorKind::Idle) : THiddenObjectsSceneView::GetCursorKind();
    case GameState::Minigame:
        return TTutorialView::IsShown() ? int32_t(TCursorKind::Idle) : TMiniGamesManager::GetCursorKind();
    case GameState::TrophyRoom:
        if (TMessageBoxView::IsShown())
            return TCursorKind::Idle;
        return TTrophyRoomView::IsOverTrophy() ? TCursorKind::Interact : TCursorKind::Idle;
    default:
        return TCursorKind::Idle;
    }
}

void switchEffects(int32_t shown)
{
    // Stopping the whole table spares the code from tracking which group was running. A rebuild
    // caused by the held item alone also stops and restarts the effects of the kind shown.
    for (int32_t kind = 0; kind < TCursorKind::kCount; ++kind)
        gKindEffects[kind].StopAll();
    gKindEffects[shown].StartAll();
}

}  // namespace

namespace TCursorView {

void InitializeSystem() {}

void ShutdownSystem() {}

void Initialize()
{
    // A screen entered without leaving the last one (a test, a reload) must
    // not keep the old sprites.
    FreeResources();
    // The old scene goes after FreeResources, since the sprites being destroyed live in it.
    gScene.reset();
    if (gRenderWnd)
        gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    gPreviousKind = TCursorKind::None;
    gX = 0;
    gY = 0;
    gTakingMode = 0;
    gTakingChanged = 0;
    gHeldChanged = 0;
    gHeldItem.clear();
    gCurrentKind = TCursorKind::Idle;
    gShownKind = TCursorKind::Idle;
    // Rows are wiped first so that a kind absent from the file does not keep the picture or hot
    // spot of an earlier read.
    for (int32_t kind = 0; kind < TCursorKind::kCount; ++kind) {
        gKindTextures[kind][0] = 0;
        gHotX[kind] = 0;
        gHotY[kind] = 0;
    }
    // The table has to be filled before describe copies the Idle row from it, and CreateSprites
    // then uses that copy. Particles come last because AddKindParticles does nothing without a
    // pointer sprite.
    TCursorXmlParser::InitCursorsFromXML();
    describe(gCurrentKind);
    CreateSprites();
    TCursorXmlParser::InitCursorsParticlesFromXML();
}

void Shutdown()
{
    FreeResources();
    gScene.reset();
}

void FreeResources()
{
    // Destroying the pointer takes the held-item sprite with it, so that one is only set to null.
    // Safe to repeat, as Initialize does when no sprites exist.
    if (gPointer)
        gPointer->destroy();
    gPointer = nullptr;
    gHeldSprite = nullptr;
    // The effects went with the sprite they hung on.
    for (TParticleEffectsGroup& group : gKindEffects)
        group.Clear(1);
    gDescription = Description();
}

void Update(double seconds)
{
    // Clamped at 0 and run down in whatever state the game is, before the kind is chosen. With
    // updates of 0.4 seconds a hit started at 1.0 shows at 0.6 and 0.2 and is over at the third
    // update.
    gHitTimer = gHitTimer > seconds ? gHitTimer - seconds : 0.0;
    gMissTimer = gMissTimer > seconds ? gMissTimer - seconds : 0.0;

    const int32_t state = TCorvelGame::Instance().GetModel().GetCurrentState();
    SetKind(chooseKind(state));

    // SetKind has just moved the old kind into gPreviousKind if the choice changed. Setting the
    // two equal below, with both flags cleared, keeps later frames from rebuilding until something
    // changes again.
    if (gCurrentKind != gPreviousKind || gTakingChanged || gHeldChanged) {
        gShownKind = gTakingMode ? int32_t(TCursorKind::InteractTaking) : gCurrentKind;
        describe(gShownKind);
        applyDescription();
        switchEffects(gShownKind);
        gPreviousKind = gCurrentKind;
        gTakingChanged = 0;
        gHeldChanged = 0;
    }

    // During a hidden-object scene's miss penalty the pointer stays where
    // the miss was.
    const bool follow = state != GameState::HiddenObjectsScene || THiddenObjectsSceneView::IsInputEnabled();
    if (follow && gRenderWnd) {
        SetX(int32_t(gRenderWnd->getLastMouseX()));
        SetY(int32_t(gRenderWnd->getLastMouseY()));
    }
    // Comes after the new picture, effects and position are set, so the scene is updated with this
    // frame's values.
    if (gScene)
        gScene->update(seconds);
}

void Render()
{
    if (!gScene)
        return;
    // Depth values left by what was drawn earlier in the frame could otherwise hide the pointer.
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    gScene->render();
}

int32_t GetX()
{
    return gX;
}

int32_t GetY()
{
    return gY;
}

void SetX(int32_t x)
{
    gX = x;
    // The coordinate is stored even without a sprite; CreateSprites places a new one at gX and gY.
    if (gPointer)
        gPointer->setPosition(float(gX), float(gY), 0.0f);
}

void SetY(int32_t y)
{
    gY = y;
    if (gPointer)
        gPointer->setPosition(float(gX), float(gY), 0.0f);
}

void SetKind(int32_t kind)
{
    // Objects and scripts name kinds by number; one outside the table would
    // index past the pictures.
    if (!validKind(kind))
        kind = TCursorKind::Idle;
    // Setting the kind that is already current must leave gPreviousKind alone, or a rebuild still
    // pending would be lost.
    if (kind != gCurrentKind) {
        gPreviousKind = gCurrentKind;
        gCurrentKind = kind;
    }
}

int32_t GetKind()
{
    return gCurrentKind;
}

int32_t GetShownKind()
{
    return gShownKind;
}

int32_t GetKindByName(const char* name)
{
    if (!name)
        return TCursorKind::None;
    // Names are compared with case, so "idle" does not find "Idle".
    for (int32_t kind = 0; kind < TCursorKind::kCount; ++kind)
        if (std::strcmp(kKindNames[kind], name) == 0)
            return kind;
    return TCursorKind::None;
}

void StartVStrikeHit()
{
    gHitTimer = kVStrikeSeconds;
    // Clearing the miss keeps it from appearing when the hit runs out.
    gMissTimer = 0.0;
}

void StartVStrikeMiss()
{
    // A running hit is left to finish, and both timers run meanwhile. A miss started with 0.5
    // seconds of hit left shows for about the last 0.5 seconds of its own.
    gMissTimer = kVStrikeSeconds;
}

void SetTakingMode(int32_t taking)
{
    gTakingChanged = (taking != 0) != (gTakingMode != 0);
    gTakingMode = taking != 0;
}

void SetHeldItem(const char* name)
{
    const std::string held = name ? name : "";
    gHeldChanged = held != gHeldItem;
    gHeldItem = held;
}

void DropHeldItem()
{
    // With nothing held there is nothing to take away, so no rebuild is asked for.
    if (gHeldItem.empty())
        return;
    gHeldChanged = 1;
    gHeldItem.clear();
}

std::string GetHeldItem()
{
    return gHeldItem;
}

void SetKindDescription(const char* name, const char* texturePath, int32_t hotX, int32_t hotY)
{
    const int32_t kind = GetKindByName(name);
    // A null name also ends here, because GetKindByName answers None for it.
    if (!validKind(kind)) {
        LOG_MESSAGE(3, "TCursorView::SetKindDescription(): no cursor kind \"%s\"", name ? name : "");
        return;
    }
    // Only the table changes. The pointer shows the new picture and hot spot once describe copies
    // them at a later rebuild.
    copyTextBounded(gKindTextures[kind], texturePath, "TCursorView::SetKindDescription()");
    gHotX[kind] = hotX;
    gHotY[kind] = hotY;
}

void AddKindParticles(int32_t kind, const char* file)
{
    if (!validKind(kind)) {
        LOG_MESSAGE(3, "TCursorView::AddKindParticles(): no cursor kind %d for \"%s\"", kind, file ? file : "");
        return;
    }
    // Effects hang on the pointer sprite, which owns them.
    if (!gPointer)
        return;
    TParticleEffectsGroup& group = gKindEffects[kind];
    const int32_t slot = group.AddEffect(file, 0.0, 1);
    ParticleMesh::Component* effect = group.GetEffect(slot);
    // No effect in the slot means there is nothing to attach.
    if (!effect)
        return;
    if (ParticleEmitter* emitter = effect->getEmitter())
        if (ParticleGenerator* generator = emitter->getGenerator())
            generator->setEnabled(false);
    gPointer->attachComponent(effect);
}

void CreateSprites()
{
    if (!gScene)
        return;
    // Call this only after FreeResources: a second call would overwrite gPointer while the earlier
    // sprite stayed attached to the scene root.
    gPointer = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    bindTexture(*gPointer, gDescription.texture);
    gPointer->setPivot(Vector2(float(gDescription.hotX), float(gDescription.hotY)));
    gPointer->setPosition(float(gX), float(gY), 0.0f);
    gScene->getRoot()->attachChild(gPointer);
    gHeldSprite = SceneObject2d::create(gScene.get(), Name<SceneNode>(""));
    // As a child it moves with the pointer, so SetX and SetY need to place only the parent.
    gPointer->attachChild(gHeldSprite);
    gHeldSprite->setVisible(false);
    applyHeldTexture();
}

const char* GetKindTexture(int32_t kind)
{
    return validKind(kind) ? gKindTextures[kind] : "";
}

int32_t GetKindHotX(int32_t kind)
{
    return validKind(kind) ? gHotX[kind] : 0;
}

int32_t GetKindHotY(int32_t kind)
{
    return validKind(kind) ? gHotY[kind] : 0;
}

TParticleEffectsGroup* GetKindEffects(int32_t kind)
{
    // The groups are static, so the pointer itself stays valid, but FreeResources empties the
    // group behind it.
    return validKind(kind) ? &gKindEffects[kind] : nullptr;
}

SceneObject2d* GetPointerSprite()
{
    // Not to be kept across FreeResources, Initialize or Shutdown, which destroy the sprite.
    return gPointer;
}

SceneObject2d* GetHeldItemSprite()
{
    return gHeldSprite;
}

}  // namespace TCursorView
