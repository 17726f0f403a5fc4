#pragma once
// The view of `GameState::TrophyRoom`, and the trophies owned.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TTrophyRoomView {

// View enter: builds the room (returning to the previous state) and adds its render stage.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Steps the room; its buttons request the album, the viewer, the level or the menu.
void Update(TCorvelModel& model, double seconds);
// View leave: clears the render stages, frees the room.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// A pointer event for the room.
void SetInput(int32_t kind, int32_t x, int32_t y);
// 1 while the pointer is over a trophy.
int32_t IsOverTrophy();
// Shows the room's tutorial the first time.
void ShowTutorialOnce();
// Owns a trophy.
void AddTrophy(const char* name);
// Writes each owned trophy to the shared save.
void Save();

// Forgets the trophies earned (profile or episode changed).
void Clear();

}  // namespace TTrophyRoomView
