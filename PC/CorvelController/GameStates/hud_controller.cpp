#include "CorvelController/GameStates/hud_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/RatView/rat_view.h"

namespace THudController {

void Update()
{
    if (TMessageBoxView::IsShown() || TJournalView::IsShown() || TRatView::IsVisible() ||
        TMapView::IsShown() || TOptionsView::IsShown())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    THudView::SetInput(event.kind, event.x, event.y);
    // Before the level or puzzle reads the event: a drag out of the
    // inventory bar has its item on the pointer when it is let go.
    THudView::FollowSlotPress(event.kind, event.x, event.y, TInputListener::IsLeftButtonDown() != 0);
}

void Initialize() {}

void Shutdown() {}

}  // namespace THudController
