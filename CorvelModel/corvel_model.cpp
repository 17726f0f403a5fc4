/*
 * Separates asking for a game state from switching to it: a request only stores numbers until
 * SwitchToRequestedState makes them current. Handlers are looked up by currentState_, so
 * LeaveState belongs before the switch and EnterState after it. currentState_ starts as None,
 * which indexes no table, so a switch must precede the first handler call.
 */
#include "CorvelModel/corvel_model.h"

#include "logger/logger.h"

void TCorvelModel::RequestState(int32_t state, int32_t reload)
{
    // The tables have one entry per state: any other number would index past them.
    if (!GameState::isValid(state)) {
        LOG_MESSAGE(3, "TCorvelModel::RequestState: %d is not a game state, request ignored",
                    state);
        return;
    }
    requestedState_ = state;
    reload_ = reload;
}

void TCorvelModel::SwitchToRequestedState()
{
    previousState_ = currentState_;
    currentState_ = requestedState_;
    reload_ = 0;
}

void TCorvelModel::EnterState()
{
    stateUpdateCounter_ = 0;
    handlers_->enter[currentState_](*this);
}

void TCorvelModel::UpdateState()
{
    ++updateCounter_;
    ++stateUpdateCounter_;
    handlers_->update[currentState_](*this);
}

void TCorvelModel::LeaveState() { handlers_->leave[currentState_](*this); }
