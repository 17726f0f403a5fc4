/*
 * Draws one frame of the puzzle from back to front, so a later call covers an earlier one. The
 * depth clear after the scene keeps the scene's depths from hiding the overlays, and the optional
 * second one does the same for the cursor.
 */
#include "CorvelView/Minigames/drag_puzzle_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void TDragPuzzleRenderStage::render()
{
    TMiniGame& game = GetGame();
    if (Scene2d* scene = game.GetScene())
        scene->render();
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    game.RenderGuis();
    TMessageBoxView::Render();
    THudView::Render();
    TJournalView::Render();
    TReactiveText::Render();
    TOptionsView::Render();
    if (clearBeforeCursor_)
        RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    TCursorView::Render();
}
