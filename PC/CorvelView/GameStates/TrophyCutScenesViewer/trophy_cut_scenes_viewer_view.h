#pragma once
// The view of `GameState::TrophyCutScenesViewer`, and the cut scenes unlocked.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TTrophyCutScenesViewerView {

// View enter: builds the viewer and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// View leave: frees the viewer, clears the render stages.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// Steps the viewer; its exit requests `GameState::TrophyRoom`.
void Update(TCorvelModel& model, double seconds);
// A pointer event for the viewer.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Unlocks a cut scene.
void UnlockCutScene(const char* name);
// Writes each unlocked cut scene to the shared save.
void Save();

// Empties the list of unlocked cut scenes (profile changed).
void Clear();

}  // namespace TTrophyCutScenesViewerView
