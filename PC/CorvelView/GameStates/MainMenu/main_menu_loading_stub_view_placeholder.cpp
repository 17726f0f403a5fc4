// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/MainMenu/main_menu_loading_stub_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TMainMenuLoadingStubView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TMainMenuLoadingStubView::Initialize");
    AddClearingRenderStage();
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TMainMenuLoadingStubView::Update");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMainMenuLoadingStubView::Shutdown");
    ClearGameRenderStages();
}

}  // namespace TMainMenuLoadingStubView
