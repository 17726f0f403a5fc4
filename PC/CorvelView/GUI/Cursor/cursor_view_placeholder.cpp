// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GUI/Cursor/cursor_view.h"

#include "CorvelModel/game_state.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"

namespace TCursorView {

void InitializeSystem()
{
    LOG_PLACEHOLDER_CALL("TCursorView::InitializeSystem");
}

void ShutdownSystem()
{
    LOG_PLACEHOLDER_CALL("TCursorView::ShutdownSystem");
}

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TCursorView::Initialize");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TCursorView::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TCursorView::Render");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TCursorView::Shutdown");
}

int32_t GetX()
{
    LOG_PLACEHOLDER_CALL("TCursorView::GetX");
    return gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseX()) : 0;
}

int32_t GetY()
{
    LOG_PLACEHOLDER_CALL("TCursorView::GetY");
    return gRenderWnd ? static_cast<int32_t>(gRenderWnd->getLastMouseY()) : 0;
}

int32_t GetKindByName(const char* name)
{
    LOG_PLACEHOLDER_CALL("TCursorView::GetKindByName");
    return GameState::None;
}

void StartVStrikeHit()
{
    LOG_PLACEHOLDER_CALL("TCursorView::StartVStrikeHit");
}

}  // namespace TCursorView
