// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/MessageBox/message_box_view.h"

#include "CorvelModel/game_state.h"
#include "CorvelModel/placeholder_log.h"

namespace TMessageBoxView {

void InitializeSystem()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::InitializeSystem");
}

void ShutdownSystem()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::ShutdownSystem");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::Initialize");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::Render");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::Shutdown");
}

// Opens nothing and keeps nothing: IsShown stays 0 and no event reaches the action script, so no
// answer follows.
void Show(const char* type)
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::Show");
}

int32_t IsShown()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::IsShown");
    // Zero stands for no open box, whatever was asked for before.
    return 0;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::SetInput");
}

int32_t GetLastResult()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::GetLastResult");
    // The same value on each call, as no button exists here that could set another;
    // ResetLastResult therefore has nothing to undo.
    return GameState::None;
}

void ResetLastResult()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::ResetLastResult");
}

// Sends none of the three events, whether or not the main loop still runs.
void ExecuteMessageBoxActionOnWindowClosing()
{
    LOG_PLACEHOLDER_CALL("TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing");
}

}  // namespace TMessageBoxView
