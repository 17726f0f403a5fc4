// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/Level/level_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TLevelView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TLevelView::Initialize");
    AddClearingRenderStage();
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TLevelView::Update");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLevelView::Shutdown");
    ClearGameRenderStages();
}

void OnShowMenu()
{
    LOG_PLACEHOLDER_CALL("TLevelView::OnShowMenu");
}

}  // namespace TLevelView
