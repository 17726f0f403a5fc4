#pragma once
// The view of `GameState::Credits`.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TCreditsView {

// View enter: builds the credits and adds their render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Scrolls the credits; requests `GameState::MainMenu` at the end.
void Update(TCorvelModel& model, TCorvelView& view, double seconds);
// View leave: frees them, clears the render stages.
void Shutdown();
// Stores the pointer event the credits read.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The stored pointer event (kind 6 at (0, 0) before the first).
int32_t GetInputKind();
int32_t GetInputX();
int32_t GetInputY();

}  // namespace TCreditsView
