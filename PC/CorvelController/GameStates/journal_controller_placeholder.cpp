// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/journal_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TJournalController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TJournalController::Update");
}

}  // namespace TJournalController
