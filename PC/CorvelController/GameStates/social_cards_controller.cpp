/*
 * Reads one pointer event, hands it to the social cards view, then clears the frame input.
 */
#include "CorvelController/GameStates/social_cards_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/SocialCards/social_cards_view.h"

namespace TSocialCardsController {

void Update()
{
    const TPointerEvent event = TPointerEvent::Read();
    TSocialCardsView::SetInput(event.kind, event.x, event.y);
    // Must follow Read, which takes the kind from these flags.
    TInputListener::ResetFrameInput();
}

}  // namespace TSocialCardsController
