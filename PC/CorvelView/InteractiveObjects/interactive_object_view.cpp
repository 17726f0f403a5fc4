/*
 * Keeps the pictures of one interactive object in step with its model and passes input on to its
 * script. SetLook and SetMask fill the look records and build hidden pictures from them; Attach
 * has to come before SetLook, which takes the position from the model. Each Update then compares
 * the model's state with lastState_, fades the old picture out and the new one in, moves them with
 * the model and tells the script about a new state. SelectLook only picks a hover or pressed look,
 * and the next Update puts its texture on the sprite.
 */
#include "CorvelView/InteractiveObjects/interactive_object_view.h"

#include <string>

#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "bounded_text/bounded_text.h"
#include "logger/logger.h"

// Shared by all views: Drag needs it true and sets it false, so a second object cannot be picked
// up until it is set back.
bool TInteractiveObjectView::sNoObjectDragged = true;

TInteractiveObjectView::TInteractiveObjectView() = default;

TInteractiveObjectView::~TInteractiveObjectView() = default;

// Gives -1 both without a model and for an index outside the arrays, so callers need one test
// before indexing looks_ or datas_.
int32_t TInteractiveObjectView::CurrentState() const
{
    if (!model_)
        return -1;
    const int32_t state = model_->GetCurrentStateIndex();
    return state >= 0 && state < kStatesQuantity ? state : -1;
}

void TInteractiveObjectView::Attach(TInteractiveObjectModel* model)
{
    model_ = model;
    if (!model_)
        return;
    // Taking over the state now keeps the first Update from treating it as a change and starting a
    // fade-out.
    lastState_ = model_->GetCurrentStateIndex();
    script_.reset();
    if (LuaFsmMan* scripts = LuaFsmMan::existing())
        if (LuaFsm* fsm = scripts->loadResource(model_->GetScriptPath()))
            script_.reset(fsm->createInst());
    // Puts the script in the model's present state without sending onStateEnter; Update sends that
    // event when the model reports a change.
    if (script_)
        script_->setState(model_->GetCurrentStateName());
}

void TInteractiveObjectView::SetLook(int32_t stateIndex, int32_t lookKind, const TInteractiveObjectLook& look,
                                     Scene* scene)
{
    if (!model_ || stateIndex < 0 || stateIndex >= kStatesQuantity || lookKind < 0 ||
        lookKind >= TInteractiveObjectStateLooks::kLooksQuantity) {
        LOG_MESSAGE(3, "TInteractiveObjectView::SetLook(): state %i, look %i of \"%s\" ignored", stateIndex, lookKind,
                    model_ ? model_->GetName() : "");
        return;
    }
    TInteractiveObjectLook& filled = looks_[stateIndex].looks[lookKind];
    filled = look;
    // The model's position replaces whatever the given look carries.
    filled.x = model_->GetX();
    filled.y = model_->GetY();
    filled.z = model_->GetLayer();
    filled.loaded = 1;
    // Only the normal look has a picture of its own. The over and down looks are just stored, and
    // Update later lends their textures to the same sprite.
    if (lookKind != TInteractiveObjectStateLooks::kNormal)
        return;
    TInteractiveObjectData& data = datas_[stateIndex];
    if (data.IsLoaded())
        data.Uninitialize();
    data.Initialize(filled, scene);
    // Starting hidden makes the next Update take its show branch, which also starts the appear
    // fade and the effects.
    data.SetVisible(false);
}

void TInteractiveObjectView::SetMask(int32_t x, int32_t y, int32_t z, const char* texturePath, int32_t cursorKind,
                                     int32_t vSmellSpot, Scene* scene)
{
    maskLook_.Clear();
    copyTextBounded(maskLook_.texturePath, texturePath, "TInteractiveObjectView::SetMask()");
    maskLook_.x = x;
    maskLook_.y = y;
    maskLook_.z = z;
    maskLook_.cursorKind = cursorKind;
    maskLook_.isVSmellSpot = vSmellSpot;
    maskLook_.loaded = 1;
    if (maskData_.IsLoaded())
        maskData_.Uninitialize();
    maskData_.Initialize(maskLook_, scene);
    // Has to follow Initialize, which sets the alpha to 1. Update does not touch the mask's
    // picture, so this alpha and the position given here stay.
    maskData_.SetAlpha(0.4f);
    maskData_.SetVisible(false);
}

void TInteractiveObjectView::AddParticleEffect(int32_t stateIndex, const char* file, double startOffset)
{
    // The state's normal look must have been set first, because that is what creates the sprite
    // the effect hangs on.
    if (stateIndex < 0 || stateIndex >= kStatesQuantity || !datas_[stateIndex].IsLoaded()) {
        LOG_MESSAGE(3, "TInteractiveObjectView::AddParticleEffect(): state %i of \"%s\" has no picture", stateIndex,
                    model_ ? model_->GetName() : "");
        return;
    }
    datas_[stateIndex].AddParticleEffect(file, startOffset);
}

