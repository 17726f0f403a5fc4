#pragma once
// The view layer's game-state handlers and the tables the game runs them
// from.  Each state's enter builds its screen and adds its render stage, its
// leave frees it and clears the stages; entries a state does not use are the
// empty `NoViewHandler` and `NoViewUpdateHandler`.
//
// Main thread only.

#include "CorvelView/GameStates/corvel_view.h"

void NoViewHandler(TCorvelModel& model, TCorvelView& view);
void NoViewUpdateHandler(TCorvelModel& model, TCorvelView& view, double seconds);

void EnterViewGameState_SplashScreens(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_SplashScreens(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_SplashScreens(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_SocialCards(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_SocialCards(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_SocialCards(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_EpisodesList(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_EpisodesList(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_EpisodesList(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_LoadingScreen(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_LoadingScreen(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_LoadingScreen(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_Level(TCorvelModel& model, TCorvelView& view);
// The options panel, the map and the plague-rat panel, then the level.
void UpdateViewGameState_Level(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_Level(TCorvelModel& model, TCorvelView& view);

// Applies a requested level change.
void UpdateViewGameState_LevelChange(TCorvelModel& model, TCorvelView& view, double seconds);

// Shuts every view system down.
void EnterViewGameState_Shutdown(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view,
                                               double seconds);
void LeaveViewGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view);

// Starts every view system up.
void EnterViewGameState_Startup(TCorvelModel& model, TCorvelView& view);
// Requests the main menu.
void UpdateViewGameState_Startup(TCorvelModel& model, TCorvelView& view, double seconds);

// The profiles screen, then the menu (enter, update and leave alike).
void EnterViewGameState_MainMenu(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_MainMenu(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_MainMenu(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_Credits(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_Credits(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_Credits(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_MessageBoxSave(TCorvelModel& model, TCorvelView& view);
// The loading background, then (with "use_save" 1) the sounds stop, the game
// and the options are saved, "Save time is: %d seconds" is logged, and the
// main menu is requested.
void UpdateViewGameState_MessageBoxSave(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_MessageBoxSave(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                            double seconds);
void LeaveViewGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view);

void EnterViewGameState_Minigame(TCorvelModel& model, TCorvelView& view);
void UpdateViewGameState_Minigame(TCorvelModel& model, TCorvelView& view, double seconds);
void LeaveViewGameState_Minigame(TCorvelModel& model, TCorvelView& view);

// The game's view handlers.
extern const ViewHandlerTables kGameViewHandlers;
