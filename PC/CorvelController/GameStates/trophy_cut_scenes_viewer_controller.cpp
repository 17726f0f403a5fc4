/*
 * Passes one pointer event per update to the viewer, then clears the listener's per-frame input.
 */
#include "CorvelController/GameStates/trophy_cut_scenes_viewer_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"

namespace TTrophyCutScenesViewerController {

void Update()
{
    const TPointerEvent event = TPointerEvent::Read();
    TTrophyCutScenesViewerView::SetInput(event.kind, event.x, event.y);
    // A release left set would be delivered again at the next update.
    TInputListener::ResetFrameInput();
}

}  // namespace TTrophyCutScenesViewerController
