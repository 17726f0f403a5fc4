/*
 * Supplies two recorders for GUI tests, a widget and an event callback, which append short lines
 * of text to a vector owned by the test. The widget puts its name first, as in "ok down"; the
 * callback puts its tag first and the widget's group name last, as in "cb click ok". With one
 * vector given to both, a test can check the order in which widgets and callbacks hear of an
 * input. The vector is held by raw pointer and must outlive its writers.
 */
#pragma once
// A widget made in code for GUI tests: it takes the pointer inside its
// rectangle, is enabled, and writes what it receives to a shared log.

#include <string>
#include <vector>

#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"

class TestWidget : public Gui::Widget {
public:
    // A null id gives a widget without an id, logged as "anon". A null log turns recording off.
    TestWidget(Gui::GuiManager& manager, const char* id, int x, int y, int w, int h, std::vector<std::string>* log)
        : Widget(manager, id ? std::optional<Gui::WidgetId>(Gui::WidgetId(id)) : std::nullopt),
          name_(id ? id : "anon"),
          log_(log)
    {
        setPosition(x, y);
        setSize(w, h);
    }

    bool hitTest(int x, int y) override
    {
        // The rectangle is half-open: at absolute x 10 with width 20, the pointer hits from 10 to
        // 29 and misses at 30.
        const int ax = getAbsoluteX(), ay = getAbsoluteY();
        return x >= ax && y >= ay && x < ax + getWidth() && y < ay + getHeight();
    }
    bool isEnabled() const override { return enabled; }
    void onMouseEnter() override { add("enter"); }
    void onMouseLeave() override { add("leave"); }
    bool onMouseLeftButtonDown(int, int) override { add("down"); return true; }
    bool onMouseLeftButtonUp(int, int) override { add("up"); return true; }
    bool onMouseRightButtonUp(int, int) override { add("rup"); return true; }
    bool onMouseMove(int, int) override { add("move"); return true; }
    // The key is logged even when it is refused; takesKeys decides just the answer.
    bool onKeyDown(int code) override { add("key " + std::to_string(code)); return takesKeys; }

    bool enabled = true;
    bool takesKeys = false;

private:
    void add(const std::string& what)
    {
        if (log_)
            log_->push_back(name_ + " " + what);
    }
    std::string name_;
    std::vector<std::string>* log_;
};

// Writes every widget event it hears, tagged, to a shared log.
class RecordingCallback : public Gui::WidgetEventCallback {
public:
    RecordingCallback(std::string tag, std::vector<std::string>* log) : tag_(std::move(tag)), log_(log) {}
    void onClick(const Gui::WidgetId& id) override { add("click", id); }
    void onDrag(const Gui::WidgetId& id) override { add("drag", id); }
    void onDrop(const Gui::WidgetId& id, int x, int y) override
    {
        add("drop " + std::to_string(x) + "," + std::to_string(y), id);
    }
    void onMouseEnter(const Gui::WidgetId& id, int, int) override { add("enter", id); }
    void onMouseOver(const Gui::WidgetId& id, int, int) override { add("over", id); }
    void onMouseLeave(const Gui::WidgetId& id, int, int) override { add("leave", id); }
    void onChanged(const Gui::WidgetId& id) override { add("changed", id); }

private:
    void add(const std::string& what, const Gui::WidgetId& id)
    {
        // The log must not be null here, unlike in TestWidget.
        log_->push_back(tag_ + " " + what + " " + id.getGroupName());
    }
    std::string tag_;
    std::vector<std::string>* log_;
};
