#include "CorvelView/InteractiveObjects/interactive_objects_view.h"

#include <memory>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/game_globals.h"
#include "bounded_text/bounded_text.h"
#include "engine/render_system.h"
#include "engine/gui/press_target.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "logger/logger.h"

namespace TInteractiveObjectsView {

namespace {

constexpr int32_t kSlots = TInteractiveObjectsModel::kObjectsPerLevel;
constexpr int32_t kNone = 2147483647;
// Item names of pending inventory events hold 29 characters.
constexpr size_t kItemNameSize = 30;
// The objects' scene when no render window exists (tests): the logical screen.
constexpr uint32_t kScreenWidth = 1024;
constexpr uint32_t kScreenHeight = 768;

struct PendingPoint {
    int32_t pending = 0;
    int32_t x = 0;
    int32_t y = 0;
};

struct PendingItem {
    int32_t pending = 0;
    int32_t x = 0;
    int32_t y = 0;
    char item[kItemNameSize] = {};
};

struct Input {
    PendingPoint leftClick;
    PendingPoint rightClick;
    int32_t leftPress = 0;
    int32_t mouseX = 0;
    int32_t mouseY = 0;
    PendingItem inventoryApplied;
    PendingItem inventoryOver;
    int32_t hoverX = 0;
    int32_t hoverY = 0;
    int32_t hoverLeftHeld = 0;
};

std::unique_ptr<Scene2d> gScene;
int32_t gCurrentLevel = kNone;
TInteractiveObjectView gSlots[kSlots];
Input gInput;
// The object the left press now down landed on: a left click reaches an
// object only when its press landed on that same object.
Gui::PressTarget gPress;
// Whether the press now down came while something in front took the level's
// input (told in the log of a click it refuses).
bool gPressTakenInFront = false;

void dumpTextures(const char* start, const char* end)
{
    LOG_MESSAGE(3, "%s", start);
    if (TextureMan* textures = TextureMan::existing())
        textures->dump();
    LOG_MESSAGE(3, "%s", end);
}

// The slot of a reader's slot number, or null (logged).
TInteractiveObjectView* readerSlot(int32_t slot, const char* operation)
{
    if (slot < 0 || slot >= kSlots) {
        LOG_MESSAGE(3, "TInteractiveObjectsView::%s(): slot %i is outside 0..%i", operation, slot, kSlots - 1);
        return nullptr;
    }
    return &gSlots[slot];
}

// The slot of an object's table position (level x 150 + index), or null.
TInteractiveObjectView* objectSlot(int32_t object)
{
    if (object < 0)
        return nullptr;
    return &gSlots[object % kSlots];
}

void setItem(PendingItem& pending, int32_t x, int32_t y, const char* item, const char* what)
{
    pending.pending = 1;
    pending.x = x;
    pending.y = y;
    copyTextBounded(pending.item, item, what);
}

}  // namespace

void SetCurrentLevel(int32_t level)
{
    gCurrentLevel = level;
}

void Initialize()
{
    dumpTextures("INTERACTIVE OBJECTS DUMP BEFORE INIT START", "INTERACTIVE OBJECTS DUMP BEFORE INIT END");
    gInput = Input();
    // A second Initialize without Shutdown: the slots let go of the old
    // scene's nodes before it goes.
    if (gScene)
        for (int32_t slot = kSlots - 1; slot >= 0; --slot)
            gSlots[slot].Uninitialize();
    gScene.reset(gRenderWnd ? new Scene2d(*gRenderWnd, "", true)
                            : new Scene2d(kScreenWidth, kScreenHeight, "", true));
    for (int32_t slot = 0; slot < kSlots; ++slot)
        gSlots[slot].Uninitialize();
    TLevelsXmlParser::InitializeLevelViewFromXml(gCurrentLevel);
    dumpTextures("INTERACTIVE OBJECTS DUMP AFTER INIT START", "INTERACTIVE OBJECTS DUMP AFTER INIT END");
}

void Shutdown()
{
    dumpTextures("INTERACTIVE OBJECTS DUMP BEFORE SHUTDOWN START", "INTERACTIVE OBJECTS DUMP BEFORE SHUTDOWN END");
    // An object left mid-drag goes back to where its drag began, so that a
    // save made after leaving the level does not store it at the pointer.
    for (int32_t slot = kSlots - 1; slot >= 0; --slot)
        if (gSlots[slot].GetModel() && gSlots[slot].HasDragFlag())
            gSlots[slot].RestorePosition();
    for (int32_t slot = kSlots - 1; slot >= 0; --slot)
        gSlots[slot].Uninitialize();
    gScene.reset();
    gCurrentLevel = kNone;
    gInput.leftClick = PendingPoint();
    gInput.leftPress = 0;
    gInput.mouseX = 0;
    gInput.mouseY = 0;
    dumpTextures("INTERACTIVE OBJECTS DUMP AFTER SHUTDOWN START", "INTERACTIVE OBJECTS DUMP AFTER SHUTDOWN END");
}

namespace {

// The topmost slot hit at (x, y), or null.
TInteractiveObjectView* slotAt(int32_t x, int32_t y)
{
    for (int32_t slot = kSlots - 1; slot >= 0; --slot)
        if (!gSlots[slot].IsPointOutside(x, y))
            return &gSlots[slot];
    return nullptr;
}

}  // namespace

void SetMousePosition(int32_t x, int32_t y)
{
    gInput.mouseX = x;
    gInput.mouseY = y;
}

void SetLeftButtonPressed()
{
    gInput.leftPress = 1;
}

void SetLeftClick(int32_t x, int32_t y)
{
    gInput.leftClick = {1, x, y};
}

void SetRightClick(int32_t x, int32_t y)
{
    gInput.rightClick = {1, x, y};
}

void SetInventoryApplied(int32_t x, int32_t y, const char* item)
{
    setItem(gInput.inventoryApplied, x, y, item, "TInteractiveObjectsView::SetInventoryApplied()");
}

void SetInventoryOver(int32_t x, int32_t y, const char* item)
{
    setItem(gInput.inventoryOver, x, y, item, "TInteractiveObjectsView::SetInventoryOver()");
}

void SetHover(int32_t x, int32_t y, int32_t leftHeld)
{
    gInput.hoverX = x;
    gInput.hoverY = y;
    gInput.hoverLeftHeld = leftHeld;
}

void Update(double seconds, bool inputEnabled)
{
    Input& in = gInput;
    // A click acts only on the object its press landed on (the topmost one
    // under each); a press or release taken by what lies in front lands on
    // none.
    if (in.leftPress) {
        const TInteractiveObjectView* pressed = inputEnabled ? slotAt(in.mouseX, in.mouseY) : nullptr;
        gPress.press(pressed ? pressed->GetModel() : nullptr);
        gPressTakenInFront = !inputEnabled;
    }
    if (in.leftClick.pending && !inputEnabled)
        gPress.forget();
    if (!inputEnabled) {
        in.leftClick.pending = 0;
        in.rightClick.pending = 0;
        in.leftPress = 0;
    }
    if (in.leftClick.pending)
        THudView::ResetAbilities();

    // A press or click ends a drag that has lasted; it stays pending and is
    // delivered below like any other.
    bool dropped = false;
    if (in.leftPress || in.leftClick.pending) {
        for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
            TInteractiveObjectView& view = gSlots[slot];
            if (!view.IsDragged())
                continue;
            view.Drop();
            view.CallLuaEventOnDrop(GetObjectNameAt(kSlots - 1 - slot, in.mouseX, in.mouseY));
            dropped = true;
        }
    }
    if (in.leftClick.pending) {
        const TInteractiveObjectView* under = slotAt(in.leftClick.x, in.leftClick.y);
        const char* why = !gPress.isDown()             ? "no press of it was seen"
                          : gPressTakenInFront          ? "its press was taken in front"
                          : gPress.pressedOn(nullptr)   ? "its press landed on no object"
                                                        : "its press landed on another object";
        if (!gPress.release(under ? under->GetModel() : nullptr)) {
            LOG_MESSAGE(3, "TInteractiveObjectsView: a click not pressed on the object under it acts on nothing (%s)",
                        why);
            in.leftClick.pending = 0;
        }
    }
    // A press starts dragging the topmost draggable object under it; objects
    // that cannot be dragged do not shield those under them.
    if (!dropped && in.leftPress) {
        for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
            TInteractiveObjectView& view = gSlots[slot];
            if (!view.IsDraggable() || view.IsPointOutside(in.mouseX, in.mouseY) || view.IsDragged())
                continue;
            view.Drag(in.mouseX, in.mouseY);
            view.CallLuaEventOnDrag();
            break;
        }
    }
    // Each pending event reaches only the topmost object hit.
    for (int32_t slot = kSlots - 1; slot >= 0; --slot) {
        TInteractiveObjectView& view = gSlots[slot];
        view.Update(seconds, in.mouseX, in.mouseY);
        if (!view.GetModel())
            continue;
        view.SelectLook(in.hoverX, in.hoverY, in.hoverLeftHeld);
        if (in.inventoryApplied.pending && !view.IsPointOutside(in.inventoryApplied.x, in.inventoryApplied.y)) {
            in.inventoryApplied.pending = 0;
            in.leftClick.pending = 0;
            view.CallLuaEventOnInventoryApplied(in.inventoryApplied.item);
        }
        if (in.inventoryOver.pending && !view.IsPointOutside(in.inventoryOver.x, in.inventoryOver.y)) {
            in.inventoryOver.pending = 0;
            view.CallLuaEventOnInventoryOver(in.inventoryOver.item);
        }
        if (in.leftClick.pending && !view.IsPointOutside(in.leftClick.x, in.leftClick.y)) {
            in.leftClick.pending = 0;
            view.CallLuaEventOnLMouseUp(in.leftClick.x, in.leftClick.y);
        }
        if (in.rightClick.pending && !view.IsPointOutside(in.rightClick.x, in.rightClick.y)) {
            in.rightClick.pending = 0;
            view.CallLuaEventOnRMouseUp(in.rightClick.x, in.rightClick.y);
        }
    }
    if (gScene)
        gScene->update(seconds);
    in.leftClick.pending = 0;
    in.rightClick.pending = 0;
    in.leftPress = 0;
}

