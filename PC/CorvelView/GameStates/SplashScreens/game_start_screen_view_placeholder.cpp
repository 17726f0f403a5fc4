// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/SplashScreens/game_start_screen_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TGameStartScreenView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TGameStartScreenView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TGameStartScreenView::Update");
    model.RequestState(GameState::Startup, 0);
}

void Shutdown(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TGameStartScreenView::Shutdown");
    ClearGameRenderStages();
}

void RequestSkip()
{
    LOG_PLACEHOLDER_CALL("TGameStartScreenView::RequestSkip");
}

}  // namespace TGameStartScreenView
