// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Minigames/mini_games_manager.h"

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GameStates/clearing_render_stage.h"

namespace TMiniGamesManager {

void Initialize()
{
    // No scene is made and no episode is read, so Shutdown has nothing to free.
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::Shutdown");
}

void GoToPuzzle(const char* name)
{
    // The name is ignored and no state is requested, so a call leaves the game in its present
    // state.
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::GoToPuzzle");
}

void EnterController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller)
{
    // No overlay controller is started here, which is why LeaveController stops none.
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::EnterController");
}

void UpdateController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller)
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::UpdateController");
}

void LeaveController(TCorvelModel& model, TCorvelView& view, TCorvelController& controller)
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::LeaveController");
}

void EnterView(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::EnterView");
    // No puzzle adds a render stage here, so this one is added on enter; LeaveView makes the
    // matching ClearGameRenderStages call.
    AddClearingRenderStage();
}

void UpdateView(TCorvelModel& model, TCorvelView& view, double seconds)
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::UpdateView");
}

void LeaveView(TCorvelModel& model, TCorvelView& view)
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::LeaveView");
    ClearGameRenderStages();
}

void FinishOnExit()
{
    // There is no puzzle to pass "onFinish" to, so exit goes on without it.
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::FinishOnExit");
}

int32_t GetCursorKind()
{
    LOG_PLACEHOLDER_CALL("TMiniGamesManager::GetCursorKind");
    // The same kind each time, as neither the HUD nor a puzzle is asked.
    return 0;
}

}  // namespace TMiniGamesManager
