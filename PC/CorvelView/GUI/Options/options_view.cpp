/*
 * Keeps the sound and display settings and runs the panel that changes them. LoadOptions takes the
 * settings from the loaded options file or the defaults and applies them to the sound player and
 * render system. While the panel shows, Update feeds the stored pointer event to the GUI, whose
 * click and change reactions apply each setting at once; closing the panel saves them. Volumes are
 * read back from the sound player and full screen from the render system, so the panel follows
 * their real state. ReadDesktopSize must run before LoadOptions for a desktop too small for the
 * window to be noticed.
 */
#include "CorvelView/GUI/Options/options_view.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/pointer_event.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/game_globals.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/slider.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"
#include "engine_dx/render_wnd_dx.h"
#include "engine_win32/render_wnd_win32.h"
#include "logger/logger.h"
#include "platform/win32/win32.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// The shape of the 1024 by 768 window: 1024 / 768 = 1.3333.
const float kNarrowAspect = 1.3333334f;
const uint32_t kWindowWidth = 1024;
const uint32_t kWindowHeight = 768;
// The program's icon resource, registered by the game's entry.
const uintptr_t kProgramIconId = 101;

// First-start values; also what an option missing from the file keeps.
const float kDefaultMusic = 0.45f;
const float kDefaultEnvironment = 0.65f;
// Effects have no option of their own. With the defaults they play at 0.75 while ambient sound
// plays at 0.65; once options are loaded or the environment slider moves, both get the same value.
const float kDefaultEffects = 0.75f;
const float kDefaultVoice = 0.75f;
const int32_t kDefaultFullScreen = 1;
const int32_t kDefaultWideScreen = 0;

const char* const kMusic = "music_volume";
const char* const kEnvironment = "environment_volume";
const char* const kVoice = "sfx_voice_volume";
const char* const kFullScreen = "full_screen";
const char* const kWideScreen = "wide_screen";
const char* const kClose = "in_game_menu_cancel";
const char* const kExit = "in_game_menu_exit";
const char* const kExitBack = "in_game_menu_exit_back";

int32_t gInputKind = TPointerEvent::kMove;
int32_t gInputX = 0;
int32_t gInputY = 0;
// 1 while the panel shows, otherwise 0; Update and Render do nothing unless it is 1.
int32_t gShown = 0;
// Whether the panel shows over the menu (no exit), for a reload while it shows.
bool gShownFromMainMenu = false;
bool gExitClicked = false;
std::chrono::steady_clock::time_point gExitClickTime;
// The setting to be saved, which can differ from the real mode; inFullScreen tells the real one.
int32_t gFullScreen = 1;
int32_t gWideScreen = 0;
// Copies of the sound player's volumes, refreshed on loading and when the panel is set up. The
// slider reactions change only the player, and SaveOptions reads the player, so these can be out
// of date while the panel shows.
float gMusicVolume = 0.2f;
float gEnvironmentVolume = 0.2f;
float gVoiceVolume = 0.5f;
// Both heights are 0 until ReadDesktopSize has run, and windowTooHigh is then false.
int32_t gWorkAreaHeight = 0;
int32_t gWindowHeight = 0;
// The scene and the GUI live until the process ends, never destroyed by the
// exit handlers: those run in no fixed order across files, and the GUI needs
// the GUI's own registries to still exist.  Shutdown frees them.
struct TOptionsObjects {
    std::unique_ptr<Scene2d> scene;
    std::unique_ptr<Gui::GuiManager> gui;
};

TOptionsObjects& objects()
{
    static TOptionsObjects* const held = new TOptionsObjects();
    return *held;
}

// References to the held pointers, so the code below can use them like plain globals; a reset
// frees the object but leaves the holder in place.
std::unique_ptr<Scene2d>& gScene = objects().scene;
std::unique_ptr<Gui::GuiManager>& gGui = objects().gui;

// Null when there is no GUI, no widget of that id, or one of another kind. The helpers below test
// for it, so a layout that lacks a widget only loses that control.
template <class Kind>
Kind* widget(const char* id)
{
    if (!gGui)
        return nullptr;
    return dynamic_cast<Kind*>(gGui->getRootWidget().findChild(Gui::WidgetId(id), true));
}

void setVisible(const char* id, bool visible)
{
    if (Gui::Widget* found = widget<Gui::Widget>(id))
        found->setVisible(visible);
}

