#pragma once
// The game's exit after the frame loop: the save of what the player leaves
// open, then the numbered shut-down of the services in the reverse of their
// dependencies.  Every stage is logged before its work, so a hang or a crash
// at exit shows which stage it was in.
//
// Main thread only.

namespace TGameExit {

// Logs "[01] stage 1"; with "use_save" 1 closes open texts, message boxes,
// puzzles, cut scenes and the plague-rat panel (outside the splash screens),
// records a finished episode and saves the game in a playing state, and saves
// the options.
void SaveOnExit();
// Stages 6 to 15: journal, cut-scene player, font manager, script manager,
// animation-set and animation managers, sound player, localized strings,
// render system and hot-reload listener.
void ShutdownServices();

}  // namespace TGameExit
