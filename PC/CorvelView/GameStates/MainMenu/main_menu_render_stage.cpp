/*
 * Draws one main menu frame: the menu's GUI and scene over cleared depth, then the options,
 * profiles and message box views, and the cursor last. The GUI manager and scene are fetched on
 * each call and skipped while null.
 */
#include "CorvelView/GameStates/MainMenu/main_menu_render_stage.h"

#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/MainMenu/main_menu_view.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"

void TMainMenuRenderStage::render()
{
    if (RenderSystem* system = RenderSystem::instance())
        system->clear(kClearDepth, 0, 0.0f);
    if (Gui::GuiManager* gui = TMainMenuView::GetGui())
        gui->render();
    if (Scene2d* scene = TMainMenuView::GetScene())
        scene->render();
    TOptionsView::Render();
    TProfilesScreenView::Render();
    TMessageBoxView::Render();
    TCursorView::Render();
}
