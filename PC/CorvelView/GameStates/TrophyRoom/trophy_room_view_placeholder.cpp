// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TTrophyRoomView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::Update");
}

void Shutdown(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::Shutdown");
    ClearGameRenderStages();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::SetInput");
}

int32_t IsOverTrophy()
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::IsOverTrophy");
    return 0;
}

void ShowTutorialOnce()
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::ShowTutorialOnce");
}

void AddTrophy(const char* name)
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::AddTrophy");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::Save");
}

void Clear()
{
    LOG_PLACEHOLDER_CALL("TTrophyRoomView::Clear");
}

}  // namespace TTrophyRoomView
