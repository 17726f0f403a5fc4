#include "CorvelController/GameStates/journal_controller.h"

#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelView/Journal/journal_view.h"

namespace TJournalController {

void Update()
{
    // The journal leaves the click to the controllers after it.
    if (!TJournalView::IsShown())
        return;
    const TPointerEvent event = TPointerEvent::Read();
    TJournalView::SetInput(event.kind, event.x, event.y);
}

}  // namespace TJournalController
