/*
 * Hands the frame's pointer event to the episodes list without a shown test, reading it before the
 * clear, which would wipe a press or release.
 */
#include "CorvelController/GameStates/episodes_list_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"

namespace TEpisodesListController {

void Update(TCorvelModel&, TCorvelView&)
{
    const TPointerEvent event = TPointerEvent::Read();
    TEpisodesListView::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

}  // namespace TEpisodesListController
