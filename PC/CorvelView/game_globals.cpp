/*
 * Defines the shared window pointer and flags with their values before startup.
 */
#include "CorvelView/game_globals.h"

RenderWnd* gRenderWnd = nullptr;
bool gIsEngineRunning = false;
bool gIsWindowInactive = false;
bool gIsSoundEnabled = false;
