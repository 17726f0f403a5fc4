// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/hud_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace THudController {

void Update()
{
    LOG_PLACEHOLDER_CALL("THudController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("THudController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("THudController::Shutdown");
}

}  // namespace THudController
