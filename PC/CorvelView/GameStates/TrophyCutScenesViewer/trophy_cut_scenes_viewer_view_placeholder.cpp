// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TTrophyCutScenesViewerView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::Initialize");
    AddClearingRenderStage();
}

void Shutdown(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::Shutdown");
    ClearGameRenderStages();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::Update");
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::SetInput");
}

void UnlockCutScene(const char* name)
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::UnlockCutScene");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::Save");
}

void Clear()
{
    LOG_PLACEHOLDER_CALL("TTrophyCutScenesViewerView::Clear");
}

}  // namespace TTrophyCutScenesViewerView
