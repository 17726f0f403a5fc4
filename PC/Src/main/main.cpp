// The game program's entry: one running copy, a screen large enough, the
// settings, the resources (unpacked on first start), the log, the services
// in their order, the frame loop until the player quits, and the logged exit
// stages.  The command line is not read.
#include <physfs.h>

#include <ctime>
#include <exception>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/survey_page.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "engine/core.h"
#include "engine/render_system.h"
#include "engine/resource_update_listener.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine/timer.h"
#include "engine_dx/render_system_dx.h"
#include "engine_win32/render_wnd_win32.h"
#include "frame_loop.h"
#include "game_exit.h"
#include "logger/logger.h"
#include "math/random.h"
#include "platform/folders/known_folders.h"
#include "platform/process/desktop.h"
#include "platform/process/instance_lock.h"
#include "platform/process/process.h"
#include "platform/win32/close_signals.h"
#include "platform/win32/win32.h"
#include "program_icon.h"
#include "resource_mount.h"
#include "sound_al/sound_system_al.h"
#include "video/video_man.h"

namespace {

// The window title and the name of the single-instance lock: the title
// followed by three blanks.
const char* const kTitle = "Gloamwick   ";
const wchar_t* const kWideTitle = L"Gloamwick   ";

// Whole seconds since local midnight.
uint32_t secondsSinceLocalMidnight()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<uint32_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
}

// The console client and a file client in the "logs" folder beside the
// program, named after the moment of the start.
void startLogClients(const std::string& programFolder)
{
    Logger::instance().addClient(new LoggerClientCout(true), 4);
    const std::string folder = programFolder + "/logs";
    platformCreateFolder(folder);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    Logger::instance().addClient(new LoggerClientFile(folder + "/corvel_" + stamp + ".log"), 7);
}

HWND windowHandle(RenderWnd* window)
{
    auto* win32 = dynamic_cast<RenderWndWin32*>(window);
    return win32 ? win32->getHwnd() : nullptr;
}

}  // namespace