void TInteractiveObjectView::Uninitialize()
{
    maskLook_.Clear();
    if (maskData_.IsLoaded())
        maskData_.Uninitialize();
    for (int32_t i = 0; i < kStatesQuantity; ++i) {
        if (datas_[i].IsLoaded()) {
            // Logged before the looks are cleared below, which would empty the path.
            LOG_MESSAGE(3, "Uninitializing \"%s\"", looks_[i].Current().texturePath);
            datas_[i].Uninitialize();
        }
        if (looks_[i].IsLoaded())
            looks_[i].Clear();
    }
    script_.reset();
    dragFlag_ = 0;
    dragTime_ = 0.0;
    model_ = nullptr;
    lastState_ = kNoState;
    sNoObjectDragged = true;
}

void TInteractiveObjectView::Update(double dt, int32_t mouseX, int32_t mouseY)
{
    if (!model_)
        return;
    const int32_t state = CurrentState();
    // Compares the raw index rather than the checked one, so moving to an index without a picture
    // still fades the old state out.
    if (model_->GetCurrentStateIndex() != lastState_) {
        if (lastState_ >= 0 && lastState_ < kStatesQuantity && datas_[lastState_].IsLoaded())
            datas_[lastState_].StartDisappearing();
        lastState_ = model_->GetCurrentStateIndex();
    }
    // Runs before the positions are copied below, so a dragged object is drawn at the mouse in
    // this same Update. It follows the mouse from the start, even before the time that IsDragged
    // asks for has passed.
    if (dragFlag_) {
        dragTime_ += dt;
        model_->SetPosition(mouseX, mouseY, model_->GetLayer());
    }
    for (int32_t i = 0; i < kStatesQuantity; ++i) {
        for (TInteractiveObjectLook& look : looks_[i].looks) {
            if (!look.loaded)
                continue;
            look.x = model_->GetX();
            look.y = model_->GetY();
            look.z = model_->GetLayer();
        }
        if (datas_[i].IsLoaded()) {
            const TInteractiveObjectLook& current = looks_[i].Current();
            datas_[i].SetPosition(current.x, current.y, current.z);
        }
    }
    const bool visible = model_->IsVisible() != 0;
    for (int32_t i = 0; i < kStatesQuantity; ++i) {
        TInteractiveObjectData& data = datas_[i];
        if (!data.IsLoaded())
            continue;
        // A fading picture is kept until its fade is over. With a 0.5 s fade and steps of 0.25 s,
        // the Update that sees the state change brings the timer to 0.25, the next one to 0.5,
        // which ends the fade, and the third hides the sprite and detaches its effects. With a
        // zero duration no fade starts and the picture is hidden at once.
        if (i != state || !visible) {
            if (data.IsShown() && !data.IsFading()) {
                data.SetVisible(false);
                data.DetachEffects();
            }
        } else if (!data.IsShown()) {
            // Made visible before the fade starts, and StartAppearing sets the first alpha before
            // anything else happens, so the picture does not flash up opaque when it has an appear
            // time.
            data.SetVisible(true);
            data.StartAppearing();
            data.AttachEffects();
        } else if (data.IsDisappearing()) {
            // Entered again while still fading out: it comes back rather
            // than fading to nothing and staying there.
            data.StartAppearing();
        }
        data.Update(dt);
    }
    if (model_->IsStateChanged()) {
        // The script switches state first, so that onStateEnter is handled by the new state.
        if (script_) {
            script_->setState(model_->GetCurrentStateName());
            SendEvent("onStateEnter", LuaEventArgs::join({model_->GetName()}));
        }
        // The event may have emptied the slot (a level left from a script).
        if (model_)
            model_->ResetStateChanged();
    }
    // If the event emptied the view, its looks were cleared along with their changed flags, so the
    // state index taken earlier leads to nothing here. An animation set look has no texture to
    // hand over, and its flag is simply dropped.
    if (state >= 0 && looks_[state].changed && looks_[state].Current().loaded) {
        const TInteractiveObjectLook& look = looks_[state].Current();
        if (!look.isAnimationSet)
            datas_[state].SetTexture(look.texturePath);
        looks_[state].changed = 0;
    }
}

// Select ignores looks that are not loaded: pressing the button over an object without a down look
// leaves the over look in place.
void TInteractiveObjectView::SelectLook(int32_t x, int32_t y, int32_t leftHeld)
{
    const int32_t state = CurrentState();
    if (state < 0)
        return;
    int32_t look = TInteractiveObjectStateLooks::kNormal;
    if (!IsPointOutside(x, y))
        look = leftHeld ? TInteractiveObjectStateLooks::kDown : TInteractiveObjectStateLooks::kOver;
    looks_[state].Select(look);
}

