#pragma once
// The view of `GameState::HiddenObjectsScene`.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace THiddenObjectsSceneView {

// View enter: builds the round's scene and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Plays the round; requests `GameState::LoadingScreen` when the scene is left.
void Update(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: releases the scene and clears the render stages.
void Uninitialize(TCorvelModel& model, TCorvelView& view);

}  // namespace THiddenObjectsSceneView
