// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/InteractiveObjects/interactive_objects_view.h"

#include "CorvelModel/game_state.h"
#include "CorvelModel/placeholder_log.h"

namespace TInteractiveObjectsView {

// The level number is dropped, so Initialize has nothing to build from. These functions have the
// same names as those in interactive_objects_view.cpp, so one program can link only one of the
// two.
void SetCurrentLevel(int32_t level)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetCurrentLevel");
}

// Makes no scene and does not run the level reader, so no slot is filled from here.
void Initialize()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::Shutdown");
}

// The pointer position is not kept. The input setters below drop their arguments in the same way,
// so no click, hover or item is ever pending for Update.
void SetMousePosition(int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetMousePosition");
}

void SetLeftButtonPressed()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetLeftButtonPressed");
}

void SetLeftClick(int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetLeftClick");
}

void SetRightClick(int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetRightClick");
}

// The item name is neither read nor copied, so the caller's text need not outlive the call.
void SetInventoryApplied(int32_t x, int32_t y, const char* item)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetInventoryApplied");
}

void SetInventoryOver(int32_t x, int32_t y, const char* item)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetInventoryOver");
}

void SetHover(int32_t x, int32_t y, int32_t leftHeld)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetHover");
}

// No script event is sent and no fade advances, whatever the input flag says. A left click does
// not reset the HUD's abilities from here either.
void Update(double seconds, bool inputEnabled)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::Render");
}

void SetMasksVisible(int32_t visible)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetMasksVisible");
}

int32_t GetCursorUnderMouse()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::GetCursorUnderMouse");
    // Answers as for a pointer over no object, so the caller keeps its ordinary no-object path.
    return GameState::None;
}

int32_t IsVSmellSpotUnderMouse()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::IsVSmellSpotUnderMouse");
    return GameState::None;
}

bool IsAnyObjectDragged()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::IsAnyObjectDragged");
    // Agrees with the rest of this module, where no press ever starts a drag.
    return false;
}

const char* GetObjectNameAt(int32_t skip, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::GetObjectNameAt");
    return nullptr;
}

void RestoreDraggedObjects()
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::RestoreDraggedObjects");
}

void SetObjectDraggable(int32_t object, bool draggable)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetObjectDraggable");
}

bool IsPointOutsideObject(int32_t object, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::IsPointOutsideObject");
    // The test is inverted: true means a miss. Returning false would report every point as a hit
    // on every object.
    return true;
}

void SetObjectMaskCursor(int32_t object, int32_t cursorKind)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetObjectMaskCursor");
}

}  // namespace TInteractiveObjectsView

namespace TInteractiveObjectsView {

// The model pointer is not stored and no script instance is made, so nothing here depends on how
// long the model lives.
void AttachObject(int32_t slot, TInteractiveObjectModel* model)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::AttachObject");
}

void SetObjectLook(int32_t slot, int32_t stateIndex, int32_t lookKind, const TInteractiveObjectLook& look)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetObjectLook");
}

void SetObjectMask(int32_t slot, int32_t x, int32_t y, int32_t z, const char* texturePath, int32_t cursorKind,
                   int32_t vSmellSpot)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::SetObjectMask");
}

void AddObjectParticleEffect(int32_t slot, int32_t stateIndex, const char* file, double startOffset)
{
    LOG_PLACEHOLDER_CALL("TInteractiveObjectsView::AddObjectParticleEffect");
}

}  // namespace TInteractiveObjectsView