bool TInteractiveObjectView::IsPointOutside(int32_t x, int32_t y) const
{
    if (!model_ || !model_->IsInteractive() || !model_->IsVisible())
        return true;
    // A fading object cannot be hit, so clicks and hover wait until the fade is over.
    const int32_t state = CurrentState();
    if (state >= 0 && datas_[state].IsLoaded() && datas_[state].IsFading())
        return true;
    // A mask replaces the picture for hit testing altogether: a point on the sprite but off the
    // mask is outside.
    if (maskData_.IsLoaded())
        return !maskData_.HitTest(x, y);
    if (state >= 0 && datas_[state].IsLoaded())
        return !datas_[state].HitTest(x, y);
    return true;
}

bool TInteractiveObjectView::IsDragged() const
{
    // The flag alone is not enough: a press shorter than the delay does not count as a drag.
    return model_ && dragFlag_ && dragTime_ > kDragDelay;
}

bool TInteractiveObjectView::IsDraggable() const
{
    if (!model_ || !model_->IsInteractive() || !model_->IsVisible())
        return false;
    const int32_t state = CurrentState();
    return state >= 0 && datas_[state].IsLoaded() && datas_[state].IsDraggable();
}

// The coordinates are not used, because Update places the object from the mouse position it is
// given.
void TInteractiveObjectView::Drag(int32_t, int32_t)
{
    if (!sNoObjectDragged)
        return;
    dragTime_ = 0.0;
    dragFlag_ = 1;
    LOG_MESSAGE(3, "Drag");
    sNoObjectDragged = false;
}

// Leaves the object where it was let go; putting it back is the separate RestorePosition.
void TInteractiveObjectView::Drop()
{
    dragTime_ = 0.0;
    sNoObjectDragged = true;
    LOG_MESSAGE(3, "Drop");
    dragFlag_ = 0;
}

void TInteractiveObjectView::RestorePosition()
{
    if (model_)
        model_->RestorePosition();
}

// The current look comes before the mask, the reverse of the hit test. A loaded look without a
// cursor kind gives kNoCursor and does not fall back to the mask.
int32_t TInteractiveObjectView::GetCursorKind() const
{
    const int32_t state = CurrentState();
    if (state >= 0 && looks_[state].Current().loaded)
        return looks_[state].Current().cursorKind;
    if (maskLook_.loaded)
        return maskLook_.cursorKind;
    return TInteractiveObjectLook::kNoCursor;
}

int32_t TInteractiveObjectView::GetVSmellSpot() const
{
    const int32_t state = CurrentState();
    if (state >= 0 && looks_[state].Current().loaded)
        return looks_[state].Current().isVSmellSpot;
    if (maskLook_.loaded)
        return maskLook_.isVSmellSpot;
    return 0;
}

// Both copies are set: IsDraggable reads the one in the picture, while a picture is built from the
// one in the look. A later SetLook brings its own value again.
void TInteractiveObjectView::SetDraggable(int32_t draggable)
{
    for (int32_t i = 0; i < kStatesQuantity; ++i) {
        for (TInteractiveObjectLook& look : looks_[i].looks)
            look.draggable = draggable;
        datas_[i].SetDraggable(draggable);
    }
}

// Affects only the drawing; a hidden mask still decides what is hit.
void TInteractiveObjectView::SetMaskVisible(bool visible)
{
    if (model_ && maskData_.IsLoaded())
        maskData_.SetVisible(visible);
}

// Without a script the event is dropped silently, so callers need not check for one.
void TInteractiveObjectView::SendEvent(const char* event, const std::string& args)
{
    if (script_)
        script_->executeEvent(event, args.c_str());
}

// The script gets the object's name first and then the coordinates as decimal text, the same order
// as for the right button.
void TInteractiveObjectView::CallLuaEventOnLMouseUp(int32_t x, int32_t y)
{
    if (!model_)
        return;
    LOG_MESSAGE(3, "CallLuaEventOnLMouseUp(%s, %i, %i) state \"%s\"", model_->GetName(), x, y,
                model_->GetCurrentStateName());
    SendEvent("onLMouseUp", LuaEventArgs::join({model_->GetName(), std::to_string(x), std::to_string(y)}));
}

void TInteractiveObjectView::CallLuaEventOnRMouseUp(int32_t x, int32_t y)
{
    if (model_)
        SendEvent("onRMouseUp", LuaEventArgs::join({model_->GetName(), std::to_string(x), std::to_string(y)}));
}

// A null item is passed as empty text, so the script still gets two arguments.
void TInteractiveObjectView::CallLuaEventOnInventoryApplied(const char* item)
{
    if (model_)
        SendEvent("onInventoryApplied", LuaEventArgs::join({model_->GetName(), item ? item : ""}));
}

void TInteractiveObjectView::CallLuaEventOnInventoryOver(const char* item)
{
    if (model_)
        SendEvent("onInventoryOver", LuaEventArgs::join({model_->GetName(), item ? item : ""}));
}

void TInteractiveObjectView::CallLuaEventOnDrag()
{
    if (model_)
        SendEvent("onDrag", LuaEventArgs::join({model_->GetName()}));
}

void TInteractiveObjectView::CallLuaEventOnDrop(const char* other)
{
    if (model_)
        SendEvent("onDrop", LuaEventArgs::join({model_->GetName(), other ? other : ""}));
}
