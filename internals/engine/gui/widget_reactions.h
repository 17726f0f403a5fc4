#pragma once
// Reactions: one function object without arguments bound to one kind of
// widget event.  Game views allocate them with new and attach them managed
// (Gui::GuiManager::attachWidgetCallback (id, reaction, true)), so the
// manager deletes them.  The event's id and position are not passed on.
//
// Main thread only.

#include <utility>

#include "engine/gui/widget_event_callback.h"

namespace Gui {

template <class F>
class WidgetClickReaction : public WidgetEventCallback {
public:
    explicit WidgetClickReaction(F function) : function_(std::move(function)) {}
    void onClick(const WidgetId&) override { function_(); }

private:
    F function_;
};

template <class F>
class WidgetDragReaction : public WidgetEventCallback {
public:
    explicit WidgetDragReaction(F function) : function_(std::move(function)) {}
    void onDrag(const WidgetId&) override { function_(); }

private:
    F function_;
};

// Keeps the manager's drop event (onDrop with a position) at its empty
// default: the game ends an item drag in its controllers, which rely on the
// item still being held when they run after the GUI saw the release.  Its
// function sits behind an operation of its own that nothing calls.
template <class F>
class WidgetDropReaction : public WidgetEventCallback {
public:
    explicit WidgetDropReaction(F function) : function_(std::move(function)) {}
    virtual void onDrop(const WidgetId&) { function_(); }
    using WidgetEventCallback::onDrop;

private:
    F function_;
};

template <class F>
class WidgetMouseEnterReaction : public WidgetEventCallback {
public:
    explicit WidgetMouseEnterReaction(F function) : function_(std::move(function)) {}
    void onMouseEnter(const WidgetId&, int, int) override { function_(); }

private:
    F function_;
};

template <class F>
class WidgetMouseLeaveReaction : public WidgetEventCallback {
public:
    explicit WidgetMouseLeaveReaction(F function) : function_(std::move(function)) {}
    void onMouseLeave(const WidgetId&, int, int) override { function_(); }

private:
    F function_;
};

template <class F>
class WidgetChangedReaction : public WidgetEventCallback {
public:
    explicit WidgetChangedReaction(F function) : function_(std::move(function)) {}
    void onChanged(const WidgetId&) override { function_(); }

private:
    F function_;
};

// Runs after every reload that replaced the manager's widgets, so that a
// screen sets up the new ones as it did the old (attach it managed with
// Gui::GuiManager::attachCallback).
template <class F>
class GuiReloadedReaction : public GuiManagerCallback {
public:
    explicit GuiReloadedReaction(F function) : function_(std::move(function)) {}
    void onGuiReloaded(GuiManager*) override { function_(); }

private:
    F function_;
};

}  // namespace Gui
