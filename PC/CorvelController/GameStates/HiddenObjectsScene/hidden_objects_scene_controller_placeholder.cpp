// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/HiddenObjectsScene/hidden_objects_scene_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace THiddenObjectsSceneController {

void Update(TCorvelModel& model, TCorvelView& view, TCorvelController& controller)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneController::Update");
}

void Shutdown(TCorvelModel& model, TCorvelView& view, TCorvelController& controller)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneController::Shutdown");
}

void ResetDragRecord()
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneController::ResetDragRecord");
}

}  // namespace THiddenObjectsSceneController
