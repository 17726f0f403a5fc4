// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelController/GameStates/social_cards_controller.h"

#include "CorvelModel/placeholder_log.h"

namespace TSocialCardsController {

void Update()
{
    LOG_PLACEHOLDER_CALL("TSocialCardsController::Update");
}

}  // namespace TSocialCardsController
