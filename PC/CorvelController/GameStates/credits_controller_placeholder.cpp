// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/credits_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TCreditsController {

void Update(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TCreditsController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TCreditsController::Initialize");
}

}  // namespace TCreditsController
