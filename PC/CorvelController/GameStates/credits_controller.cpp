/*
 * Runs the credits screen's frame: a left button release asks for the main menu, and the pointer
 * event is passed to the view.
 */
#include "CorvelController/GameStates/credits_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/Credits/credits_view.h"

namespace TCreditsController {

void Update(TCorvelModel& model, TCorvelView&)
{
    if (TInputListener::WasLeftButtonReleased())
        model.RequestState(GameState::MainMenu, 0);
    const TPointerEvent event = TPointerEvent::Read();
    TCreditsView::SetInput(event.kind, event.x, event.y);
    // Comes last, after the release and pointer event have been read.
    TInputListener::ResetFrameInput();
}

void Initialize() {}

}  // namespace TCreditsController
