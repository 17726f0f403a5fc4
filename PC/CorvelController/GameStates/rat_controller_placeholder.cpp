// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/rat_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TRatController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TRatController::Update");
}

}  // namespace TRatController