template <class Kind>
void setEnabled(const char* id, bool enabled)
{
    if (Kind* found = widget<Kind>(id)) {
        if (enabled)
            found->enable();
        else
            found->disable();
    }
}

void setChecked(const char* id, bool checked)
{
    if (Gui::CheckBox* box = widget<Gui::CheckBox>(id))
        box->setChecked(checked);
}

void setSliderValue(const char* id, float value)
{
    if (Gui::Slider* slider = widget<Gui::Slider>(id))
        slider->setValue(value);
}

// A missing slider reads as 0, which is silence for a caller that passes it on as a volume.
float sliderValue(const char* id)
{
    const Gui::Slider* slider = widget<Gui::Slider>(id);
    return slider ? slider->getValue() : 0.0f;
}

bool inFullScreen()
{
    RenderSystem* system = RenderSystem::instance();
    return system && system->getFullscreenWindow();
}

// The game cannot run in a window that the desktop cannot hold.
bool windowTooHigh()
{
    // A window exactly as high as the work area still fits; 800 against a work area of 728 does
    // not.
    return gWindowHeight > gWorkAreaHeight;
}

// A stored volume limited to 0..1; not a number gives the default.
float limitVolume(float volume, float fallback)
{
    // This test has to come first: NaN compares false with both limits and would be returned
    // unchanged. Otherwise -0.2 gives 0, 1.7 gives 1 and 0.4 stays.
    if (std::isnan(volume))
        return fallback;
    if (volume < 0.0f)
        return 0.0f;
    return volume > 1.0f ? 1.0f : volume;
}

// The loaded option, or `fallback` when the file lacks it (GetOption logs
// what is missing).
float loadedOption(const char* name, float fallback)
{
    // A missing option arrives as this exception and is answered here, so one gap in the file does
    // not stop the other options from loading.
    try {
        return TSaveLoadView::GetOption(name);
    } catch (const TiXmlExt::Exception&) {
        return fallback;
    }
}

// A stored flag truncated to an integer; anything but 0 and 1 is read as the
// nearer of the two.
int32_t loadedFlag(const char* name, int32_t fallback)
{
    // The fraction goes before the comparison: 0.9 becomes 0 and stays 0, 2.7 becomes 2 and is
    // read as 1, and -3 is read as 0.
    const float value = std::trunc(loadedOption(name, float(fallback)));
    if (std::isnan(value))
        return fallback;
    return value >= 1.0f ? 1 : 0;
}

void applyAspectRatio()
{
    if (!gRenderWnd)
        return;
    // With the wide setting, full screen uses the default display mode, which may have another
    // shape, so the picture's ratio is fixed at 4:3. Without it the 1024 by 768 mode is looked for
    // and no ratio is forced.
    if (gWideScreen == 1)
        gRenderWnd->setAspectRatio(kNarrowAspect);
    else
        gRenderWnd->resetAspectRatio();
}

void turnOnFullScreen(RenderSystem& system)
{
    if (gRenderWnd)
        system.turnOnFullscreen(gRenderWnd, TOptionsView::GetDisplayModeIndex(gWideScreen == 1));
}

void applyLoadedOptions(RenderSystem* system)
{
    // One stored environment volume serves both effects and ambient sound, so it is handed to the
    // player twice below.
    gMusicVolume = limitVolume(loadedOption(kMusic, kDefaultMusic), kDefaultMusic);
    TSoundPlayer::SetMusicVolume(gMusicVolume);
    gVoiceVolume = limitVolume(loadedOption(kVoice, kDefaultVoice), kDefaultVoice);
    TSoundPlayer::SetVoiceVolume(gVoiceVolume);
    gEnvironmentVolume = limitVolume(loadedOption(kEnvironment, kDefaultEnvironment), kDefaultEnvironment);
    TSoundPlayer::SetSfxVolume(gEnvironmentVolume);
    TSoundPlayer::SetAmbientVolume(gEnvironmentVolume);

    gFullScreen = loadedFlag(kFullScreen, kDefaultFullScreen);
    // The real mode is taken before anything is switched, so the display changes only where it
    // differs from the stored setting.
    const bool fullScreenNow = inFullScreen();
    // Must be loaded before turnOnFullScreen, which picks the display mode from it.
    gWideScreen = loadedFlag(kWideScreen, kDefaultWideScreen);
    applyAspectRatio();
    // Without a render system the volumes and the aspect ratio still apply; only the mode switch
    // is left out.
    if (!system)
        return;
    if (fullScreenNow && gFullScreen == 0)
        system->turnOffFullscreen(kWindowWidth, kWindowHeight);
    else if (!fullScreenNow && gFullScreen == 1)
        turnOnFullScreen(*system);
    // Overrides a stored 0 when the desktop cannot hold the window. gFullScreen keeps the loaded
    // value, so the setting itself is not changed here.
    if (windowTooHigh())
        turnOnFullScreen(*system);
    system->update(0.0);
}

