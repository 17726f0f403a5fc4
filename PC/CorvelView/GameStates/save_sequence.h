#pragma once
// The one save sequence of the game and its reading: every module hands its progress to the
// save files, then the files are written.  It runs on entering a level (the
// checkpoint), in `GameState::MessageBoxSave` and at exit from a playing state.
// The callers check the setting "use_save".
//
// Main thread only.

// Dragged objects, letters and skeleton pieces go back to where they rest
// first, so a save never holds something in mid-air.  False when a file
// could not be written (its old one stays, the other is still written); the
// failure then waits for ShowSaveFailure.
bool SaveGameProgress();
// Tells the player of a failed write of the player's files not told yet
// (PlayerFiles: one notice per failing save), in the message box "save_failed" with
// the system's reason filled into its text.  While another box is open or an
// answer is pending it waits for the next call.
void ShowSaveFailure();

// Its reverse when play starts, with "use_save" 1: the shared progress when
// the shared file is loaded, then every module's progress when the save file
// is loaded.  A loader that meets a file without its part is logged and the
// next one goes on.
void LoadGameProgress();
// Its two halves: with "use_save" 1 and the shared file loaded, the
// trophies, social cards, cut scenes and tutorials; with "use_save" 1 and
// the save file loaded, every module's progress.
void LoadSharedProgress();
void LoadSavedProgress();
