#pragma once
// The options panel: an overlay with the music, environment and voice
// volume sliders, the check boxes "full_screen" (window or full screen) and
// "wide_screen" (a 4:3 picture letterboxed on the desktop's own mode), a
// close button and, when opened over play, a button back to the main menu.
// The same module applies the options the save system read from the current
// profile's "options.xml" (or the first-start defaults) and hands the current
// values back for writing, in the order "music_volume",
// "environment_volume", "sfx_voice_volume", "full_screen", "wide_screen".
//
// The layout is "GUI/options/base.gui" (GUI scene "options"); the panel
// keeps an empty scene of its own on the game's render window.  "In full
// screen" means the render system reports a full-screen window.
//
// Main thread only.

#include <chrono>
#include <cstdint>

class RenderWnd;
class RenderWndDX;

namespace TOptionsView {

// Builds the scene and the GUI on the game's window (earlier ones are
// deleted) and attaches the reactions; the panel is closed.  Without a game
// window nothing is built.
void Initialize();
// Deletes the GUI and the scene; the panel is closed.
void Shutdown();
// Opens the panel with the current window mode, volumes and wide-screen
// flag; setting them fires no reaction.  From the main menu the exit button
// and its back are hidden (the button also disabled); otherwise both show.
// "wide_screen" is enabled only in full screen; "full_screen" is disabled
// while the window is higher than the desktop's work area.
void Show(bool fromMainMenu);
// While open: the GUI and the scene with dt, then the stored pointer event
// to the GUI (each event reaches it once).
void Update(double seconds);
// While open: clears the depth, draws the scene and the GUI.
void Render();
// 1 while open.
int32_t IsShown();
// The frame's pointer event (kinds of Gui::GuiManager) for the next Update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Whether the exit button was used since the last reset.
bool WasExitClicked();
void ResetExitClicked();
// The steady-clock time of the last exit click: where the switch to the main
// menu started.
std::chrono::steady_clock::time_point GetExitClickTime();
// Full screen to a 1024 x 768 window at once; nothing while windowed.
void LeaveFullScreen();
// Stores the heights of the desktop's work area and of the game window;
// a height that cannot be read stays as it was.
void ReadDesktopSize();
// Applies the loaded options when the options file is loaded (volumes, then
// window mode and wide screen, switched at once; full screen forced while the
// window is higher than the work area).  An option the file lacks keeps its
// first-start value, and volumes are limited to 0 .. 1 (not a number takes
// the first-start value).  Without a loaded file and without profiles, or
// when the profile's file was kept aside unread: the first-start defaults (music 0.45,
// environment 0.65 with effects 0.75, voice 0.75, full screen, no wide
// screen).  Otherwise nothing changes.
void LoadOptions();
// Hands the five values to the options section.  While the window is higher
// than the work area, the loaded "full_screen" is written back, not the
// forced mode.
void SaveOptions();
// The window as the Direct3D window; std::bad_cast when it is not one.
RenderWndDX& GetRenderWndDX(RenderWnd* window);
// The full-screen display mode: the desktop's with wide-screen support, else
// the best one for 1024 x 768.
int32_t GetDisplayModeIndex(bool wide);

// The reactions of the layout's widgets.
// "in_game_menu_cancel": saves the options, writes the options file, closes.
void OnClickClose();
// "in_game_menu_exit": closes and asks for the save-and-exit state.
void OnClickMenu();
// The sliders' changes: the music volume; the ambience and effects; the
// voice (at most 1).
void OnChangeMusicVolume();
void OnChangeEnvironmentVolume();
void OnChangeVoiceVolume();
// A slider let go: its click sound.
void OnClickSlider();
// "full_screen": requests the other window mode for the next frame.
void OnClickFullScreen();
// "wide_screen": the aspect ratio, and in full screen a device reset now.
void OnClickWide();

}  // namespace TOptionsView
