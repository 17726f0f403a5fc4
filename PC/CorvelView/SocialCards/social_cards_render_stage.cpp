/*
 * Draws a frame of the album: clears depth alone, so colour already on the target stays, then
 * calls three views back to front.
 */
#include "CorvelView/SocialCards/social_cards_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "engine/render_system.h"

void TSocialCardsRenderStage::render()
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    TSocialCardsView::Render();
    TOptionsView::Render();
    TCursorView::Render();
}
