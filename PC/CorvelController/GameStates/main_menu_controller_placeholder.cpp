// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/main_menu_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TMainMenuController {

void Update(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TMainMenuController::Update");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TMainMenuController::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMainMenuController::Shutdown");
}

}  // namespace TMainMenuController
