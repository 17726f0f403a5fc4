/*
 * Forwards each reload of the layout to the HUD module.
 */
#include "CorvelView/GUI/Hud/hud_reload_listener.h"

#include "CorvelView/GUI/Hud/hud_view.h"

void THudReloadListener::onGuiReloaded(Gui::GuiManager*)
{
    THudView::OnHudGuiReloaded();
}
