/*
 * Draws the trophy room from back to front, so each call lands over the ones before it.
 */
#include "CorvelView/GameStates/TrophyRoom/trophy_room_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/render_system.h"

void TTrophyRoomRenderStage::render()
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    // Null until the layout is loaded, which happens after this stage is added, and again once the
    // leave frees it.
    if (Gui::GuiManager* gui = TTrophyRoomView::GetGui())
        gui->render();
    TMessageBoxView::Render();
    TOptionsView::Render();
    TTutorialView::Render();
    TCursorView::Render();
}
