#pragma once
// The interactive objects of the level being played: 150 slots, slot i
// showing object i of the current level in one of its 40 states, each state
// with up to three looks (normal, over, down) and the object with an
// optional hit mask.  The frame's pointer input, set through the input
// setters before Update, becomes Lua events of the topmost object hit
// (slots are visited from 149 down to 0); Update also drives the states'
// fades, drags, particle effects and hover looks.  All objects share one 2D
// scene, owned here from Initialize to Shutdown.
//
// Main thread only.

#include <cstdint>

class Scene2d;
class TInteractiveObjectModel;
class TInteractiveObjectView;
struct TInteractiveObjectLook;

namespace TInteractiveObjectsView {

// The level whose objects the next Initialize shows.
void SetCurrentLevel(int32_t level);
// Clears the pending input, builds the objects' scene on the render window,
// empties every slot and has the level reader fill the slots.
void Initialize();
// Returns dragged objects to where their drag began, empties every slot and
// frees the scene.
void Shutdown();
// The pointer position of the frame.
void SetMousePosition(int32_t x, int32_t y);
// A left press this frame.
void SetLeftButtonPressed();
// A left click at (x, y).
void SetLeftClick(int32_t x, int32_t y);
// A right click at (x, y).
void SetRightClick(int32_t x, int32_t y);
// An item dropped at (x, y); the name is kept to 29 characters.  Stays
// pending until some object is hit there.
void SetInventoryApplied(int32_t x, int32_t y, const char* item);
// An item dragged over (x, y); as above.
void SetInventoryOver(int32_t x, int32_t y, const char* item);
// The hover position.
void SetHover(int32_t x, int32_t y, int32_t leftHeld);
// Sends the frame's events to the objects.
void Update(double seconds, bool inputEnabled);
// Draws the objects.
void Render();
// Shows or hides the hit masks.
void SetMasksVisible(int32_t visible);
// The cursor kind of the object under the pointer, 2147483647 when none.
int32_t GetCursorUnderMouse();
// 1 when that object is a V-smell spot, 2147483647 when none.
int32_t IsVSmellSpotUnderMouse();
// Whether an object is being dragged.
bool IsAnyObjectDragged();
// The topmost object's name at (x, y), or null.
const char* GetObjectNameAt(int32_t skip, int32_t x, int32_t y);
// Dragged objects return to their saved position.
void RestoreDraggedObjects();
// The slot operations of the scripts take an object's table position
// (level x 150 + index) and act on the slot index modulo 150 of the level shown.
// Sets the draggable flag of all 40 states of that slot.
void SetObjectDraggable(int32_t object, bool draggable);
// Whether (x, y) misses that slot's object (the hit test, inverted).
bool IsPointOutsideObject(int32_t object, int32_t x, int32_t y);
// Sets the cursor kind of that slot's mask look.
void SetObjectMaskCursor(int32_t object, int32_t cursorKind);

// The slot operations of the level reader; a slot outside 0..149 or a state
// outside 0..39 is logged and ignored.
// Slot `slot` shows the model (not owned) and runs its script.
void AttachObject(int32_t slot, TInteractiveObjectModel* model);
// Fills look `lookKind` (0 normal, 1 over, 2 down) of a state; the normal
// look also builds the state's sprite (hidden until the state shows).
void SetObjectLook(int32_t slot, int32_t stateIndex, int32_t lookKind, const TInteractiveObjectLook& look);
// Gives the object a hit mask: a plain texture at (x, y, z) that does not
// move with the object, drawn at alpha 0.4 only while masks are shown.
void SetObjectMask(int32_t slot, int32_t x, int32_t y, int32_t z, const char* texturePath, int32_t cursorKind,
                   int32_t vSmellSpot);
// Adds a particle effect to a state's sprite (after its normal look).
void AddObjectParticleEffect(int32_t slot, int32_t stateIndex, const char* file, double startOffset);

// The objects' scene, null outside Initialize..Shutdown.
Scene2d* GetScene();
// A slot, for reading (0 for a slot outside 0..149).
const TInteractiveObjectView& GetSlot(int32_t slot);

}  // namespace TInteractiveObjectsView
