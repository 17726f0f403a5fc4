/*
 * Runs one frame of the barking-dog puzzle on state that the view and its puzzle object hold;
 * nothing is kept here between frames. Update reads the pointer first, since the click tests after
 * it work on that reading, then handles the click, the reward and the cheat keys in that order.
 */
#include "CorvelController/GameStates/Minigames/barking_dog_controller.h"

#include <cstdint>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Minigames/barking_dog_puzzle.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/SystemSettings/system_settings.h"

namespace {

// Virtual keys of the bark hint's cheat.
const uint32_t kKeyF5 = 116;
const uint32_t kKeyF6 = 117;

}  // namespace

namespace TBarkingDogController {

void Initialize()
{
    TBarkingDogView::GetPuzzle().StartScript();
}

void Update()
{
    TBarkingDogPuzzle& puzzle = TBarkingDogView::GetPuzzle();
    puzzle.ReadPointer();
    if (puzzle.WasClicked()) {
        const int32_t x = puzzle.GetPointerX();
        const int32_t y = puzzle.GetPointerY();
        if (puzzle.WasClickedOn(TBarkingDogView::TargetAt(x, y)))
            TBarkingDogView::OnClick(x, y);
        // Tested after OnClick, so a click that finds the dog already blocks the exit in the same
        // frame.
        if (puzzle.WasExitClicked() && !TBarkingDogView::IsFound())
            TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
    }
    // Also after the click, so a solving click can bring up the reward at once. The call repeats
    // each frame while the puzzle counts as solved.
    if (TBarkingDogView::IsSolved())
        puzzle.ShowReward();
    puzzle.CheckRewardClosed();
    puzzle.HandleCheatKeys();
    if (TSystemSettings::GetUseCheats() == 1) {
        if (TInputListener::IsKeyDown(kKeyF5, true))
            TBarkingDogView::SetBarkHintVisible(true);
        if (TInputListener::IsKeyDown(kKeyF6, true))
            TBarkingDogView::SetBarkHintVisible(false);
    }
}

void SendFinish()
{
    TBarkingDogView::GetPuzzle().SendFinish();
}

}  // namespace TBarkingDogController
