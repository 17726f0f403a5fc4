#pragma once
// The state record of the game-state machine: the previous, current and
// requested game state, the reload flag and two update counters (with two
// reserved ints, eight 32-bit ints in all), and the model layer's handler
// tables.  Any part of the game asks for a switch with `RequestState`; the
// switch itself happens in `TCorvelGame::Update`.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/game_state.h"

class TCorvelModel;

// A model-layer handler of one game state.
using ModelHandler = void (*)(TCorvelModel& model);

// The enter, update and leave handlers of the model layer, indexed by state.
struct ModelHandlerTables {
    ModelHandler enter[GameState::kCount];
    ModelHandler update[GameState::kCount];
    ModelHandler leave[GameState::kCount];
};

class TCorvelModel {
public:
    explicit constexpr TCorvelModel(const ModelHandlerTables& handlers) : handlers_(&handlers) {}

    // Stores the state and the reload flag for the next switch; a later
    // request overwrites an earlier one.  A number that indexes no table is
    // logged and ignored.
    void RequestState(int32_t state, int32_t reload);

    int32_t GetPreviousState() const { return previousState_; }
    int32_t GetCurrentState() const { return currentState_; }
    int32_t GetRequestedState() const { return requestedState_; }
    int32_t IsReloadRequested() const { return reload_; }
    // Model updates since start, and since the current state was entered.
    int32_t GetUpdateCounter() const { return updateCounter_; }
    int32_t GetStateUpdateCounter() const { return stateUpdateCounter_; }

    // previous = current, current = requested, reload = 0.
    void SwitchToRequestedState();
    // Zeroes the state update counter, then runs the current state's model enter.
    void EnterState();
    // Counts the update in both counters, then runs the model update.
    void UpdateState();
    void LeaveState();

private:
    int32_t previousState_ = GameState::None;
    int32_t currentState_ = GameState::None;
    int32_t requestedState_ = GameState::SplashScreens;
    int32_t reload_ = 0;
    int32_t updateCounter_ = 0;
    int32_t stateUpdateCounter_ = 0;
    int32_t reserved_[2] = {0, 0};
    const ModelHandlerTables* handlers_;
};
