#pragma once
// The plague-rat construction panel: a layout with one picture, one stick and
// one used stick per ingredient (cotton balls, mint jelly, eye shadow,
// tattoo), shown over the level from the script export
// ShowPlagueRatProgress.  Progress lives in game parameters that the level
// scripts set ("cotton_balls_found" ... "rat_tattoo_found" = "true").
// Opening queues the tutorial and the remarks on what was added so far, each
// once; closing with all four ingredients finishes the rat.  Built at
// start-up and on profile change, hidden until shown.
//
// Main thread only.

#include <cstdint>

namespace TRatView {

// Loads "GUI/Rat/rat.gui" as "scene_rat" (replacing a previous one) and
// binds its "close_button" to Hide.  Needs the game's window.
void Initialize();
// The tutorial "rat_construction" (shown over the panel only), the remarks
// that hold (each once, but the first-time remark at every opening with
// nothing added), the widgets set from the ingredients, then shown.
void Show();
// Hidden; with all four ingredients the rat is finished: "plague_rat_clean"
// swapped for "plague_rat", "hint_ep4_defeat" set from "none" to "on" and
// the message box "plague_rat" shown.
void Hide();
// True while shown.
bool IsVisible();
// While shown: the GUI stepped by dt, then given the stored pointer event.
void Update(double seconds);
// While shown and the main loop runs: the GUI drawn.
void Render();
// Stores the pointer event (kind 0, 1, 3 or 6 at x, y) for the next Update.
void SetMouseState(int32_t kind, int32_t x, int32_t y);

// Deletes the panel's GUI (profile or episode changed).
void Shutdown();

}  // namespace TRatView
