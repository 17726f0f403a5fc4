/*
 * Turns the frame's left button and pointer into finds, drags, misses and exits on the
 * hidden-objects scene. Update samples the input once, then hands a release to dropHeld while a
 * piece is held, or a press to press() while none is; press() starts the drag that dropHeld ends
 * in a later frame. The held object, its part and the exit press persist between frames, so
 * ResetDragRecord has to run when the round is rebuilt. Leaving the scene is a state request on
 * the model.
 */
#include "CorvelController/GameStates/HiddenObjectsScene/hidden_objects_scene_controller.h"

#include "CorvelController/GameStates/reactive_text_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/press_target.h"
#include "engine/render_wnd.h"
#include "logger/logger.h"

namespace V = THiddenObjectsSceneView;

namespace {

constexpr uint32_t kKeyF1 = 112;
constexpr uint32_t kKeyF3 = 114;
constexpr int32_t kNoHeldPart = -1;
constexpr int32_t kCloseResult = 0;

// Set and cleared together with gHeldPart: while this is non-null, the part is one that press()
// found to be neither kNoPart nor 0. The object is not freed here.
THobGameObject* gHeld = nullptr;
int32_t gHeldPart = kNoHeldPart;
int32_t gMissX = 0;
int32_t gMissY = 0;
// The scene's clickable on release: the exit sign, told apart by this
// address.  The objects are found on their press.
const struct {
} kExitSign{};
Gui::PressTarget gPress;

void dropHeld(int32_t x, int32_t y)
{
    THobGameObject& held = *gHeld;
    // Part 0 is the drop target, so only 0 counts as found; kNoPart or another part's number is a
    // miss.
    const int32_t result = held.HitTest(x, y);
    if (result == 0) {
        TSoundPlayer::PlaySfx("SFX/sfx_item_drop", false);
        held.ResetMisses(gHeldPart);
        held.SetFound(gHeldPart, 1);
        LOG_MESSAGE(3, "[10] HOBController: dragable object is found: name %s instanceIndex %d, cursor: X = %d, Y = %d",
                    held.GetName().c_str(), 0, x, y);
        held.ShowCollector(gHeldPart);
    } else {
        LOG_MESSAGE(3, "[11] HOBController: dragable object is miss: name %s instanceIndex %d, cursor: X = %d, Y = %d",
                    held.GetName().c_str(), result, x, y);
        held.AddMiss(gHeldPart);
        held.OnMissCollector(gHeldPart);
        // Undoes the pick-up: the piece and its effect return to the home position, and the drag
        // state that press() set to 1 goes back to 0.
        const Vector3 home = held.GetItemHome(gHeldPart);
        held.SetItemPosition(gHeldPart, home);
        held.SetFxPosition(gHeldPart, home);
        held.StopFoundEffect(gHeldPart);
        held.SetDragState(gHeldPart, 0);
    }
    // Cleared after both outcomes, because Update calls press() only while nothing is held.
    gHeld = nullptr;
    gHeldPart = kNoHeldPart;
}

// A press at (x, y) with nothing held; true when it ends the frame's work.
bool press(int32_t x, int32_t y)
{
    LOG_MESSAGE(3, "[13] HOBController: click X = %d, Y = %d", x, y);
    for (int32_t slot = 0; slot < V::GetCurrentObjectIndex(); ++slot) {
        THobGameObject* object = V::GetSlotObject(slot);
        if (!object)
            continue;
        const int32_t part = object->HitTest(x, y);
        if (part == THobGameObject::kNoPart)
            continue;
        if (object->IsDraggable()) {
            // A press on the drop target itself is used up: no piece is taken and no miss is
            // counted.
            if (part == 0)
                return true;
            gHeld = object;
            gHeldPart = part;
            LOG_MESSAGE(3, "[09] HOBController: dragable object on cursor: name %s instanceIndex %d, cursor: X = %d, Y = %d",
                        object->GetName().c_str(), part, x, y);
            TSoundPlayer::PlaySfx("SFX/sfx_hob_obj_found", false);
            object->CountClick();
            object->OnClick();
            object->SetDragState(part, 1);
            V::ResetMissPenalty();
            return true;
        }
        LOG_MESSAGE(3, "[08] HOBController: not dragable object found: name %s instanceIndex %d, cursor: X = %d, Y = %d",
                    object->GetName().c_str(), part, x, y);
        object->OnClick();
        object->SetFound(part, 1);
        TSoundPlayer::PlaySfx("SFX/sfx_hob_obj_found", false);
        V::ResetMissPenalty();
        return true;
    }
    // Reached when no slot was hit; the walk ends at the first null. A press on a custom mask runs
    // its click but is counted here as neither a find nor a miss.
    for (int32_t i = 0;; ++i) {
        THobGameObject* object = V::GetObject(i);
        if (!object)
            break;
        if (object->GetName() == V::kCustomMaskName && object->HitTest(x, y) != THobGameObject::kNoPart) {
            object->OnClick();
            return true;
        }
    }
    // Kept for Update, which pins the pointer to this spot while input is disabled.
    gMissX = x;
    gMissY = y;
    V::CountMiss();
    TSoundPlayer::PlaySfx("SFX/sfx_click_idle", false);
    return false;
}

}  // namespace

