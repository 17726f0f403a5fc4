#pragma once
// The view of `GameState::EpisodesList`.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/corvel_model.h"

namespace TEpisodesListView {

// View enter: builds the list and adds its render stage.
void Initialize(TCorvelModel& model);
// Steps the list; its buttons request `GameState::MainMenu`.
void Update(TCorvelModel& model, double seconds);
// View leave: frees the list, clears the render stages.
void Shutdown();
// A pointer event for the list.
void SetInput(int32_t kind, int32_t x, int32_t y);

// Whether the list was last left with its close button (no episode chosen).
bool WasClosed();

}  // namespace TEpisodesListView
