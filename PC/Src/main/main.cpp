// The game program's entry.  It grows into the full start-up sequence as the
// game flow lands; for now it reads the general settings, makes the profile
// folders and selects the profile, mounts the resources folder beside the
// program, starts the resource managers, the sound and the render window,
// attaches the game's input listener and runs the game-state machine from
// the splash screens into play until the window is closed; then the game
// is saved (in a level, with "use_save" 1) and shut down.
#include <physfs.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/Localization/localizer_string_base.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "demo_level_keys.h"
#include "demo_level_overlays.h"
#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/core.h"
#include "engine/font_man.h"
#include "engine/input_handler.h"
#include "engine/render_system.h"
#include "engine/resource_update_listener.h"
#include "engine/scene_node.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine/timer.h"
#include "engine_dx/render_system_dx.h"
#include "logger/logger.h"
#include "platform/win32/win32.h"
#include "sound_al/sound_system_al.h"
#include "video/video_man.h"

namespace {

// Another window in front pauses the sound and stops the game's clock.
class FocusListener : public InputHandler {
public:
    void onActivate(RenderWnd&, bool active) override { gIsWindowInactive = !active; }
};

}  // namespace

int main(int, char** argv)
{
    // Every frame is drawn by the software rasteriser: keep its frame memory.
    platformKeepFrameMemory();
    Logger::instance().addClient(new LoggerClientCout(false), 4);
    // "general_settings.xml" in the current folder, before anything is mounted.
    TSystemSettings::Initialize();
    TProfilesScreenView::CreateProfileFolders();
    if (TProfilesListXmlParser::ProfilesListExists() && TSystemSettings::GetUseSave() == 1)
        TProfilesListXmlParser::LoadProfilesList();
    TProfilesScreenView::SelectInterimProfile();
    if (!PHYSFS_init(argv[0])) {
        LOG_MESSAGE(3, "Gloamwick: can't start the virtual file system");
        return 1;
    }
    const std::string resources = std::string(PHYSFS_getBaseDir()) + "resources";
    if (!PHYSFS_mount(resources.c_str(), nullptr, 0))
        LOG_MESSAGE(3, "Gloamwick: can't mount \"%s\"", resources.c_str());
    ResourceUpdateListener::initialize();
    TimerBoost::install();
    // The texts, and the GUI's references to them, before any GUI exists.
    StringBase::initialize();
    Gui::setLocalizer(new LocalizerStringBase());
    try {
        RenderSystemDX::initialize(L"Gloamwick   ", 100, 200, 1024, 768);
    } catch (const std::exception& e) {
        LOG_MESSAGE(3, "Gloamwick: %s", e.what());
        StringBase::shutdown();
        ResourceUpdateListener::shutdown();
        PHYSFS_deinit();
        return 1;
    }
    FontMan::initialize();
    // The first use of the sound system opens the device; the player's
    // channels need it.
    gIsSoundEnabled = SoundSystemAL::instance()->isInitialized();
    TSoundPlayer::Initialize();
    AnimationMan::initialize();
    AnimationSetMan::initialize();
    LuaFsmMan::initialize();
    // Every image decoded from here on gets a hit mask, so clicks follow the
    // shape of a picture rather than its rectangle.
    if (TextureMan* textures = TextureMan::existing())
        textures->attachILLoadCallback(TextureMaskMan::instance(), false);
    RenderWnd* window = RenderSystem::instance()->getWindow(0);
    gRenderWnd = window;
    TCorvelGame& game = TCorvelGame::Instance();
    game.Initialize();
    window->attachInputHandler(new FocusListener(), true);
    auto overlays = std::make_unique<DemoLevelOverlays>(*window);
    window->attachInputHandler(
        new DemoLevelKeys([] { return TCorvelGame::Instance().GetModel().GetCurrentState() == GameState::Level; }), true);

    // The game states run from the splash screens; the screens before play
    // pass on at once into level 0 (or the saved level).
    for (;;) {
        const double dt = std::min(Timer::instance()->update(), 0.5);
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
        overlays->update(game.GetModel().GetCurrentState() == GameState::Level);
        SoundSystemAL::instance()->update();
        TSoundPlayer::Update(gameDt);
        RenderSystem::instance()->update(dt);
    }
    // Closing the window destroys it: nothing may reach it any more.
    if (RenderSystem::instance()->getNumWindows() == 0)
        gRenderWnd = nullptr;
    // What scripts wait for still reaches them during the exit, and the
    // level being played is saved.
    if (TSystemSettings::GetUseSave() == 1) {
        TReactiveText::NormalReactiveTextCompleteOnCloseButton();
        TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing();
        TProfilesScreenView::RecordFinishedEpisode();
        if (game.GetModel().GetCurrentState() == GameState::Level)
            SaveGameProgress();
    }
    overlays.reset();
    // Leaves the current state (a level frees its scenes) and shuts the view
    // systems down.
    game.RequestShutdown();
    game.Update(0.0);
    TInventoryModel::Shutdown();
    TInteractiveObjectsModel::Free();
    // The stages hold scenes with device resources: they go before the device.
    if (RenderSystem::instance()->getNumWindows() > 0)
        RenderSystem::instance()->getWindow(0)->clearRenderStages();
    // The mixers hold the last pictures mixed.
    SceneNode::Controller::destroyMixMap();
    TLuaTimers::Shutdown();
    LuaFsmMan::shutdown();
    AnimationSetMan::shutdown();
    AnimationMan::shutdown();
    TSoundPlayer::Shutdown();
    FontMan::shutdown();
    StringBase::shutdown();
    gRenderWnd = nullptr;
    RenderSystemDX::shutdown();
    ResourceUpdateListener::shutdown();
    PHYSFS_deinit();
    game.Shutdown();
    return 0;
}
