/*
 * Forwards the frame's pointer event to the reactive texts and leaves the listener's flags set, so
 * code that runs later can still read them.
 */
#include "CorvelController/GameStates/reactive_text_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"

namespace TReactiveTextController {

void Update()
{
    const TPointerEvent event = TPointerEvent::Read();
    TReactiveText::SetInput(event.kind, event.x, event.y);
    // A panel the keeper speaks over takes the clicks beside his bubble.
    const bool panelBeneath = TRatView::IsVisible() || TJournalView::IsShown() || TMapView::IsShown();
    // Asks the listener rather than event.kind, since a press in the same frame makes the kind 0
    // and hides the release.
    if (TInputListener::WasLeftButtonReleased())
        TReactiveText::SetClick(event.x, event.y, panelBeneath);
}

void Initialize() {}

void Shutdown() {}

}  // namespace TReactiveTextController
