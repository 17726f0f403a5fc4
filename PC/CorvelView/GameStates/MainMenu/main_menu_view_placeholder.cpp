// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/GameStates/MainMenu/main_menu_view.h"

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/GameStates/view_systems.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SystemSettings/system_settings.h"

namespace TMainMenuView {

void Initialize(TCorvelModel& model)
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::Initialize");
    AddClearingRenderStage();
}

void Update(TCorvelModel& model, double seconds)
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::Update");
    // There is no GUI here and SetInput drops the pointer, so each update takes the play action
    // itself, without a click. A further update before the state changes runs the whole sequence
    // again.
    OnMainMenuPlayClick();
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::Shutdown");
    ClearGameRenderStages();
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::SetInput");
}

void OnMainMenuPlayClick()
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::OnMainMenuPlayClick");
    TLuaTimers::Initialize();
    // Initialize reads no save, so it is read here, before the progress is taken up and before
    // IsSaveFileLoaded is asked below.
    if (TSystemSettings::GetUseSave() == 1) {
        TSaveLoadView::Load();
        TSaveLoadView::LoadSharedFile();
    }
    LoadGameProgress();
    // With "use_save" 0 the loaded flag is not asked at all, and level 0 is requested.
    if (!(TSystemSettings::GetUseSave() == 1 && TSaveLoadView::IsSaveFileLoaded()))
        TLevelsManager::RequestLevel(0);
    TCorvelGame::Instance().GetModel().RequestState(GameState::LoadingScreen, 0);
}

void ShutdownAllSystems()
{
    LOG_PLACEHOLDER_CALL("TMainMenuView::ShutdownAllSystems");
    // Shutting down comes first: the other way round the systems would be left shut down on
    // return.
    ShutdownAllViewSystems();
    InitializeAllViewSystems();
}

}  // namespace TMainMenuView
