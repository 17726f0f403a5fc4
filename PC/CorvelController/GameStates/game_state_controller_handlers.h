#pragma once
// The controller layer's game-state handlers and the tables the game runs
// them from.  Each state's update runs its fixed chain of overlay and screen
// controllers; a controller that took the frame's input clears it, so the
// ones after it see only a pointer move.  Entries a state does not use are
// the empty `NoControllerHandler`.
//
// Main thread only.

#include "CorvelController/GameStates/corvel_controller.h"

void NoControllerHandler(TCorvelModel& model, TCorvelView& view, TCorvelController& controller);

// Drops an Esc still held from the screen before.
void ConsumeEscapeKey();

// An Esc release or a left press skips the splash; the frame input is cleared.
void UpdateControllerGameState_SplashScreens(TCorvelModel& model, TCorvelView& view,
                                             TCorvelController& controller);
void UpdateControllerGameState_TrophyRoom(TCorvelModel& model, TCorvelView& view,
                                          TCorvelController& controller);
void UpdateControllerGameState_SocialCards(TCorvelModel& model, TCorvelView& view,
                                           TCorvelController& controller);
void UpdateControllerGameState_EpisodesList(TCorvelModel& model, TCorvelView& view,
                                            TCorvelController& controller);

void EnterControllerGameState_Level(TCorvelModel& model, TCorvelView& view,
                                    TCorvelController& controller);
// The overlays in their order, the level, then the frame input is cleared.
void UpdateControllerGameState_Level(TCorvelModel& model, TCorvelView& view,
                                     TCorvelController& controller);
void LeaveControllerGameState_Level(TCorvelModel& model, TCorvelView& view,
                                    TCorvelController& controller);

void EnterControllerGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view,
                                                    TCorvelController& controller);
void UpdateControllerGameState_TrophyCutScenesViewer(TCorvelModel& model, TCorvelView& view,
                                                     TCorvelController& controller);

void EnterControllerGameState_MainMenu(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller);
void UpdateControllerGameState_MainMenu(TCorvelModel& model, TCorvelView& view,
                                        TCorvelController& controller);
void LeaveControllerGameState_MainMenu(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller);

void EnterControllerGameState_Credits(TCorvelModel& model, TCorvelView& view,
                                      TCorvelController& controller);
void UpdateControllerGameState_Credits(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller);

// No object held in the scene yet.
void EnterControllerGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                                 TCorvelController& controller);
void UpdateControllerGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                                  TCorvelController& controller);
void LeaveControllerGameState_HiddenObjectsScene(TCorvelModel& model, TCorvelView& view,
                                                 TCorvelController& controller);

void EnterControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller);
void UpdateControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                        TCorvelController& controller);
void LeaveControllerGameState_Minigame(TCorvelModel& model, TCorvelView& view,
                                       TCorvelController& controller);

// The game's controller handlers.
extern const ControllerHandlerTables kGameControllerHandlers;
