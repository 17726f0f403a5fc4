// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/cut_scenes_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TCutScenesController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TCutScenesController::Update");
}

}  // namespace TCutScenesController