void Render()
{
    if (!gScene)
        return;
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    gScene->render();
}

void SetMasksVisible(int32_t visible)
{
    for (TInteractiveObjectView& view : gSlots)
        view.SetMaskVisible(visible != 0);
}

int32_t GetCursorUnderMouse()
{
    const TInteractiveObjectView* view = slotAt(TCursorView::GetX(), TCursorView::GetY());
    return view ? view->GetCursorKind() : kNone;
}

int32_t IsVSmellSpotUnderMouse()
{
    const TInteractiveObjectView* view = slotAt(TCursorView::GetX(), TCursorView::GetY());
    return view ? view->GetVSmellSpot() : kNone;
}

bool IsAnyObjectDragged()
{
    for (const TInteractiveObjectView& view : gSlots)
        if (view.IsDragged())
            return true;
    return false;
}

const char* GetObjectNameAt(int32_t skip, int32_t x, int32_t y)
{
    for (int32_t position = 0; position < kSlots; ++position) {
        if (position == skip)
            continue;
        const TInteractiveObjectView& view = gSlots[kSlots - 1 - position];
        if (!view.IsPointOutside(x, y))
            return view.GetModel()->GetName();
    }
    return nullptr;
}

void RestoreDraggedObjects()
{
    for (TInteractiveObjectView& view : gSlots)
        if (view.IsDragged())
            view.RestorePosition();
}