void applyDefaults(RenderSystem* system)
{
    gMusicVolume = kDefaultMusic;
    gEnvironmentVolume = kDefaultEnvironment;
    gVoiceVolume = kDefaultVoice;
    TSoundPlayer::SetMusicVolume(kDefaultMusic);
    TSoundPlayer::SetSfxVolume(kDefaultEffects);
    TSoundPlayer::SetVoiceVolume(kDefaultVoice);
    TSoundPlayer::SetAmbientVolume(kDefaultEnvironment);
    if (system && !inFullScreen())
        turnOnFullScreen(*system);
    gFullScreen = kDefaultFullScreen;
    gWideScreen = kDefaultWideScreen;
    applyAspectRatio();
}

void playClickIdle()
{
    TSoundPlayer::PlaySfx("SFX/sfx_click_idle", false);
}

template <class Reaction, class Function>
void attach(const char* id, Function function)
{
    gGui->attachWidgetCallback(Gui::WidgetId(id), new Reaction(function), true);
}

// The panel's widgets as the settings are: check boxes, sliders, and the
// exit shown over play only.
void showState(bool fromMainMenu)
{
    // The real mode decides, not the stored setting, so a forced full screen shows as checked. The
    // wide check box can be used only in full screen, because it chooses a full screen mode.
    if (inFullScreen()) {
        gFullScreen = 1;
        setChecked(kFullScreen, true);
        setEnabled<Gui::CheckBox>(kWideScreen, true);
    } else {
        gFullScreen = 0;
        setChecked(kFullScreen, false);
        setEnabled<Gui::CheckBox>(kWideScreen, false);
    }
    gMusicVolume = TSoundPlayer::GetMusicVolume();
    setSliderValue(kMusic, gMusicVolume);
    gEnvironmentVolume = TSoundPlayer::GetAmbientVolume();
    setSliderValue(kEnvironment, gEnvironmentVolume);
    gVoiceVolume = TSoundPlayer::GetVoiceVolume();
    setSliderValue(kVoice, gVoiceVolume);
    setChecked(kWideScreen, gWideScreen == 1);
    setVisible(kExit, !fromMainMenu);
    setEnabled<Gui::Button>(kExit, !fromMainMenu);
    setVisible(kExitBack, !fromMainMenu);
    // Where the window does not fit, the check box is locked so that the player cannot leave full
    // screen.
    setEnabled<Gui::CheckBox>(kFullScreen, !windowTooHigh());
}

// A reload of the panel's layout while it shows sets up the new widgets.
void reshow()
{
    if (gShown == 1)
        showState(gShownFromMainMenu);
}

}  // namespace

