/*
 * Draws one frame of a level by calling the views' own Render functions from back to front. The
 * stage keeps no state of its own, so the order of the calls decides what covers what.
 */
#include "CorvelView/GameStates/Level/level_render_stage.h"

#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/Hud/inventory_fly_view.h"
#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/Level/level_background_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/RatView/rat_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/render_system.h"

void TLevelRenderStage::render()
{
    TLevelBackgroundView::Render();
    TInteractiveObjectsView::Render();
    THudView::Render();
    TJournalView::Render();
    TReactiveText::Render();
    TRatView::Render();
    TMapView::Render();
    TOptionsView::Render();
    TMessageBoxView::Render();
    // Over every panel and box; a cut scene covers it, and the tutorial then
    // draws nothing and waits for its end.
    TTutorialView::Render();
    TCutScenesRenderer::Render();
    TInventoryFlyView::Render();
    // The overlays above may have left depth values in front of the cursor; clearing depth alone
    // keeps their pixels while letting the cursor be drawn over them.
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    TCursorView::Render();
}
