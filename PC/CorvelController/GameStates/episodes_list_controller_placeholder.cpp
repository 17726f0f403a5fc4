// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/episodes_list_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TEpisodesListController {

void Update(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TEpisodesListController::Update");
}

}  // namespace TEpisodesListController
