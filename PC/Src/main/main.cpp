// The game program's entry.  It grows into the full start-up sequence as the
// game flow lands; for now it reads the general settings, makes the profile
// folders and selects the profile, reads the saved game parameters, mounts
// the resources folder beside the program, opens the render window, attaches
// the game's input listener and runs the frame loop until the window is
// closed, then saves the inventory and the game parameters.
#include <physfs.h>

#include <algorithm>
#include <exception>
#include <string>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/Localization/localizer_string_base.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SoundPlayer/sound_player_xml_parser.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "demo_gui_stage.h"
#include "demo_hob_stage.h"
#include "demo_hud_slots_stage.h"
#include "demo_inventory_stage.h"
#include "demo_journal_stage.h"
#include "demo_overlays_stage.h"
#include "demo_objects_stage.h"
#include "demo_scene.h"
#include "demo_script.h"
#include "status_line_stage.h"
#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/core.h"
#include "engine/font_man.h"
#include "engine/input_handler.h"
#include "engine/render_stage.h"
#include "engine/render_system.h"
#include "engine/resource_update_listener.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine/timer.h"
#include "engine_dx/render_system_dx.h"
#include "logger/logger.h"
#include "platform/win32/win32.h"
#include "sound_al/sound_system_al.h"
#include "tinyxml_ext/tinyxml_ext.h"
#include "video/video_man.h"

namespace {

// Clears the picture every frame until the game's own stages take over.
class ClearStage : public RenderStage {
public:
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
    }
};

// Another window in front pauses the sound and stops the game's clock.
class FocusListener : public InputHandler {
public:
    void onActivate(RenderWnd&, bool active) override { gIsWindowInactive = !active; }
};

// The saved game parameters, when saving is on and the save file reads (the
// inventory is read from the same file once its items are known).
void loadGameParameters()
{
    TGameParameters::Clear();
    if (TSystemSettings::GetUseSave() != 1 || !TSaveLoadView::Load())
        return;
    try {
        TSaveLoadView::LoadFlagSystem();
    } catch (const TiXmlExt::Exception&) {
        LOG_MESSAGE(3, "Gloamwick: the save file holds no game parameters");
    }
}

void saveGameParameters()
{
    if (TSystemSettings::GetUseSave() == 1) {
        TInventoryModel::Save();
        TGameParameters::Save();
        TSaveLoadView::Save();
    }
    TGameParameters::Free();
}

}  // namespace

int main(int, char** argv)
{
    // Every frame is drawn by the software rasteriser: keep its frame memory.
    platformKeepFrameMemory();
    Logger::instance().addClient(new LoggerClientCout(false), 4);
    // "general_settings.xml" in the current folder, before anything is mounted.
    TSystemSettings::Initialize();
    TProfilesScreenView::CreateProfileFolders();
    TProfilesScreenView::SelectInterimProfile();
    loadGameParameters();
    if (!PHYSFS_init(argv[0])) {
        LOG_MESSAGE(3, "Gloamwick: can't start the virtual file system");
        TGameParameters::Free();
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
        TGameParameters::Free();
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
    TLuaTimers::Initialize();
    // Every image decoded from here on gets a hit mask, so clicks follow the
    // shape of a picture rather than its rectangle.
    if (TextureMan* textures = TextureMan::existing())
        textures->attachILLoadCallback(TextureMaskMan::instance(), false);
    RenderWnd* window = RenderSystem::instance()->getWindow(0);
    gRenderWnd = window;
    TCorvelGame::Instance().Initialize();
    window->attachInputHandler(new FocusListener(), true);
    // What the start-up state and the view systems will read once the game
    // states run: the font table and the inventory's items.
    TFonts::Initialize();
    TInventoryModel::Initialize();
    // The inventory of the last run, from the save read at the start.
    if (TSaveLoadView::IsSaveFileLoaded())
        TInventoryModel::Load();
    auto* demoScene = new DemoSceneStage(*window);
    window->addRenderStage(demoScene);
    window->addRenderStage(new DemoObjectsStage(*window));
    window->addRenderStage(new DemoScriptStage(*window, *demoScene->getScene()));
    window->addRenderStage(new DemoHobStage(*window));
    window->addRenderStage(new DemoGuiStage(*window, *demoScene));
    window->addRenderStage(new DemoInventoryStage(*window));
    window->addRenderStage(new StatusLineStage(*window));
    window->addRenderStage(new DemoOverlaysStage(*window));
    window->addRenderStage(new DemoHudSlotsStage(*window));
    window->addRenderStage(new DemoJournalStage(*window));
    // The levels' music. The objects stage has read the episode's levels and
    // entered the first, so the first update starts its music and ambience.
    TSoundPlayerXmlParser::ParsePlaylistList();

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
        // The objects stage applies a requested level at the end of its
        // update, as the level view will; the changed flag it leaves stands
        // until then, so the sound player sees the change here.
        SoundSystemAL::instance()->update();
        TSoundPlayer::Update(gameDt);
        RenderSystem::instance()->update(dt);
    }
    // What scripts wait for still reaches them during the exit.
    if (TSystemSettings::GetUseSave() == 1) {
        TReactiveText::NormalReactiveTextCompleteOnCloseButton();
        TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing();
    }
    saveGameParameters();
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
    TLevelsManager::Shutdown();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
    FontMan::shutdown();
    TFonts::Shutdown();
    StringBase::shutdown();
    gRenderWnd = nullptr;
    RenderSystemDX::shutdown();
    ResourceUpdateListener::shutdown();
    PHYSFS_deinit();
    TCorvelGame::Instance().Shutdown();
    return 0;
}
