#pragma once
// Start-up and shut-down of every view system of the current episode: the
// view enters of `GameState::Startup` and `GameState::Shutdown`, and the main
// menu's rebuild when the profile or episode changes.
//
// Main thread only.

// Start-up: the splash list is freed, then the episode's systems built.
void InitializeAllViewSystems();
// Reads the episode's lists and builds the systems, in their fixed order.
void InitializeEpisodeViewSystems();
// Frees what InitializeAllViewSystems built, in its own fixed order.
void ShutdownAllViewSystems();
