#include "demo_level_overlays.h"

#include "CorvelView/CutScenes/cut_scenes_renderer.h"

#include "engine/render_wnd.h"
#include "status_line_stage.h"

namespace {

// Draws a stage kept elsewhere, except while a cut scene covers the screen;
// the window owns only this forwarder.
class ForwardingStage : public RenderStage {
public:
    ForwardingStage(RenderStage& target, bool& attached) : target_(target), attached_(attached) { attached_ = true; }
    ~ForwardingStage() override { attached_ = false; }
    void render() override
    {
        if (!TCutScenesRenderer::IsShown())
            target_.render();
    }

private:
    RenderStage& target_;
    bool& attached_;
};

}  // namespace

DemoLevelOverlays::DemoLevelOverlays(RenderWnd& window) : window_(window) {}

DemoLevelOverlays::~DemoLevelOverlays()
{
    // The forwarders must not outlive what they draw.
    if (attached_)
        window_.clearRenderStages();
}

void DemoLevelOverlays::update(bool playing)
{
    if (!playing || attached_)
        return;
    if (stages_.empty()) {
        stages_.emplace_back(new StatusLineStage(window_));
    }
    for (const auto& stage : stages_)
        window_.addRenderStage(new ForwardingStage(*stage, attached_));
}
