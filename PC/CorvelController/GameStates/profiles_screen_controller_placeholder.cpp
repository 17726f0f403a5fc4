// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/profiles_screen_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TProfilesScreenController {

void Update(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TProfilesScreenController::Update");
}

}  // namespace TProfilesScreenController
