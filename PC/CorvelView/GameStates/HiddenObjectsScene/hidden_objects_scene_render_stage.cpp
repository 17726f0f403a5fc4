#include "CorvelView/GameStates/HiddenObjectsScene/hidden_objects_scene_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void THiddenObjectsSceneRenderStage::render()
{
    // The HOB's picture need not cover the screen: nothing of the frame
    // before may show through.
    RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
    if (scene_)
        scene_->render();
    TReactiveText::Render();
    THudView::Render();
    TMessageBoxView::Render();
    TTutorialView::Render();
    TOptionsView::Render();
    TCursorView::Render();
}
