#pragma once
// The main menu, the view of `GameState::MainMenu`: a GUI drawn for the
// current episode ("GUI/MainMenu/main_menu_ep<n>_all.gui", GUI scene
// "gui_main_menu") with five groups of background particle effects hung on
// its picture layers, the current profile's name, and the buttons play,
// options, profiles ("main_menu_continue"), credits, episodes and exit.  The
// options panel, the profiles screen, the message box and the cursor are
// drawn over it by its render stage.  Entering it from another screen
// (except straight from the splash screens, or from an episodes list left
// with its close button) re-initialises every view system, which is how a
// changed profile or episode takes effect.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/corvel_model.h"

class Scene2d;
namespace Gui {
class GuiManager;
}

namespace TMainMenuView {

// View enter (after TProfilesScreenView::Initialize): the cursor, the
// message box, the render stage and scene; a finished episode's closing
// message and its record; the view systems re-initialised by the previous
// state; the profiles list and saves read (or the create dialog opened
// without a list) with "use_save" 1; the GUI, its buttons, the menu music
// (kept when coming back from the trophy room, the episodes list or the
// credits) and the background effects.  A current episode without content
// gives way to the latest earlier one with content (re-initialising the view
// systems for it); an episode just chosen without content is answered by the
// box "episode_without_content".
void Initialize(TCorvelModel& model);
// The scene, cursor, message box and GUI with dt, the stored pointer event
// to the GUI (once), the profile's name; an applied message box leads to
// `GameState::TrophyRoom`.
void Update(TCorvelModel& model, double seconds);
// View leave (after TProfilesScreenView::Shutdown): the render stages go,
// the cursor shuts down, the effects stop and are forgotten, the scene and
// the GUI are deleted, and last the message box shuts down.
void Shutdown();
// The frame's pointer event for the next Update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The play action: an episode without content is only answered by a message
// box; a finished episode offers the trophy room; otherwise the
// delayed calls start, the saved game (when loaded, with "use_save" 1) or
// level 0 is taken up, and `GameState::LoadingScreen` is requested.
void OnMainMenuPlayClick();
// Shuts every view system down and starts it again for the current
// episode: the game parameters, groups, levels bookkeeping, inventory and
// object tables start empty.
void ShutdownAllSystems();
// Rebuilds the menu for a profile just accepted or created: the effects
// and GUI go, the profile's list and saves are read, the view systems
// re-initialised, and the GUI, buttons, effects and episodes button made
// again.
void Reinitialize();
// What the render stage draws: the menu's GUI and scene (null while none).
Gui::GuiManager* GetGui();
Scene2d* GetScene();

}  // namespace TMainMenuView
