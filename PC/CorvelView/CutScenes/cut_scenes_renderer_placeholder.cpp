// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/CutScenes/cut_scenes_renderer.h"

#include "CorvelModel/placeholder_log.h"

namespace TCutScenesRenderer {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::Initialize");
}

void Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::Update");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::Render");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::Shutdown");
}

bool IsShown()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::IsShown");
    return false;
}

void ShowScene(const char* name)
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::ShowScene");
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::SetInput");
}

void StopScene()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::StopScene");
}

void OnClickSkip()
{
    LOG_PLACEHOLDER_CALL("TCutScenesRenderer::OnClickSkip");
}

}  // namespace TCutScenesRenderer
