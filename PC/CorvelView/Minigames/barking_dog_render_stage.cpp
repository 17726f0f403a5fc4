/*
 * Forwards the stage's render call to the view's drawing routine.
 */
#include "CorvelView/Minigames/barking_dog_render_stage.h"

#include "CorvelView/Minigames/barking_dog_view.h"

void TBarkingDogRenderStage::render()
{
    TBarkingDogView::Render();
}
