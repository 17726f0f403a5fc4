#pragma once
// The view of `GameState::Credits`: a background GUI, the lines of
// "GUI/Credits/credits.txt" scrolling upward in a text container, an overlay
// GUI and the game cursor.  Speeds, positions and the three line styles
// (plain, "#" section, "!" heading) come from "GUI/Credits/config.xml".  The
// end of the scroll returns to `GameState::MainMenu` (a click does too,
// through the controller); without a complete config or the text the roll is
// empty and returns at the first update.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

class SceneObject2d;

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
// The node the lines hang under (null outside the credits): its y is the
// scroll position.
SceneObject2d* GetTextContainer();

}  // namespace TCreditsView
