/*
 * Connects the state machine to the inventory and interactive-objects models. Entering Startup
 * reads the items, each Level update runs both models' hooks, and leaving Shutdown clears both.
 */
#include "CorvelModel/game_state_model_handlers.h"

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"

void NoModelHandler(TCorvelModel&) {}

void UpdateModelGameState_Level(TCorvelModel&)
{
    TInventoryModel::Update();
    TInteractiveObjectsModel::Update();
}

void LeaveModelGameState_Shutdown(TCorvelModel&)
{
    TInventoryModel::Shutdown();
    TInteractiveObjectsModel::Free();
}

void EnterModelGameState_Startup(TCorvelModel&) { TInventoryModel::Initialize(); }

namespace {

constexpr ModelHandlerTables makeGameModelHandlers()
{
    ModelHandlerTables tables{};
    // TCorvelModel calls table entries without a null check, so each one first gets the empty
    // handler. The three assignments below must follow this loop, or it would overwrite them.
    for (int32_t state = 0; state < GameState::kCount; ++state)
        tables.enter[state] = tables.update[state] = tables.leave[state] = &NoModelHandler;
    tables.update[GameState::Level] = &UpdateModelGameState_Level;
    tables.leave[GameState::Shutdown] = &LeaveModelGameState_Shutdown;
    tables.enter[GameState::Startup] = &EnterModelGameState_Startup;
    return tables;
}

}  // namespace

// Built at compile time, so the game object may use it during static start-up.
constexpr ModelHandlerTables kGameModelHandlers = makeGameModelHandlers();
