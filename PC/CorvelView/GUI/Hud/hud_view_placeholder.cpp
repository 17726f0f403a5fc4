// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/Hud/hud_view.h"

#include "CorvelModel/placeholder_log.h"

namespace THudView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("THudView::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("THudView::Shutdown");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("THudView::Render");
}

// The elapsed time is ignored and the answer is false on each call, so a caller that waits for
// true keeps waiting.
bool Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("THudView::Update");
    return false;
}

void InitializeForHiddenObjects()
{
    LOG_PLACEHOLDER_CALL("THudView::InitializeForHiddenObjects");
}

// Same fixed answer as Update; the hidden-object calls form their own set of start, step and stop,
// and keep no state here either.
bool UpdateForHiddenObjects(double seconds)
{
    LOG_PLACEHOLDER_CALL("THudView::UpdateForHiddenObjects");
    return false;
}

void ShutdownForHiddenObjects()
{
    LOG_PLACEHOLDER_CALL("THudView::ShutdownForHiddenObjects");
}

// Zero whatever SetInput was given, since that function drops its coordinates.
int32_t IsCursorOverHud()
{
    LOG_PLACEHOLDER_CALL("THudView::IsCursorOverHud");
    return 0;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("THudView::SetInput");
}

// Callers have to test for null before they read a name. DropDraggedItem has nothing to release
// for the same reason.
const char* GetDraggedItem()
{
    LOG_PLACEHOLDER_CALL("THudView::GetDraggedItem");
    return nullptr;
}

void DropDraggedItem()
{
    LOG_PLACEHOLDER_CALL("THudView::DropDraggedItem");
}

// This and the two ability queries below answer 0 at all times, which leaves ResetAbilities
// without state to clear.
int32_t IsBloodDetectOn()
{
    LOG_PLACEHOLDER_CALL("THudView::IsBloodDetectOn");
    return 0;
}

int32_t IsVStrikeOn()
{
    LOG_PLACEHOLDER_CALL("THudView::IsVStrikeOn");
    return 0;
}

int32_t IsVSmellOn()
{
    LOG_PLACEHOLDER_CALL("THudView::IsVSmellOn");
    return 0;
}

void ResetAbilities()
{
    LOG_PLACEHOLDER_CALL("THudView::ResetAbilities");
}

void OnClickMap()
{
    LOG_PLACEHOLDER_CALL("THudView::OnClickMap");
}

// Stays false even after OnClickMap, because no click is remembered.
bool WasMapButtonClicked()
{
    LOG_PLACEHOLDER_CALL("THudView::WasMapButtonClicked");
    return false;
}

void ResetMapButtonClicked()
{
    LOG_PLACEHOLDER_CALL("THudView::ResetMapButtonClicked");
}

void SetMapButtonChecked(bool checked)
{
    LOG_PLACEHOLDER_CALL("THudView::SetMapButtonChecked");
}

// Neither argument is read, so an unknown or null button name makes no difference here.
void SetHUDButtonVisible(const char* button, bool visible)
{
    LOG_PLACEHOLDER_CALL("THudView::SetHUDButtonVisible");
}

void SlideInventoryClosed()
{
    LOG_PLACEHOLDER_CALL("THudView::SlideInventoryClosed");
}

void SlideInventoryOpen()
{
    LOG_PLACEHOLDER_CALL("THudView::SlideInventoryOpen");
}

void SetJournalButtonChecked(bool checked)
{
    LOG_PLACEHOLDER_CALL("THudView::SetJournalButtonChecked");
}

}  // namespace THudView
