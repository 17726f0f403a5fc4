#include "CorvelController/GameStates/tutorial_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/Tutorial/tutorial_view.h"

namespace TTutorialController {

void Update()
{
    // A tutorial waiting under something leaves the input to what stands
    // over it (a cut scene's Skip, the options, the keeper's buttons).
    if (!TTutorialView::IsShown() || TTutorialView::IsHeldBack())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TTutorialView::SetInput(event.kind, event.x, event.y);
    // A release whose press came before the tutorial showed was meant for
    // what was there then: it is swallowed, and the tutorial stays.
    if (TInputListener::WasLeftButtonReleased() && TTutorialView::TakesClose()) {
        // Cleared first, so whatever the closing starts sees no click.
        TInputListener::ResetFrameInput();
        TTutorialView::OnFinished();
    }
    TInputListener::ResetFrameInput();
}

}  // namespace TTutorialController
