#pragma once
// Listens for reloads of the HUD GUI's layout, so that the inventory bar
// looks its widgets up again (the widgets looked up before are gone).  The
// HUD attaches one to its GUI, not managed, and deletes it itself.
//
// Main thread only.

#include "engine/gui/widget_event_callback.h"

class THudReloadListener : public Gui::GuiManagerCallback {
public:
    // The level and puzzle HUDs look up the panel, the threshold and the
    // slots again; the hidden-object HUD has no bar and does nothing.
    void onGuiReloaded(Gui::GuiManager* manager) override;
};