namespace TOptionsView {

void Initialize()
{
    // The old GUI and scene go before the render window is tested. Without a window both stay
    // null, and the panel can be shown and updated but draws nothing.
    gGui.reset();
    gScene.reset();
    gShown = 0;
    if (!gRenderWnd)
        return;
    gScene = std::make_unique<Scene2d>(*gRenderWnd, "", true);
    gGui.reset(Gui::GuiManager::loadLayout(*gRenderWnd, "options", "GUI/options/base.gui"));
    using Click = Gui::WidgetClickReaction<void (*)()>;
    using Changed = Gui::WidgetChangedReaction<void (*)()>;
    attach<Click>(kClose, &OnClickClose);
    attach<Click>(kExit, &OnClickMenu);
    // Each slider has two reactions: a change sets the volume, and a click only plays a sound.
    attach<Changed>(kMusic, &OnChangeMusicVolume);
    attach<Click>(kMusic, &OnClickSlider);
    attach<Changed>(kEnvironment, &OnChangeEnvironmentVolume);
    attach<Click>(kEnvironment, &OnClickSlider);
    attach<Changed>(kVoice, &OnChangeVoiceVolume);
    attach<Click>(kVoice, &OnClickSlider);
    attach<Click>(kFullScreen, &OnClickFullScreen);
    attach<Click>(kWideScreen, &OnClickWide);
    gGui->attachCallback(new Gui::GuiReloadedReaction<void (*)()>(&reshow), true);
}

void Shutdown()
{
    gGui.reset();
    gShown = 0;
    gScene.reset();
}

void Show(bool fromMainMenu)
{
    gShown = 1;
    // Kept because a reload of the layout brings new widgets, and reshow must set them up for the
    // same place.
    gShownFromMainMenu = fromMainMenu;
    showState(fromMainMenu);
}

void Update(double seconds)
{
    if (gShown != 1)
        return;
    if (gGui)
        gGui->update(seconds);
    if (gScene)
        gScene->update(seconds);
    // An event reaches the panel once: a panel opened again later must not
    // take the click that closed it.
    const int32_t kind = gInputKind;
    gInputKind = TPointerEvent::kMove;
    // The event goes last, since a click can close the panel; Render then draws nothing from that
    // moment on.
    if (gGui)
        gGui->onMouseEvent(kind, gInputX, gInputY, 0);
}

void Render()
{
    if (gShown != 1)
        return;
    // Only depth is cleared, so what was drawn before stays behind the panel without hiding parts
    // of it.
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (gScene)
        gScene->render();
    if (gGui)
        gGui->render();
}

int32_t IsShown()
{
    return gShown;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    gInputKind = kind;
    gInputX = x;
    gInputY = y;
}

bool WasExitClicked()
{
    // Stays true until ResetExitClicked; opening the panel again does not clear it.
    return gExitClicked;
}

void ResetExitClicked()
{
    gExitClicked = false;
}

std::chrono::steady_clock::time_point GetExitClickTime()
{
    return gExitClickTime;
}

// Hands the current values to the save view; the file itself is written by SaveOptionsFile. If the
// stored full_screen is 0 but a small desktop forced full screen, showState has set gFullScreen to
// 1; reading the loaded option again brings back 0, and 0 is what gets saved.
void SaveOptions()
{
    TSaveLoadView::SaveOption(kMusic, TSoundPlayer::GetMusicVolume());
    TSaveLoadView::SaveOption(kEnvironment, TSoundPlayer::GetAmbientVolume());
    TSaveLoadView::SaveOption(kVoice, TSoundPlayer::GetVoiceVolume());
    // A full screen forced by a small desktop is not the player's choice.
    if (windowTooHigh() && TSaveLoadView::IsOptionsFileLoaded())
        gFullScreen = loadedFlag(kFullScreen, gFullScreen);
    TSaveLoadView::SaveOption(kFullScreen, float(gFullScreen));
    TSaveLoadView::SaveOption(kWideScreen, float(gWideScreen));
}

void LoadOptions()
{
    RenderSystem* system = RenderSystem::instance();
    // There are three cases: a loaded file is applied; without one, the defaults apply if there
    // are no profiles or the file was kept aside; otherwise the settings stay as they are.
    if (TSaveLoadView::IsOptionsFileLoaded())
        applyLoadedOptions(system);
    else if (TProfilesScreenView::GetProfilesQuantity() == 0 || TSaveLoadView::IsOptionsFileKeptAside())
        applyDefaults(system);
}

// Switches the display only. gFullScreen is left alone, so this call does not change what
// SaveOptions writes.
void LeaveFullScreen()
{
    RenderSystem* system = RenderSystem::instance();
    if (!system || !system->getFullscreenWindow())
        return;
    system->turnOffFullscreen(kWindowWidth, kWindowHeight);
    system->update(0.0);
}

void ReadDesktopSize()
{
    RECT area{};
    // The work area leaves out the taskbar, while the window height below includes the frame and
    // title bar, so the two can be compared directly. If a call fails, the earlier height stays.
    if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        gWorkAreaHeight = area.bottom - area.top;
    RECT rect{};
    if (auto* window = dynamic_cast<RenderWndWin32*>(gRenderWnd))
        if (GetWindowRect(window->getHwnd(), &rect))
            gWindowHeight = rect.bottom - rect.top;
}

// Throws std::bad_cast for null as well as for a window of another kind, so the returned reference
// is always usable.
RenderWndDX& GetRenderWndDX(RenderWnd* window)
{
    auto* dx = dynamic_cast<RenderWndDX*>(window);
    if (!dx)
        throw std::bad_cast();
    return *dx;
}

// Used both for entering full screen and for the device reset in OnClickWide, so the same setting
// leads to the same choice of mode. Returns -1 without a render system.
int32_t GetDisplayModeIndex(bool wide)
{
    RenderSystem* system = RenderSystem::instance();
    if (!system)
        return -1;
    return wide ? system->getDefaultDisplayModeIndex()
                : system->getBestDisplayModeIndex(kWindowWidth, kWindowHeight);
}

void OnClickClose()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    // The values must reach the save view before SaveOptionsFile writes them out.
    SaveOptions();
    TSaveLoadView::SaveOptionsFile();
    gShown = 0;
}

