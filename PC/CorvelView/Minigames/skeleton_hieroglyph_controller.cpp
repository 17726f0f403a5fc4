/*
 * Runs the skeleton puzzle's input: picking, dragging and dropping figures, and leaving for
 * another level. ControllerUpdate works on the puzzle's shared drag state, where dragged_ holds
 * the figure in hand or kNone. Figures move only once the diagram is found; before that a press on
 * one brings a spoken hint. The namespace functions pass the calls on to the one instance.
 */
#include "CorvelView/Minigames/skeleton_hieroglyph_controller.h"

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_puzzle.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"

namespace {

// The level the tomb's way out leads to.
const char* const kExitLevel = "ep1_restful_pines";
// A dragged figure's pictures lie over the resting ones.
constexpr float kDraggedZ = -5.0f;

}  // namespace

// Pick, move and drop are tested in that order, so a press and release within one frame still
// makes a complete pick and drop.
void TSkeletonHieroglyphPuzzle::ControllerUpdate()
{
    ReadPointer();
    const int32_t x = GetPointerX();
    const int32_t y = GetPointerY();
    const bool pressed = TInputListener::WasLeftButtonPressed() != 0;
    const bool released = TInputListener::WasLeftButtonReleased() != 0;
    if (IsDiagramFound()) {
        if (pressed && dragged_ == kNone) {
            // Both slot tables are updated at the point before the figure is looked up, so this
            // happens even when the press hits no figure.
            SetStartSlotUsed(x, y, 0);
            SetFinishSlotUsed(x, y, 0);
            const int32_t figure = SkeletonAt(x, y);
            if (figure != kNone) {
                TSoundPlayer::PlaySfx("SFX/sfx_stone_figure_pick", false);
                dragged_ = figure;
                putBack_ = figure;
                dragging_ = true;
            }
        }
        if (dragged_ != kNone)
            tables_.figures[dragged_].MoveTo(static_cast<float>(x), static_cast<float>(y), kDraggedZ);
        if (released && dragged_ != kNone) {
            // The drop is settled while dragged_ still names the figure; the drag state is cleared
            // afterwards.
            IsFinishSlotClicked(dragged_, x, y);
            dragging_ = false;
            putBack_ = -1;
            dragged_ = kNone;
        }
    } else if (pressed && SkeletonAt(x, y) != kNone) {
        TReactiveText::Show("puzzles/skeleton_hieroglyph/need_clue", "reactive_corvel",
                            "Episode01/VoiceOvers/ep1_100_dormant/corvel_i_need_the_code", "defaultState", 5.0, 0);
    }
    // A drop that filled a finish slot has taken this frame's input; a
    // figure let go over the exit is a drop, not a way out.
    if (TInputListener::WasLeftButtonReleased() && WasExitClicked())
        leave();
    // Runs every frame, whether or not the diagram has been found.
    CheckRewardClosed();
    HandleCheatKeys();
}

void TSkeletonHieroglyphPuzzle::leave()
{
    // The level is named before the loading screen is requested.
    TLevelsManager::RequestLevelByName(kExitLevel);
    TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
}

namespace TSkeletonHieroglyphController {

void Initialize()
{
    TSkeletonHieroglyphPuzzle::Instance().ControllerEnter();
}

void Update()
{
    TSkeletonHieroglyphPuzzle::Instance().ControllerUpdate();
}

void SendFinish()
{
    TSkeletonHieroglyphPuzzle::Instance().SendFinish();
}

}  // namespace TSkeletonHieroglyphController
