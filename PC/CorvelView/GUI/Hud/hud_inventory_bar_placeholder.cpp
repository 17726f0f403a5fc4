// Stands in for the HUD's inventory bar and hint bottle until they are built:
// each operation logs its first call and does the least the HUD needs.  The
// layout reload finds the panel's threshold, so that the pointer input opens
// and closes the panel; the hint list's widgets are hidden when asked.

#include <cstdint>

#include "CorvelModel/placeholder_log.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"

namespace THudView {

void OnGuiReloaded()
{
    LOG_PLACEHOLDER_CALL("THudView::OnGuiReloaded");
    if (Gui::GuiManager* gui = GetGui())
        if (Gui::Widget* button = gui->getRootWidget().findChild(Gui::WidgetId("inventory_button"), true))
            SetPanelThreshold(button->getY());
}

void AttachInventoryReactions()
{
    LOG_PLACEHOLDER_CALL("THudView::AttachInventoryReactions");
}

void ResetInventoryBar()
{
    LOG_PLACEHOLDER_CALL("THudView::ResetInventoryBar");
}

void RefreshInventorySlots()
{
    LOG_PLACEHOLDER_CALL("THudView::RefreshInventorySlots");
}

void UpdatePanelSlide(double seconds)
{
    LOG_PLACEHOLDER_CALL("THudView::UpdatePanelSlide");
}

void UpdateArrowStates()
{
    LOG_PLACEHOLDER_CALL("THudView::UpdateArrowStates");
}

void ForgetInventoryBar()
{
    LOG_PLACEHOLDER_CALL("THudView::ForgetInventoryBar");
}

const char* GetDraggedItem()
{
    LOG_PLACEHOLDER_CALL("THudView::GetDraggedItem");
    return nullptr;
}

void DropDraggedItem()
{
    LOG_PLACEHOLDER_CALL("THudView::DropDraggedItem");
}

void AttachBottle(TLayout layout)
{
    LOG_PLACEHOLDER_CALL("THudView::AttachBottle");
}

void CreateHintFrame()
{
    LOG_PLACEHOLDER_CALL("THudView::CreateHintFrame");
}

void UpdateBottleShortcut(bool always)
{
    LOG_PLACEHOLDER_CALL("THudView::UpdateBottleShortcut");
}

void UpdateBottle(double seconds, TLayout layout)
{
    LOG_PLACEHOLDER_CALL("THudView::UpdateBottle");
}

void ForgetBottle()
{
    LOG_PLACEHOLDER_CALL("THudView::ForgetBottle");
}

void HideHintList()
{
    LOG_PLACEHOLDER_CALL("THudView::HideHintList");
    Gui::GuiManager* gui = GetGui();
    if (!gui)
        return;
    const char* const ids[] = {"button_hint0", "button_hint1", "button_hint2", "button_hint3",
                               "button_hint4", "button_hint5", "button_hint6", "button_hint7",
                               "button_hint8", "button_hint9", "close_hint_list", "hints_list_title"};
    for (const char* id : ids)
        if (Gui::Widget* widget = gui->getRootWidget().findChild(Gui::WidgetId(id), true))
            widget->setVisible(false);
}

}  // namespace THudView
