// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/LoadingScreen/loading_screen_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"

namespace TLoadingScreenView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TLoadingScreenView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, TCorvelView& view, double seconds)
{
    LOG_PLACEHOLDER_CALL("TLoadingScreenView::Update");
    TLevelsManager::ApplyRequestedLevel();
    model.RequestState(GameState::Level, 0);
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TLoadingScreenView::Shutdown");
    ClearGameRenderStages();
}

void Reset()
{
    LOG_PLACEHOLDER_CALL("TLoadingScreenView::Reset");
}

}  // namespace TLoadingScreenView
