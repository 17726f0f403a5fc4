// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/options_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TOptionsController {

void Update(TCorvelModel& model)
{
    LOG_PLACEHOLDER_CALL("TOptionsController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TOptionsController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TOptionsController::Shutdown");
}

}  // namespace TOptionsController