// Leaves the panel without saving the options; volumes already changed stay in effect in the sound
// player. The flag and the time of the click remain for callers to read, and the state request
// leads on to the save question.
void OnClickMenu()
{
    gExitClicked = true;
    gShown = 0;
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    gExitClickTime = std::chrono::steady_clock::now();
    TSoundPlayer::StopSfx("SFX/sfx_ring_start_fax");
    LOG_MESSAGE(3, "EXIT TO MAIN MENU CLICK");
    TCorvelGame::Instance().GetModel().RequestState(GameState::MessageBoxSave, 0);
}

void OnChangeMusicVolume()
{
    TSoundPlayer::SetMusicVolume(sliderValue(kMusic));
}

void OnChangeEnvironmentVolume()
{
    // One slider drives two volumes, so ambient sound and effects are equal after any move of it.
    const float value = sliderValue(kEnvironment);
    TSoundPlayer::SetAmbientVolume(value);
    TSoundPlayer::SetSfxVolume(value);
}

void OnChangeVoiceVolume()
{
    const float value = sliderValue(kVoice);
    TSoundPlayer::SetVoiceVolume(value > 1.0f ? 1.0f : value);
}

void OnClickSlider()
{
    playClickIdle();
}

void OnClickFullScreen()
{
    playClickIdle();
    RenderSystem* system = RenderSystem::instance();
    if (!system)
        return;
    // The real mode decides the direction, not the check box, so the click always switches to the
    // other mode.
    if (inFullScreen()) {
        gFullScreen = 0;
        system->turnOffFullscreen(kWindowWidth, kWindowHeight);
        // The icons are set again once the game is back in a window.
        if (auto* window = dynamic_cast<RenderWndWin32*>(gRenderWnd))
            platformSetWindowIcons(window->getHwnd(), kProgramIconId);
        setEnabled<Gui::CheckBox>(kWideScreen, false);
    } else {
        gFullScreen = 1;
        turnOnFullScreen(*system);
        setEnabled<Gui::CheckBox>(kWideScreen, true);
    }
}

void OnClickWide()
{
    playClickIdle();
    const Gui::CheckBox* box = widget<Gui::CheckBox>(kWideScreen);
    // A missing check box counts as unchecked.
    if (box && box->isChecked()) {
        gWideScreen = 1;
        LOG_MESSAGE(3, "TOptionsView::OnClickWide() turn on wide support");
    } else {
        gWideScreen = 0;
        LOG_MESSAGE(3, "TOptionsView::OnClickWide() turn off wide support");
    }
    applyAspectRatio();
    RenderSystem* system = RenderSystem::instance();
    // In a window the change ends with the flag and the aspect ratio; the display mode follows
    // when full screen is next turned on.
    if (!system || !system->getFullscreenWindow())
        return;
    RenderWndDX& window = GetRenderWndDX(system->getFullscreenWindow());
    LOG_MESSAGE(3, "TOptionsView::OnClickWide() reset device");
    // The flag was updated above, so the index already belongs to the new setting: the default
    // mode when checked, the best match for 1024 by 768 when not.
    const bool reset = window.resetDevice(system->getDisplayMode(GetDisplayModeIndex(gWideScreen == 1)), true);
    LOG_MESSAGE(3, "TOptionsView::OnClickWide() reset result: %d", reset ? 1 : 0);
}

}  // namespace TOptionsView
