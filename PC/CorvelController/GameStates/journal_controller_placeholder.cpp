// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs: the open journal gets the
// frame's pointer event.

#include "CorvelController/GameStates/journal_controller.h"

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"

namespace TJournalController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TJournalController::Update");
    if (!TJournalView::IsShown())
        return;
    int32_t kind = 6;
    if (TInputListener::WasLeftButtonPressed())
        kind = 0;
    else if (TInputListener::WasLeftButtonReleased())
        kind = 1;
    else if (TInputListener::WasRightButtonReleased())
        kind = 3;
    const int32_t x = gRenderWnd ? int32_t(gRenderWnd->getLastMouseX()) : 0;
    const int32_t y = gRenderWnd ? int32_t(gRenderWnd->getLastMouseY()) : 0;
    TJournalView::SetInput(kind, x, y);
}

}  // namespace TJournalController
