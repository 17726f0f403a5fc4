/*
 * Serves the frame loop with a time limit, a periodic memory line and the keys answered after each
 * render. The caller owns the State and passes it in every frame; it carries the log countdown and
 * the wide-support choice. The foreground check sets gIsWindowInactive, which the main loop reads
 * on its next pass to stop game time and pause sound.
 */
#include "frame_loop.h"

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/memory_log.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine_dx/render_wnd_dx.h"
#include "logger/logger.h"

namespace TFrameLoop {

namespace {

constexpr uint32_t kKeyF4 = 115;
constexpr uint32_t kKeyF10 = 121;
constexpr uint32_t kKeyF11 = 122;
constexpr uint32_t kWindowWidth = 1024;
constexpr uint32_t kWindowHeight = 768;
// The letterboxed picture of the wide-support cheat.
constexpr float kNarrowAspect = 4.0f / 3.0f;

// The display mode of the cheats: the desktop's own with wide support,
// else the one nearest the game's size.
int32_t cheatDisplayMode(const State& state, RenderSystem& renderSystem)
{
    return state.wideSupport ? renderSystem.getDefaultDisplayModeIndex()
                             : renderSystem.getBestDisplayModeIndex(kWindowWidth, kWindowHeight);
}

// Toggles on whether a full-screen window exists, not on a flag of its own. Leaving full screen
// restores the fixed 1024 by 768 size.
void switchFullScreen(const State& state)
{
    RenderSystem* renderSystem = RenderSystem::instance();
    if (!renderSystem)
        return;
    if (!renderSystem->getFullscreenWindow())
        renderSystem->turnOnFullscreen(gRenderWnd, cheatDisplayMode(state, *renderSystem));
    else
        renderSystem->turnOffFullscreen(kWindowWidth, kWindowHeight);
}

// The aspect ratio changes in a window too, but the device is reset just in full screen, where the
// display mode depends on the new setting.
void switchWideSupport(State& state)
{
    state.wideSupport = !state.wideSupport;
    if (state.wideSupport) {
        LOG_MESSAGE(3, "Cheat turn on wide support");
        if (gRenderWnd)
            gRenderWnd->setAspectRatio(kNarrowAspect);
    } else {
        LOG_MESSAGE(3, "Cheat turn off wide support");
        if (gRenderWnd)
            gRenderWnd->resetAspectRatio();
    }
    RenderSystem* renderSystem = RenderSystem::instance();
    RenderWnd* fullScreen = renderSystem ? renderSystem->getFullscreenWindow() : nullptr;
    if (!fullScreen)
        return;
    LOG_MESSAGE(3, "Cheat reset device");
    const ScreenSize mode = renderSystem->getDisplayMode(cheatDisplayMode(state, *renderSystem));
    auto* window = dynamic_cast<RenderWndDX*>(fullScreen);
    // A window of another type skips the reset, and the log then shows 0.
    const bool reset = window && window->resetDevice(mode, true);
    LOG_MESSAGE(3, "Cheat reset result: %d", reset ? 1 : 0);
}

}  // namespace

double LimitFrameTime(double seconds) { return seconds > kMaxFrameTime ? kMaxFrameTime : seconds; }

void LogMemory(const char* tag)
{
    LogMemoryInUse(tag);
}

// With 0.1 s left, a frame of 0.3 s logs and restarts the countdown at the full 5 s; the overshoot
// is not carried over.
void LogMemoryWhenDue(State& state, double seconds)
{
    state.memoryCountdown -= seconds;
    if (state.memoryCountdown <= 0.0) {
        LogMemory("[MEM_02]");
        state.memoryCountdown = kMemoryLogInterval;
    }
}

bool HandleKeysAfterRender(State& state, HWND gameWindow)
{
    // F4 is asked first, so it is consumed whether or not Alt is held.
    if (TInputListener::IsKeyDown(kKeyF4, true) == 1 && TInputListener::IsAltDown()) {
        TInputListener::ResetAltDown();
        gIsEngineRunning = false;
        return false;
    }
    // The cheat setting is tested before the key, so without cheats F10 and F11 are not taken from
    // the held keys.
    const bool cheats = TSystemSettings::GetUseCheats() == 1;
    if (cheats && TInputListener::IsKeyDown(kKeyF11, true) == 1)
        switchFullScreen(state);
    // With no foreground window at all, as can happen while focus moves, the flag keeps its last
    // value.
    if (HWND foreground = GetForegroundWindow()) {
        if (foreground != gameWindow) {
            // The release of Alt may go to the other window, so a held Alt is forgotten here;
            // otherwise a later F4 could end the game.
            TInputListener::ResetAltDown();
            gIsWindowInactive = true;
        } else {
            gIsWindowInactive = false;
        }
    }
    if (cheats && TInputListener::IsKeyDown(kKeyF10, true) == 1)
        switchWideSupport(state);
    return true;
}

}  // namespace TFrameLoop
