// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/tutorial_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TTutorialController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TTutorialController::Update");
}

}  // namespace TTutorialController
