#pragma once
// One slot of the object views: the interactive object model it shows (not
// owned), the looks and live pictures of the object's 40 states, its
// optional hit mask, its script instance (owned), and its drag.  Only one
// object in the process is dragged at a time.
//
// A model without a current state (or with an index outside 0..39) shows
// nothing and is hit only through its mask.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelView/InteractiveObjects/interactive_object_data.h"
#include "CorvelView/InteractiveObjects/interactive_object_look.h"
#include "CorvelView/InteractiveObjects/interactive_object_state_looks.h"

class LuaFsmInst;
class Scene;

class TInteractiveObjectView {
public:
    static constexpr int32_t kStatesQuantity = TInteractiveObjectModel::kStatesQuantity;
    static constexpr int32_t kNoState = TInteractiveObjectModel::kNoState;
    // A drag shorter than this is still a click.
    static constexpr double kDragDelay = 0.3;

    TInteractiveObjectView();
    ~TInteractiveObjectView();
    TInteractiveObjectView(const TInteractiveObjectView&) = delete;
    TInteractiveObjectView& operator=(const TInteractiveObjectView&) = delete;

    // Shows the model from now on: remembers its current state as the one
    // shown, loads its script (the default script when it cannot) and makes
    // the object's script instance in the model's current state.
    void Attach(TInteractiveObjectModel* model);
    // Fills a look (0 normal, 1 over, 2 down) of a state at the model's
    // position; the normal look also builds the state's picture, hidden.
    // A state outside 0..39, a look outside 0..2 or no model: logged, ignored.
    void SetLook(int32_t stateIndex, int32_t lookKind, const TInteractiveObjectLook& look, Scene* scene);
    // Fills the mask (a plain texture, no text, no fades) and builds its
    // picture at alpha 0.4, hidden.
    void SetMask(int32_t x, int32_t y, int32_t z, const char* texturePath, int32_t cursorKind, int32_t vSmellSpot,
                 Scene* scene);
    // Adds an effect to a state's picture (after its normal look).
    void AddParticleEffect(int32_t stateIndex, const char* file, double startOffset);
    // Empties the slot: pictures forgotten, looks cleared, script instance
    // deleted, drag ended (the process-wide flag says nothing is dragged).
    void Uninitialize();

    // Follows the model: starts the old state's disappear fade on a state
    // change, moves a dragged object to the pointer, shows and hides the
    // states' pictures, tells the script of an entered state, and puts a
    // changed hover look's texture on the picture.
    void Update(double dt, int32_t mouseX, int32_t mouseY);
    // Picks the current state's look for a hover point: normal when it
    // misses, else down while the left button is held, else over.
    void SelectLook(int32_t x, int32_t y, int32_t leftHeld);
    // Whether (x, y) misses the object: no model, not interactive or not
    // visible, its state fading, or outside the mask (when it has one) or
    // the current state's picture.
    bool IsPointOutside(int32_t x, int32_t y) const;

    // The model present, the drag flag set and the drag older than 0.3 s.
    bool IsDragged() const;
    // Whether a left press may start dragging it: interactive, visible and
    // its current state draggable.
    bool IsDraggable() const;
    // Starts dragging when no object is dragged; logs "Drag".
    void Drag(int32_t mouseX, int32_t mouseY);
    // Ends the drag; logs "Drop".
    void Drop();
    // Whether a drag began (however short), and its model goes back to its
    // saved position.
    bool HasDragFlag() const { return dragFlag_ != 0; }
    void RestorePosition();

    // The cursor kind (or V-smell flag) of the current look when loaded, else
    // of the mask when loaded; 2147483647 (or 0) otherwise.
    int32_t GetCursorKind() const;
    int32_t GetVSmellSpot() const;
    // Sets the draggable flag of every state's looks and picture.
    void SetDraggable(int32_t draggable);
    void SetMaskCursor(int32_t cursorKind) { maskLook_.cursorKind = cursorKind; }
    // Shows or hides a loaded mask.
    void SetMaskVisible(bool visible);

    void CallLuaEventOnLMouseUp(int32_t x, int32_t y);
    void CallLuaEventOnRMouseUp(int32_t x, int32_t y);
    void CallLuaEventOnInventoryApplied(const char* item);
    void CallLuaEventOnInventoryOver(const char* item);
    void CallLuaEventOnDrag();
    // "onDrop" with the other object's name, '' when none.
    void CallLuaEventOnDrop(const char* other);

    TInteractiveObjectModel* GetModel() const { return model_; }
    const TInteractiveObjectStateLooks& GetLooks(int32_t stateIndex) const { return looks_[stateIndex]; }
    const TInteractiveObjectData& GetData(int32_t stateIndex) const { return datas_[stateIndex]; }
    const TInteractiveObjectLook& GetMaskLook() const { return maskLook_; }
    const TInteractiveObjectData& GetMaskData() const { return maskData_; }
    LuaFsmInst* GetScript() const { return script_.get(); }
    double GetDragTime() const { return dragTime_; }

    // Whether no object of the process is being dragged.
    static bool IsNoObjectDragged() { return sNoObjectDragged; }

private:
    // The model's current state index when it is inside 0..39, else -1.
    int32_t CurrentState() const;
    void SendEvent(const char* event, const std::string& args);

    static bool sNoObjectDragged;

    TInteractiveObjectModel* model_ = nullptr;
    TInteractiveObjectStateLooks looks_[kStatesQuantity];
    TInteractiveObjectData datas_[kStatesQuantity];
    TInteractiveObjectLook maskLook_;
    TInteractiveObjectData maskData_;
    std::unique_ptr<LuaFsmInst> script_;
    int32_t lastState_ = kNoState;
    int32_t dragFlag_ = 0;
    double dragTime_ = 0.0;
};
