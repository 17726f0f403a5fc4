// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Tutorial/tutorial_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TTutorialView {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::Initialize");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TTutorialView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::Render");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::Shutdown");
}

bool IsShown()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::IsShown");
    return false;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TTutorialView::SetInput");
}

void ShowTutorial(const char* name)
{
    LOG_PLACEHOLDER_CALL("TTutorialView::ShowTutorial");
}

void OnFinished()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::OnFinished");
}

void AddShownTutorial(const char* id)
{
    LOG_PLACEHOLDER_CALL("TTutorialView::AddShownTutorial");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TTutorialView::Save");
}

}  // namespace TTutorialView
