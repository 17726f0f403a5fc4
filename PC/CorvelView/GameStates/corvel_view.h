#pragma once
// The view layer of the game-state machine: it holds no game data, only the
// view handler tables, and runs the current state's view handler.
//
// Main thread only.

#include "CorvelModel/corvel_model.h"

class TCorvelView;

// View handlers of one state: enter and leave, and update with the frame time.
using ViewHandler = void (*)(TCorvelModel& model, TCorvelView& view);
using ViewUpdateHandler = void (*)(TCorvelModel& model, TCorvelView& view, double seconds);

struct ViewHandlerTables {
    ViewHandler enter[GameState::kCount];
    ViewUpdateHandler update[GameState::kCount];
    ViewHandler leave[GameState::kCount];
};

class TCorvelView {
public:
    explicit constexpr TCorvelView(const ViewHandlerTables& handlers) : handlers_(&handlers) {}

    // Each runs the handler of the model's current state.
    void EnterState(TCorvelModel& model) { handlers_->enter[model.GetCurrentState()](model, *this); }
    void UpdateState(TCorvelModel& model, double seconds)
    {
        handlers_->update[model.GetCurrentState()](model, *this, seconds);
    }
    void LeaveState(TCorvelModel& model) { handlers_->leave[model.GetCurrentState()](model, *this); }

private:
    const ViewHandlerTables* handlers_;
};
