// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/Options/options_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TOptionsView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::Shutdown");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TOptionsView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::Render");
}

int32_t IsShown()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::IsShown");
    return 0;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TOptionsView::SetInput");
}

bool WasExitClicked()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::WasExitClicked");
    return false;
}

void ResetExitClicked()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::ResetExitClicked");
}

void LeaveFullScreen()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::LeaveFullScreen");
}

void ReadDesktopSize()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::ReadDesktopSize");
}

void LoadOptions()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::LoadOptions");
}

void SaveOptions()
{
    LOG_PLACEHOLDER_CALL("TOptionsView::SaveOptions");
}

}  // namespace TOptionsView
