// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/Credits/credits_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TCreditsView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TCreditsView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, TCorvelView& view, double seconds)
{
    LOG_PLACEHOLDER_CALL("TCreditsView::Update");
    model.RequestState(GameState::MainMenu, 0);
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TCreditsView::Shutdown");
    ClearGameRenderStages();
}

}  // namespace TCreditsView
