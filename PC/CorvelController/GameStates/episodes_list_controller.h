#pragma once
// The controller of `GameState::EpisodesList`.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TEpisodesListController {

// Passes the pointer event to the list and clears the frame input.
void Update(TCorvelModel& model, TCorvelView& view);

}  // namespace TEpisodesListController
