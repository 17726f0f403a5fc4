/*
 * Drives the state machine one frame at a time: a pending request is carried out first, then the
 * current state is updated. Requests are only noted in the model, and Update acts on them by
 * comparing the requested state with the current one.
 */
#include "CorvelController/GameStates/corvel_game.h"

#include "CorvelController/GameStates/game_state_controller_handlers.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state_model_handlers.h"
#include "CorvelView/GameStates/game_state_view_handlers.h"

namespace {

// Constant-initialised: ready before any constructor of another file runs.
TCorvelGame theGame(kGameModelHandlers, kGameViewHandlers, kGameControllerHandlers);

}  // namespace

TCorvelGame& TCorvelGame::Instance() { return theGame; }

void TCorvelGame::Initialize() { TInputListener::Attach(); }

void TCorvelGame::Update(double seconds)
{
    // The reload flag lets a state be left and entered again even when the requested state equals
    // the current one.
    if (model_.GetRequestedState() != model_.GetCurrentState() || model_.IsReloadRequested() != 0) {
        // In None there is no state to leave, so the leave handlers are skipped.
        if (model_.GetCurrentState() != GameState::None) {
            controller_.LeaveState(model_, view_);
            view_.LeaveState(model_);
            model_.LeaveState();
        }
        model_.SwitchToRequestedState();
        model_.EnterState();
        view_.EnterState(model_);
        controller_.EnterState(model_, view_);
    }
    // A request made while entering leaves this state without an update.
    if (model_.GetRequestedState() == model_.GetCurrentState()) {
        controller_.UpdateState(model_, view_);
        model_.UpdateState();
        view_.UpdateState(model_, seconds);
    }
}

void TCorvelGame::Shutdown() { TInputListener::Detach(); }

void TCorvelGame::RequestShutdown() { model_.RequestState(GameState::Shutdown, 0); }