int main(int, char**)
{
    // A TERM, INT or HUP from here on closes the game as its window's close
    // does, once the window exists.
    const bool signalsTaken = PlatformCloseSignals::install();
    // Every frame is drawn by the software rasteriser: keep its frame memory.
    platformKeepFrameMemory();
    PlatformInstanceLock instanceLock;
    if (instanceLock.acquire(kTitle) == PlatformInstanceLock::kHeldElsewhere)
        return 0;
    int screenWidth = 0, screenHeight = 0;
    if (platformDesktopSize(&screenWidth, &screenHeight) && (screenWidth < 1024 || screenHeight < 768) &&
        platformShowErrorBox("Error", "Error! Your screen resolution must be 1024x768 or higher"))
        return 0;
    randomSeed(secondsSinceLocalMidnight());
    // The settings say whether to log, so what reading them (and mounting the
    // resources) reports is held until the log's clients exist.
    LoggerClientHold earlyReports;
    if (!signalsTaken)
        LOG_MESSAGE(2, "The close signals could not be taken: a TERM ends the game unsaved");
    // "general_settings.xml" in the current folder, before anything is mounted.
    TSystemSettings::Initialize();
    PHYSFS_init(nullptr);
    const std::string programFolder = platformProgramFolder();
    const TResourceMount::Outcome mounted = TResourceMount::Mount(programFolder, platformCommonDataFolder());
    if (mounted == TResourceMount::Outcome::kUnpackerNotStarted)
        return 1;
    if (mounted == TResourceMount::Outcome::kUnpackerFailed)
        return 0;
    ResourceUpdateListener::initialize();
    TimerBoost::install();
    if (TSystemSettings::GetUseLogger() == 1)
        startLogClients(programFolder);
    earlyReports.release();
    if (mounted == TResourceMount::Outcome::kUnpackedNotMounted)
        LOG_MESSAGE(2, "The unpacker reported success, but \"%s\" does not mount",
                    TResourceMount::ArchivePath(platformCommonDataFolder()).c_str());
    TGameExit::StartServices();
    LOG_MESSAGE(3, "Build version 1-0-0");
    LOG_MESSAGE(3, "Use Save: %d", TSystemSettings::GetUseSave());
    LOG_MESSAGE(3, "Use Voice: %d", TSystemSettings::GetUseVoice());
    LOG_MESSAGE(3, "Use Cheats: %d", TSystemSettings::GetUseCheats());
    TProfilesScreenView::CreateProfileFolders();
    if (TSystemSettings::GetUseSave() == 1) {
        TProfilesScreenView::RemoveUnfinishedFiles();
        if (TProfilesListXmlParser::ReadProfilesList()) {
            // The view systems start for the episode the menu will show.
            TEpisodesListView::KeepAnEpisodeWithContent();
            TSaveLoadView::LoadOptionsFile();
        }
    }
    try {
        RenderSystemDX::initialize(kWideTitle, 100, 200, 1024, 768);
    } catch (const std::exception& e) {
        LOG_MESSAGE(2, "Gloamwick: %s", e.what());
        const int status = TGameExit::EndWithoutDevice(e.what());
        PHYSFS_deinit();
        instanceLock.release();
        return status;
    }
    // Every image decoded from here on gets a hit mask, so clicks follow the
    // shape of a picture rather than its rectangle.
    if (TextureMan* textures = TextureMan::existing())
        textures->attachILLoadCallback(TextureMaskMan::instance(), false);
    RenderSystem* renderSystem = RenderSystem::instance();
    gRenderWnd = renderSystem && renderSystem->getNumWindows() > 0 ? renderSystem->getWindow(0) : nullptr;
    const HWND gameWindow = windowHandle(gRenderWnd);
    TOptionsView::ReadDesktopSize();
    if (TSystemSettings::GetUseSave() == 1)
        TSaveLoadView::ApplyLoadedOptions();
    if (TProgramIcon::Register())
        TProgramIcon::SetOnWindow(gameWindow);
    TCorvelGame& game = TCorvelGame::Instance();
    game.Initialize();
    TFrameLoop::LogMemory("[MEM_01]");

    TFrameLoop::State loop;
    for (;;) {
        const double dt = TFrameLoop::LimitFrameTime(Timer::instance()->update());
        TFrameLoop::LogMemoryWhenDue(loop, dt);
        if (!Core::instance().update(dt)) {
            gIsEngineRunning = false;
            break;
        }
        gIsEngineRunning = true;
        // In the background the game runs on with time standing still.
        const double gameDt = gIsWindowInactive ? 0.0 : dt;
        if (gIsWindowInactive)
            TSoundPlayer::Pause();
        else
            TSoundPlayer::UnPause();
        if (VideoMan* videos = VideoMan::existing())
            videos->update(gameDt);
        game.Update(gameDt);
        SoundSystemAL::instance()->update();
        TSoundPlayer::Update(gameDt);
        RenderSystem::instance()->update(dt);
        if (!TFrameLoop::HandleKeysAfterRender(loop, gameWindow))
            break;
    }
    // Nothing cuts the save and the shutdown short any more.
    PlatformCloseSignals::beginExit();
    TFrameLoop::LogMemory("[MEM_03]");
    // Closing the window destroys it: nothing may reach it any more.
    if (RenderSystem::instance()->getNumWindows() == 0)
        gRenderWnd = nullptr;
    // The player sees the game end at once, however long the save and the
    // shutdown behind it take: nothing is drawn any more.
    if (gRenderWnd && gameWindow) {
        ShowWindow(gameWindow, SW_HIDE);
        LOG_MESSAGE(3, "The game's window is hidden for the exit");
    }
    TGameExit::SaveOnExit();
    // Read before the game's tables go.
    const bool browserShown = std::string(TGameParameters::GetParameter("browser")) == "shown";
    TGameExit::LeaveGame();
    PHYSFS_deinit();
    game.Shutdown();
    if (!browserShown)
        TSurveyPage::Open(TSystemSettings::GetSurveyUrl());
    instanceLock.release();
    return 0;
}
