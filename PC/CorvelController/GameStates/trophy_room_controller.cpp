/*
 * Withholds the pointer event while a message box or tutorial shows, but clears the frame input
 * either way.
 */
#include "CorvelController/GameStates/trophy_room_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"

namespace TTrophyRoomController {

void Update()
{
    if (!TMessageBoxView::IsShown() && !TTutorialView::IsShown()) {
        const TPointerEvent event = TPointerEvent::Read();
        TTrophyRoomView::SetInput(event.kind, event.x, event.y);
    }
    // Outside the condition, so a click made while a box is up does not reach the room after it
    // closes.
    TInputListener::ResetFrameInput();
}

}  // namespace TTrophyRoomController
