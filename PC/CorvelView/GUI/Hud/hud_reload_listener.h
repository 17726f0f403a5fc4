#pragma once
// Listens for reloads of the HUD GUI's layout, so that the inventory bar and
// the bottle look their widgets up again (the widgets looked up before are
// gone) and the buttons disabled before are disabled again.  The
// HUD attaches one to its GUI, not managed, and deletes it itself.
//
// Main thread only.

#include "engine/gui/widget_event_callback.h"

class THudReloadListener : public Gui::GuiManagerCallback {
public:
    // THudView::OnHudGuiReloaded.
    void onGuiReloaded(Gui::GuiManager* manager) override;
};
