// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/level_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TLevelController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TLevelController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLevelController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLevelController::Shutdown");
}

}  // namespace TLevelController
