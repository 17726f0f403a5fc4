#pragma once
// The model layer's game-state handlers and the tables the game runs them
// from.  Only the states below do work in the model layer; every other entry
// is `NoModelHandler`.
//
// Main thread only.

#include "CorvelModel/corvel_model.h"

// The empty handler of the entries that do nothing.
void NoModelHandler(TCorvelModel& model);

// The per-frame hooks of the inventory and the interactive-objects models.
void UpdateModelGameState_Level(TCorvelModel& model);
// Empties the inventory and frees the object tables.
void LeaveModelGameState_Shutdown(TCorvelModel& model);
// Reads the inventory items.
void EnterModelGameState_Startup(TCorvelModel& model);

// The game's model handlers.
extern const ModelHandlerTables kGameModelHandlers;
