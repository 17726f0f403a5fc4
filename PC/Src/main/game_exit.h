#pragma once
// The game's exit after the frame loop: the save of what the player leaves
// open, then the numbered shut-down of the services in the reverse of their
// dependencies.  Every stage is logged before its work, so a hang or a crash
// at exit shows which stage it was in.
//
// Main thread only.

#include <string>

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
// The end when no device can be made for the window, so the game never ran:
// logs the reason, says "Can't create device" in an error box (on standard
// error without a display), runs the shut-down stages of the services that
// were started (all but the render system's, stage 14) and answers the
// program's exit status, 1.  Nothing is saved: nothing was played.
int EndWithoutDevice(const std::string& reason);

}  // namespace TGameExit
