// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/map_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TMapController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TMapController::Update");
}

}  // namespace TMapController
