// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/trophy_cut_scenes_viewer_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TTrophyCutScenesViewerController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerController::Update");
}

}  // namespace TTrophyCutScenesViewerController
