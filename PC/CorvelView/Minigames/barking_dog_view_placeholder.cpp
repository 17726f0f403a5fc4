// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Minigames/barking_dog_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TBarkingDogView {

void SaveState()
{
    LOG_PLACEHOLDER_CALL("TBarkingDogView::SaveState");
}

void SetSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TBarkingDogView::SetSkipStep");
}

void ResetSkipStep()
{
    LOG_PLACEHOLDER_CALL("TBarkingDogView::ResetSkipStep");
}

}  // namespace TBarkingDogView
