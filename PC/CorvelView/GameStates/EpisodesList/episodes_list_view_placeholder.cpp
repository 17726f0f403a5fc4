// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TEpisodesListView {

void Initialize(TCorvelModel& model)
{
    LOG_PLACEHOLDER_CALL("TEpisodesListView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TEpisodesListView::Update");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TEpisodesListView::Shutdown");
    ClearGameRenderStages();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TEpisodesListView::SetInput");
}

bool WasClosed()
{
    LOG_PLACEHOLDER_CALL("TEpisodesListView::WasClosed");
    return false;
}

}  // namespace TEpisodesListView
