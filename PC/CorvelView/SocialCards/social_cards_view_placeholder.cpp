// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/SocialCards/social_cards_view.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TSocialCardsView {

void Initialize(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::Initialize");
    AddClearingRenderStage();
}

void Shutdown(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::Shutdown");
    ClearGameRenderStages();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::Update");
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::SetInput");
}

void AddCard(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::AddCard");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::Save");
}

void Clear()
{
    LOG_PLACEHOLDER_CALL("TSocialCardsView::Clear");
}

}  // namespace TSocialCardsView
