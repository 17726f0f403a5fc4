#include "CorvelController/GameStates/rat_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/RatView/rat_view.h"

namespace TRatController {

void Update()
{
    if (!TRatView::IsVisible())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TRatView::SetMouseState(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

}  // namespace TRatController
