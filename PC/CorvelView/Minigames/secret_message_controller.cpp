/*
 * Runs one frame of the letter puzzle: read the pointer, pick, move, drop, then test for the exit,
 * the win and the closed reward box. The letter held is kept in dragged_ between frames. The free
 * functions at the end forward to the single instance.
 */
#include "CorvelView/Minigames/secret_message_controller.h"

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Minigames/secret_message_puzzle.h"
#include "CorvelView/SoundPlayer/sound_player.h"

namespace {

// A letter on the cursor lies over the resting ones.
constexpr float kDraggedZ = -3.0f;

void requestLoadingScreen()
{
    TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
}

}  // namespace

void TSecretMessagePuzzle::ControllerUpdate()
{
    // Must come first: the position and the exit click used below are what this call stores.
    ReadPointer();
    const int32_t x = GetPointerX();
    const int32_t y = GetPointerY();
    const bool pressed = TInputListener::WasLeftButtonPressed() != 0;
    const bool released = TInputListener::WasLeftButtonReleased() != 0;
    // A press is ignored while a letter is held, so a second one cannot be picked up.
    if (pressed && dragged_ == kNone) {
        SetStartSlotUsed(x, y);
        SetFinishSlotUsed(x, y);
        const int32_t letter = GetItemIndex(x, y);
        if (letter != kNone) {
            TSoundPlayer::PlaySfx("SFX/sfx_inv_item_pick", false);
            dragged_ = letter;
            putBack_ = letter;
            dragging_ = true;
        }
    }
    if (dragged_ != kNone)
        SetLetterCurrentPos(dragged_, static_cast<float>(x), static_cast<float>(y), kDraggedZ);
    // Not an else branch: a press and release in one frame picks, moves and drops the letter in
    // this one call.
    if (released && dragged_ != kNone) {
        IsFinishSlotClicked(dragged_, x, y);
        dragging_ = false;
        // Here "none" is -1, while dragged_ uses kNone; the two are not interchangeable.
        putBack_ = -1;
        dragged_ = kNone;
    }
    // Taken after the drop, so the last letter to lock wins in the same frame.
    const bool solved = IsSolved();
    // A letter let go over the exit is a drop, not a way out.
    if (WasExitClicked())
        requestLoadingScreen();
    if (solved) {
        SetFinished(true);
        ShowReward();
    }
    if (CheckRewardClosed())
        requestLoadingScreen();
    HandleCheatKeys();
}

namespace TSecretMessageController {

void Initialize()
{
    TSecretMessagePuzzle::Instance().ControllerEnter();
}

void Update()
{
    TSecretMessagePuzzle::Instance().ControllerUpdate();
}

void SendFinish()
{
    TSecretMessagePuzzle::Instance().SendFinish();
}

}  // namespace TSecretMessageController
