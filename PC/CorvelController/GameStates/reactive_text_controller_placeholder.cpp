// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/reactive_text_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TReactiveTextController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TReactiveTextController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TReactiveTextController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TReactiveTextController::Shutdown");
}

}  // namespace TReactiveTextController
