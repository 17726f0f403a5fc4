/*
 * Feeds the pointer event to a shown map, then clears the frame input so that later controllers in
 * the chain get no click.
 */
#include "CorvelController/GameStates/map_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Map/map_view.h"

namespace TMapController {

void Update()
{
    if (!TMapView::IsShown())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TMapView::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

}  // namespace TMapController
