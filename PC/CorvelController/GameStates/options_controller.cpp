/*
 * Gives a shown options panel the pointer event, then clears the frame input so controllers later
 * in the chain find no click.
 */
#include "CorvelController/GameStates/options_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Options/options_view.h"

namespace TOptionsController {

void Update(TCorvelModel&)
{
    // Just the value 1 counts as shown.
    if (TOptionsView::IsShown() != 1)
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TOptionsView::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

void Initialize() {}

void Shutdown() {}

}  // namespace TOptionsController
