// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/message_box_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TMessageBoxController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxController::Shutdown");
}

}  // namespace TMessageBoxController
