#pragma once
// What game code hears of a GUI: the events of widgets, by widget id, and the
// reloads of a manager's layout.  Register them with Gui::GuiManager; every
// operation has an empty default, so a callback overrides only what it needs.
//
// Main thread only.

#include "callback/callback.h"
#include "name/name.h"

namespace Gui {

class GuiManager;
class Widget;

using WidgetId = Name<Widget>;

class WidgetEventCallback : public Callback<WidgetEventCallback> {
public:
    ~WidgetEventCallback() override = default;
    // A widget with this id reported a click (a button, a shortcut key).
    virtual void onClick(const WidgetId& id) {}
    // A widget with this id started being dragged.
    virtual void onDrag(const WidgetId& id) {}
    // The left button was released at (x, y) while this widget was dragged.
    virtual void onDrop(const WidgetId& id, int x, int y) {}
    // The pointer came over the widget.
    virtual void onMouseEnter(const WidgetId& id, int x, int y) {}
    // The widget under the pointer received a pointer event of any kind.
    virtual void onMouseOver(const WidgetId& id, int x, int y) {}
    // The pointer left the widget.
    virtual void onMouseLeave(const WidgetId& id, int x, int y) {}
    // The widget's value changed.
    virtual void onChanged(const WidgetId& id) {}
};

class GuiManagerCallback : public Callback<GuiManagerCallback> {
public:
    ~GuiManagerCallback() override = default;
    // Sent when a reload has read the new layout, just before the old
    // widgets are deleted: effects, sprites or anything else hung on their
    // nodes must be let go now.  A reload whose read fails sends nothing,
    // and the old widgets stay.
    virtual void onGuiReloading(GuiManager* manager) {}
    // Sent after every reload that replaced the widgets: widgets looked up
    // before are gone.
    virtual void onGuiReloaded(GuiManager* manager) {}
};

}  // namespace Gui
