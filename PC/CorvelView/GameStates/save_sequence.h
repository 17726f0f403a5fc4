#pragma once
// The one save sequence of the game: every module hands its progress to the
// save files, then the files are written.  It runs on entering a level (the
// checkpoint), in `GameState::MessageBoxSave` and at exit from a playing state.
// The callers check the setting "use_save".
//
// Main thread only.

// Dragged objects, letters and skeleton pieces go back to where they rest
// first, so a save never holds something in mid-air.
void SaveGameProgress();
