// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Minigames/five_dollar_bill_view.h"

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelModel/placeholder_log.h"

namespace TFiveDollarBillView {

void Load()
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::Load");
}

void SaveState()
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SaveState");
}

void SetPiecePlacedRight(int32_t index, int32_t placed)
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SetPiecePlacedRight");
}

void SetPieceCurrent(int32_t index, float rotation, float x, float y)
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SetPieceCurrent");
}

void SetPieceDest(int32_t index, float rotation, float x, float y)
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SetPieceDest");
}

void SetPieceStart(int32_t index, float x, float y)
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SetPieceStart");
}

void SetSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::SetSkipStep");
}

void Unload()
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::Unload");
}

void ResetSkipStep()
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillView::ResetSkipStep");
}

}  // namespace TFiveDollarBillView

namespace TFiveDollarBillController {

void ResetUsedGlueFlag()
{
    LOG_PLACEHOLDER_CALL("TFiveDollarBillController::ResetUsedGlueFlag");
}

}  // namespace TFiveDollarBillController