void SetObjectDraggable(int32_t object, bool draggable)
{
    if (TInteractiveObjectView* view = objectSlot(object))
        view->SetDraggable(draggable ? 1 : 0);
}

bool IsPointOutsideObject(int32_t object, int32_t x, int32_t y)
{
    const TInteractiveObjectView* view = objectSlot(object);
    return !view || view->IsPointOutside(x, y);
}

void SetObjectMaskCursor(int32_t object, int32_t cursorKind)
{
    if (TInteractiveObjectView* view = objectSlot(object))
        view->SetMaskCursor(cursorKind);
}

void AttachObject(int32_t slot, TInteractiveObjectModel* model)
{
    if (TInteractiveObjectView* view = readerSlot(slot, "AttachObject"))
        view->Attach(model);
}

void SetObjectLook(int32_t slot, int32_t stateIndex, int32_t lookKind, const TInteractiveObjectLook& look)
{
    if (TInteractiveObjectView* view = readerSlot(slot, "SetObjectLook"))
        view->SetLook(stateIndex, lookKind, look, gScene.get());
}

void SetObjectMask(int32_t slot, int32_t x, int32_t y, int32_t z, const char* texturePath, int32_t cursorKind,
                   int32_t vSmellSpot)
{
    if (TInteractiveObjectView* view = readerSlot(slot, "SetObjectMask"))
        view->SetMask(x, y, z, texturePath, cursorKind, vSmellSpot, gScene.get());
}

void AddObjectParticleEffect(int32_t slot, int32_t stateIndex, const char* file, double startOffset)
{
    if (TInteractiveObjectView* view = readerSlot(slot, "AddObjectParticleEffect"))
        view->AddParticleEffect(stateIndex, file, startOffset);
}

Scene2d* GetScene()
{
    return gScene.get();
}

const TInteractiveObjectView& GetSlot(int32_t slot)
{
    return gSlots[slot < 0 || slot >= kSlots ? 0 : slot];
}

}  // namespace TInteractiveObjectsView
