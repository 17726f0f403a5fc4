/*
 * Hands the stage's drawing to the view module, which sets the order.
 */
#include "CorvelView/Minigames/five_dollar_bill_render_stage.h"

#include "CorvelView/Minigames/five_dollar_bill_view.h"

void TFiveDollarBillRenderStage::render()
{
    TFiveDollarBillView::Render();
}
