// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/RatView/rat_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TRatView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TRatView::Initialize");
}

void Show()
{
    LOG_PLACEHOLDER_CALL("TRatView::Show");
}

void Hide()
{
    LOG_PLACEHOLDER_CALL("TRatView::Hide");
}

bool IsVisible()
{
    LOG_PLACEHOLDER_CALL("TRatView::IsVisible");
    return false;
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TRatView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TRatView::Render");
}

void SetMouseState(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TRatView::SetMouseState");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TRatView::Shutdown");
}

}  // namespace TRatView
