/*
 * Gives a shown message box the pointer event and clears the frame input behind it. When a
 * tutorial is shown, the input stays untouched for the tutorial controller, which some chains run
 * later.
 */
#include "CorvelController/GameStates/message_box_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"

namespace TMessageBoxController {

void Update()
{
    // A tutorial shown over the box takes the click instead.
    if (!TMessageBoxView::IsShown() || TTutorialView::IsShown())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TMessageBoxView::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

void Initialize() {}

void Shutdown() {}

}  // namespace TMessageBoxController
