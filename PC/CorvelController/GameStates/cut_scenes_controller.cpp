#include "CorvelController/GameStates/cut_scenes_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"

namespace TCutScenesController {

namespace {

constexpr uint32_t kKeyEscape = 27;

}  // namespace

void Update()
{
    if (!TCutScenesRenderer::IsShown())
        return;
    // Esc is taken out of the held keys, so holding it stops the scene once.
    if (TInputListener::IsKeyDown(kKeyEscape, true) && TCutScenesRenderer::IsShown())
        TCutScenesRenderer::StopScene();
    const TPointerEvent event = TPointerEvent::Read();
    TCutScenesRenderer::SetInput(event.kind, event.x, event.y);
    TInputListener::ResetFrameInput();
}

}  // namespace TCutScenesController
