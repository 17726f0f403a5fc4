#pragma once
// The view of `GameState::MessageBoxSave`: the full-screen loading picture
// "GUI/MainMenu/loading_background" in the scene "scene_map", drawn by the
// state's render stage.  The save runs in the state's first view update,
// before anything of the state is drawn, so the picture shows for the frame
// that closes the save; the next update leaves for the main menu.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/GameStates/corvel_view.h"

namespace TMainMenuLoadingStubView {

// View enter: adds the state's render stage to the game's window and builds
// the picture; a scene or stage left from an earlier enter is replaced.
void Initialize(TCorvelModel& model, TCorvelView& view);
// Steps the picture's scene; returns 0.
int32_t Update(double seconds);
// View leave: clears the window's render stages and deletes the scene.
void Shutdown();

}  // namespace TMainMenuLoadingStubView
