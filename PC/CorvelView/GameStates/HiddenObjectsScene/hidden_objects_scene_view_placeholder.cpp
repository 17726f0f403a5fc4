// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace THiddenObjectsSceneView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, TCorvelView& view, double seconds)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneView::Update");
}

void Uninitialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("THiddenObjectsSceneView::Uninitialize");
    ClearGameRenderStages();
}

}  // namespace THiddenObjectsSceneView
