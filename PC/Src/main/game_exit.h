#pragma once
// The game's exit after the frame loop: the save of what the player leaves
// open, then the numbered shut-down of the services in the reverse of their
// dependencies.  Every stage is logged before its work, so a hang or a crash
// at exit shows which stage it was in.  The start of the content services
// that those stages end is here too, so start and end stay in step.
//
// Main thread only.

#include <string>

namespace TGameExit {

// Starts the animation, animation-set, script and font managers, the sound
// system (setting gIsSoundEnabled to whether it opened a device), the sound
// player, the localized strings and the GUI's localizer over them.  After
// the hot-reload listener and before the render system.
void StartServices();

// Logs "[01] stage 1"; with "use_save" 1 closes open texts, message boxes,
// puzzles, cut scenes and the plague-rat panel (outside the splash screens),
// records a finished episode and saves the game in a playing state, and saves
// the options.
void SaveOnExit();
// Stages 6 to 15: journal, cut-scene player, font manager, script manager,
// animation-set and animation managers, sound player, localized strings,
// render system and hot-reload listener.
void ShutdownServices();
// The whole end after SaveOnExit(): the last state is left (its views hold
// scenes with device resources, so before the services and the device go),
// the inventory and the interactive objects are freed, the window's render
// stages, the mix map and the script timers go, then ShutdownServices(), and
// gRenderWnd is cleared.  The game's own tables (TCorvelGame::Shutdown) and
// the file system stay for the caller.
void LeaveGame();
// The end when no device can be made for the window, so the game never ran:
// logs the reason, says "Can't create device" in an error box (on standard
// error without a display), runs the shut-down stages of the services that
// were started (all but the render system's, stage 14) and answers the
// program's exit status, 1.  Nothing is saved: nothing was played.
int EndWithoutDevice(const std::string& reason);

}  // namespace TGameExit
