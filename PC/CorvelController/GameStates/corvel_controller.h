#pragma once
// The controller layer of the game-state machine: it holds no game data, only
// the controller handler tables, and runs the current state's controller
// handler.
//
// Main thread only.

#include "CorvelView/GameStates/corvel_view.h"

class TCorvelController;

// A controller handler of one state.
using ControllerHandler = void (*)(TCorvelModel& model, TCorvelView& view,
                                   TCorvelController& controller);

struct ControllerHandlerTables {
    ControllerHandler enter[GameState::kCount];
    ControllerHandler update[GameState::kCount];
    ControllerHandler leave[GameState::kCount];
};

class TCorvelController {
public:
    explicit constexpr TCorvelController(const ControllerHandlerTables& handlers)
        : handlers_(&handlers)
    {
    }

    // Each runs the handler of the model's current state.
    void EnterState(TCorvelModel& model, TCorvelView& view)
    {
        handlers_->enter[model.GetCurrentState()](model, view, *this);
    }
    void UpdateState(TCorvelModel& model, TCorvelView& view)
    {
        handlers_->update[model.GetCurrentState()](model, view, *this);
    }
    void LeaveState(TCorvelModel& model, TCorvelView& view)
    {
        handlers_->leave[model.GetCurrentState()](model, view, *this);
    }

private:
    const ControllerHandlerTables* handlers_;
};
