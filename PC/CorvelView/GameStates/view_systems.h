#pragma once
// Start-up and shut-down of every view system of the current episode: the
// view enters of `GameState::Startup` and `GameState::Shutdown`, and the main
// menu's rebuild when the profile or episode changes.
//
// Main thread only.

// Start-up: the splash list is freed, then the episode's systems built and
// the puzzles loaded.
void InitializeAllViewSystems();
// Reads the episode's lists and builds the systems, in their fixed order,
// up to the overlays.
void InitializeEpisodeViewSystems();
// Loads the puzzles that keep pictures between their games.
void LoadPuzzleViewSystems();
// Frees what InitializeAllViewSystems built, in its own fixed order.
void ShutdownAllViewSystems();
