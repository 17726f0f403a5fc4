#include "CorvelController/GameStates/reactive_text_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/ReactiveText/reactive_text.h"

namespace TReactiveTextController {

void Update()
{
    const TPointerEvent event = TPointerEvent::Read();
    TReactiveText::SetInput(event.kind, event.x, event.y);
    if (TInputListener::WasLeftButtonReleased())
        TReactiveText::SetClick(event.x, event.y);
}

void Initialize() {}

void Shutdown() {}

}  // namespace TReactiveTextController
