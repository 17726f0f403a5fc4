/*
 * Draws from back to front: each later call paints over the earlier ones, so their order decides
 * what covers what. Without a render system the depth clear is skipped, but the other calls are
 * still made.
 */
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_render_stage.h"

#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "engine/render_system.h"

void TTrophyCutScenesViewerRenderStage::render()
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    TTrophyCutScenesViewerView::RenderGui();
    TMessageBoxView::Render();
    TOptionsView::Render();
    TCutScenesRenderer::Render();
    TCursorView::Render();
}
