/*
 * Runs a level from entry to exit. Initialize sets up the script first, then the views, and adds
 * the render stage; Update steps the views in a fixed order, passes input down from one to the
 * next and turns what happened into script events; Shutdown takes it all down again. The script
 * instance and the frame counter are shared by these steps, and events go through sendEvent, which
 * does nothing without a script.
 */
#include "CorvelView/GameStates/Level/level_view.h"

#include <cstdio>
#include <memory>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/GameStates/Level/level_render_stage.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine/render_wnd.h"
#include "logger/logger.h"

namespace TLevelView {

namespace {

std::unique_ptr<LuaFsmInst> gScript;
// Counts completed updates; one cut short by a cut scene does not count, so zero means that
// "onLevelEnter" is still to be sent.
int32_t gFramesShown = 0;
char gScriptPath[500];
char gLevelName[64];

void sendEvent(const char* event, const char* args)
{
    if (gScript)
        gScript->executeEvent(event, args);
}

// Every module hands its progress to the save files, then the options go to
// theirs.
void saveCheckpoint()
{
    LOG_MESSAGE(3, "checkpoint save");
    SaveGameProgress();
    LOG_MESSAGE(3, "checkpoint save options");
    TOptionsView::SaveOptions();
    TSaveLoadView::SaveOptionsFile();
    LOG_MESSAGE(3, "checkpoint end save");
}

// The script file is the same for each level of an episode; the level's name picks the state
// inside it. The old instance is dropped before the lookup, so when no script is found the level
// runs without one instead of keeping the previous level's.
void loadScript()
{
    std::snprintf(gScriptPath, sizeof(gScriptPath), "%s\\Locations\\levels",
                  TSystemSettings::GetEpisodeFolderName());
    const char* name = TLevelsManager::GetCurrentLevelName();
    std::snprintf(gLevelName, sizeof(gLevelName), "%s", name ? name : "");
    gScript.reset();
    LuaFsmMan* scripts = LuaFsmMan::existing();
    if (LuaFsm* fsm = scripts ? scripts->loadResource(gScriptPath) : nullptr) {
        gScript.reset(fsm->createInst());
        gScript->setState(gLevelName);
    }
}

}  // namespace

void Initialize()
{
    // Comes before the current level's visit is counted and before its script and views are set
    // up.
    if (TSystemSettings::GetUseSave() == 1)
        saveCheckpoint();
    gFramesShown = 0;
    const int32_t level = TLevelsManager::GetCurrentLevel();
    TInteractiveObjectsView::SetCurrentLevel(level);
    loadScript();
    TLevelBackgroundView::Initialize(level);
    TLevelsManager::IncrementCurrentLevelVisits();
    TInteractiveObjectsView::Initialize();
    THudView::Initialize();
    TInventoryFlyView::Initialize();
    TReactiveText::Initialize();
    TCursorView::Initialize();
    TMessageBoxView::Initialize();
    TCutScenesRenderer::Initialize();
    if (gRenderWnd)
        gRenderWnd->addRenderStage(new TLevelRenderStage());
    TTutorialView::Initialize();
    // The checkpoint's failure, once the box can be shown.
    ShowSaveFailure();
}

void Update(double seconds)
{
    // A scene asked for over a box (the outro over the entry's failed save)
    // starts once the player has closed it.
    TCutScenesRenderer::StartWaitingScene();
    // The early return holds back everything below: input, script events, a requested level change
    // and the frame counter.
    if (TCutScenesRenderer::IsShown()) {
        TCutScenesRenderer::Update(seconds);
        TCursorView::Update(seconds);
        return;
    }
    TMessageBoxView::Update(seconds);
    TLevelBackgroundView::Update(seconds);
    // Input goes to the journal first, then the HUD, then the texts. The HUD is not updated at all
    // when the journal took the input, while the texts and objects still are; the objects get a
    // flag telling them whether input is left for them.
    const bool journalTookInput = TJournalView::Update(seconds) != 0;
    bool hudTookInput = false;
    if (!journalTookInput)
        hudTookInput = THudView::Update(seconds);
    TInventoryFlyView::Update(seconds);
    TLuaTimers::Update(seconds);
    TTrophyRoomView::ShowTutorialOnce();
    TTutorialView::Update(seconds);
    const bool textsTookInput = TReactiveText::Update(seconds);
    const bool objectsInput = !journalTookInput && !hudTookInput && !textsTookInput;

    // The click stays set until it is reset here, so one click sends one event.
    if (THudView::WasMapButtonClicked()) {
        sendEvent("onShowMenu", "''");
        THudView::ResetMapButtonClicked();
    }
    if (TOptionsView::WasExitClicked()) {
        sendEvent("onShowMenu", "''");
        TOptionsView::ResetExitClicked();
    }

    TInteractiveObjectsView::Update(seconds, objectsInput);
    TCursorView::Update(seconds);
    // Sent from the first completed update rather than from Initialize, so a cut scene shown on
    // entry delays it until the scene is over. It precedes the first "onUpdate".
    if (gFramesShown == 0)
        sendEvent("onLevelEnter", "''");
    char dt[32];
    // The quotes are part of the argument: 0.0166 seconds becomes '0.017'.
    std::snprintf(dt, sizeof(dt), "'%4.3f'", seconds);
    sendEvent("onUpdate", dt);
    // These three are states, not clicks: each event is repeated on every completed update while
    // its ability is on.
    if (THudView::IsBloodDetectOn() == 1)
        sendEvent("onBloodDetect", "''");
    if (THudView::IsVStrikeOn() == 1)
        sendEvent("onActivateVStrike", "''");
    if (THudView::IsVSmellOn() == 1)
        sendEvent("onActivateVSmell", "''");

    // Applied after the events, so a request made earlier in this update is seen by the check
    // below at once.
    TLevelsManager::ApplyRequestedLevel();
    if (TLevelsManager::ShouldChangeLevel() == 1)
        TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
    ++gFramesShown;
}

void Shutdown()
{
    // The stage's render calls into the views, so it goes before they are shut down.
    ClearGameRenderStages();
    TLevelBackgroundView::Shutdown();
    TInteractiveObjectsView::Shutdown();
    THudView::Shutdown();
    TInventoryFlyView::Shutdown();
    TReactiveText::Shutdown();
    TCursorView::Shutdown();
    TMessageBoxView::Shutdown();
    TCutScenesRenderer::Shutdown();
    gScript.reset();
    TTutorialView::Shutdown();
    gFramesShown = 0;
}

void OnShowMenu()
{
    sendEvent("onShowMenu", "''");
}

int32_t GetFramesShown()
{
    return gFramesShown;
}

}  // namespace TLevelView
