#include "CorvelController/GameStates/rat_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"

namespace TRatController {

void Update()
{
    if (!TRatView::IsVisible())
        return;
    TPointerEvent event = TPointerEvent::Read();
    // The speech bubble over the panel takes the presses and releases on it.
    if (TReactiveText::IsOverPopup(event.x, event.y))
        event.kind = TPointerEvent::kMove;
    TRatView::SetMouseState(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

}  // namespace TRatController
