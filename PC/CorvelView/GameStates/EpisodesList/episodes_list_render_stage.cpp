/*
 * Takes the GUI from the view on each frame instead of keeping a pointer, skips it while null, and
 * draws the cursor last, on top.
 */
#include "CorvelView/GameStates/EpisodesList/episodes_list_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GameStates/EpisodesList/episodes_list_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/render_system.h"

void TEpisodesListRenderStage::render()
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (Gui::GuiManager* gui = TEpisodesListView::GetGui())
        gui->render();
    TCursorView::Render();
}
