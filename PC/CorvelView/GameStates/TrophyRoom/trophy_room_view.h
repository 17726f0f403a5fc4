#pragma once
// The view of `GameState::TrophyRoom`, and the trophies owned.  The room
// ("trophies/trophy_room.gui") shows each owned trophy as a button of its
// group "trophies"; a trophy sparkles while the pointer is over it and a
// click opens its message box.  A glow and a smoke run all the time the room
// is shown.  Its exit leads back to where the room was entered from: the main
// menu (whose music keeps playing) or the level (whose sound comes back).
// The album and the cut-scene viewer are left for and come back to the room
// without changing either.
//
// The owned list lives for the process; the room's GUI, stage and effects
// from the view enter to the view leave.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CorvelView/GameStates/corvel_view.h"

namespace Gui {
class GuiManager;
}

namespace TTrophyRoomView {

// View enter: the overlays, the render stage, the room's GUI with its clicks,
// effects and owned trophies shown; where the exit leads is taken from the
// previous state, which also decides whether the menu's music starts.
void Initialize(TCorvelModel& model, TCorvelView& view);
// The overlays, the room's GUI, then the stored pointer event (used once).
void Update(TCorvelModel& model, double seconds);
// View leave: the render stages cleared, the effects stopped and forgotten,
// the overlays and the GUI freed; the level's sound restored when the room
// was entered from play and is not left for the album or the viewer.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// The frame's pointer event for the room's GUI.
void SetInput(int32_t kind, int32_t x, int32_t y);
// 1 while the pointer is over a trophy.
int32_t IsOverTrophy();
// Queues the "trophy" tutorial once, in a level or hidden-object scene,
// when exactly one trophy is owned.
void ShowTutorialOnce();
// Owns a trophy (appended once; nothing shown or saved now).
void AddTrophy(const char* name);
// Writes each owned trophy, in order, to the shared save being written.
void Save();
// Forgets the trophies earned (profile or episode changed).
void Clear();

// A trophy's click: its message box ("blue_ribbon_trophy_room" for
// "blue_ribbon").
void OnClickTrophy(const char* name);
// The owned trophies in the order earned.
const std::vector<std::string>& GetTrophies();
// The room's GUI while it is shown, else null.
Gui::GuiManager* GetGui();

}  // namespace TTrophyRoomView
