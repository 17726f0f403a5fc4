/*
 * Folds the listener's button flags and the window's mouse position into one event; no flag is
 * cleared here.
 */
#include "CorvelController/GameStates/pointer_event.h"

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"

TPointerEvent TPointerEvent::Read()
{
    TPointerEvent event{kMove, 0, 0};
    // A frame holding both a left press and its release yields only the press, kind 0.
    if (TInputListener::WasLeftButtonPressed())
        event.kind = kLeftPressed;
    else if (TInputListener::WasLeftButtonReleased())
        event.kind = kLeftReleased;
    else if (TInputListener::WasRightButtonReleased())
        event.kind = kRightReleased;
    if (gRenderWnd) {
        event.x = static_cast<int32_t>(gRenderWnd->getLastMouseX());
        event.y = static_cast<int32_t>(gRenderWnd->getLastMouseY());
    }
    return event;
}