namespace THiddenObjectsSceneController {

void Update(TCorvelModel& model, TCorvelView& view, TCorvelController&)
{
    TReactiveTextController::Update();
    if (V::IsInputEnabled()) {
        const bool pressed = TInputListener::WasLeftButtonPressed() != 0;
        const bool released = TInputListener::WasLeftButtonReleased() != 0;
        const int32_t x = gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseX()) : 0;
        const int32_t y = gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseY()) : 0;
        if (V::WasInputUsedByHud()) {
            // A press or release the HUD took leaves no press on the scene.
            if (pressed || released)
                gPress.forget();
        } else {
            const void* exitSign = V::IsExitClicked(x, y) ? &kExitSign : nullptr;
            if (pressed)
                gPress.press(exitSign);
            // Evaluated before the early return of the drop, so the exit press is also resolved in
            // a frame that ends in dropHeld.
            const bool exitClicked = released && gPress.release(exitSign);
            if (released && gHeld) {
                dropHeld(x, y);
                return;
            }
            // A press that hit something ends the frame here, so the message box and the cheat
            // keys wait for the next Update; a miss returns false and carries on.
            if (pressed && !gHeld && !exitSign && press(x, y))
                return;
            if (exitClicked) {
                THiddenObjectsManager::RunRoundEvent(false);
                model.RequestState(GameState::LoadingScreen, 0);
            }
        }
        if (gHeld)
            gHeld->SetFxPosition(gHeldPart, Vector3(static_cast<float>(x), static_cast<float>(y), -200.0f));
    } else {
        // Clicks are locked: a press held through the lock clicks nothing.
        gPress.forget();
        if (!gIsWindowInactive && gRenderWnd)
            gRenderWnd->setCursorPosition(gMissX, gMissY);
    }

    // Checked whether input is enabled or locked, so closing the box also works during the miss
    // penalty.
    if (TMessageBoxView::GetLastResult() == kCloseResult)
        model.RequestState(GameState::LoadingScreen, 0);

    if (TSystemSettings::GetUseCheats() == 1) {
        if (TInputListener::IsKeyDown(kKeyF1, true)) {
            THiddenObjectsManager::SetHOBFinished();
            V::CompleteRound();
        }
        if (TInputListener::IsKeyDown(kKeyF3, false)) {
            THiddenObjectsManager::ResetRound();
            // The view is torn down before it is built again, and the drag record is cleared so
            // that gHeld cannot go on pointing at an object of the old round.
            V::Uninitialize(model, view);
            V::Initialize(model, view);
            ResetDragRecord();
        }
    }
}

void Shutdown(TCorvelModel&, TCorvelView&, TCorvelController&) {}

void ResetDragRecord()
{
    gHeld = nullptr;
    gHeldPart = kNoHeldPart;
    gPress.forget();
}

}  // namespace THiddenObjectsSceneController
