/*
 * Turns pointer input into a value from 0 to 1 and places the knob by it. A press enters Clicked,
 * notes where it fell relative to the knob and locks the GUI's events on the slider; while Clicked
 * lasts, each update derives the value from the last pointer position; the release unlocks, leaves
 * Clicked and reports the click. State changes go through setState, and shownView_ records what is
 * on the sprite, because a state without a view leaves the previous one there.
 */
#include "engine/gui/slider.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/widget_factory.h"
#include "engine/scene_object2d.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

const char* Slider::getStateName(int state)
{
    switch (state) {
    case Normal: return "normal";
    case Hover: return "hover";
    case Clicked: return "clicked";
    case Disabled: return "disabled";
    default: DEBUG_NOENTRY; return nullptr;
    }
}

const char* Slider::getStateEventName(int state)
{
    switch (state) {
    case Normal: return "onEnter";
    case Hover: return "onLeave";
    default: DEBUG_NOENTRY; return nullptr;
    }
}

Slider::Slider(GuiManager& manager, const std::optional<WidgetId>& id)
    : RenderableWidget(manager, id), mask_(manager, getSprite(), "__gui_slider_mask__")
{
}

Slider::~Slider()
{
    shownView_.reset();
    for (IntrusivePtr<RenderableResource>& view : views_)
        view.reset();
    grabOffset_.reset();
}

// Loading

void Slider::load(const TiXmlElement& element, const std::string& path)
{
    // The template's settings go in first, so that what the element itself states overrides them.
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    RenderableWidget::load(element, path);
    if (const TiXmlElement* views = element.FirstChildElement("view")) {
        for (int state = Normal; state < StateCount; ++state)
            if (const TiXmlElement* view = views->FirstChildElement(getStateName(state))) {
                const std::string src = TiXmlExt::readAttrChecked<std::string>(view, "src");
                setStateView(state, RenderableResource::create(BoostExt::resolvePath(path, src.c_str())));
            }
    }
    if (const TiXmlElement* mask = element.FirstChildElement("mask"))
        mask_.load(*mask, path);
    // The attribute only disables: true or absent leaves the state as it is, including one a
    // template has set.
    if (!TiXmlExt::readAttr<bool>(&element, "enabled", true))
        disable();
    if (const TiXmlElement* line = element.FirstChildElement("slideline")) {
        // A missing coordinate keeps its present value, so an element can change one coordinate of
        // a line its template gave.
        if (const TiXmlElement* start = line->FirstChildElement("start"))
            setSlideLineStart(TiXmlExt::readAttr<float>(start, "x", lineStart_.x),
                              TiXmlExt::readAttr<float>(start, "y", lineStart_.y));
        if (const TiXmlElement* end = line->FirstChildElement("end"))
            setSlideLineEnd(TiXmlExt::readAttr<float>(end, "x", lineEnd_.x),
                            TiXmlExt::readAttr<float>(end, "y", lineEnd_.y));
    }
}

// States

void Slider::setState(State state)
{
    if (state == state_)
        return;
    state_ = state;
    // The view to take off is shownView_, not the old state's own. If Hover has no view, going
    // from Normal over Hover to Clicked finds Normal's view still on the sprite.
    if (const IntrusivePtr<RenderableResource>& view = views_[state]) {
        RenderableResource::switchView(*this, shownView_.get(), view.get());
        shownView_ = view;
    }
}

void Slider::setStateView(int state, const IntrusivePtr<RenderableResource>& view)
{
    DEBUG_CHECK(unsigned(state) < StateCount);
    // The cast makes one test cover both bounds, since a negative state becomes a very large
    // unsigned number.
    if (unsigned(state) >= StateCount)
        return;
    views_[state] = view;
    // A null view empties the slot, but what is on the sprite stays until a state with a view is
    // entered.
    if (state == state_ && view) {
        RenderableResource::switchView(*this, shownView_.get(), view.get());
        shownView_ = view;
    }
}

IntrusivePtr<RenderableResource> Slider::getStateView(int state) const
{
    DEBUG_CHECK(unsigned(state) < StateCount);
    return unsigned(state) < StateCount ? views_[state] : IntrusivePtr<RenderableResource>();
}

bool Slider::hitAtLastPointer()
{
    return hitTest(getGuiManager().getLastPointerX(), getGuiManager().getLastPointerY());
}

void Slider::enable()
{
    if (state_ == Disabled)
        setState(hitAtLastPointer() ? Hover : Normal);
}

void Slider::disable()
{
    setState(Disabled);
}

void Slider::onClick()
{
    DEBUG_CHECK(isEnabled());
    // The state changes before the notice goes out, so code told of the click finds the slider no
    // longer in Clicked.
    setState(hitAtLastPointer() ? Hover : Normal);
    notifyClick();
}

bool Slider::hitTest(int x, int y)
{
    return mask_.hasTexture() ? mask_.hitTest(x, y) : RenderableWidget::hitTest(x, y);
}

// Pointer

void Slider::onMouseEnter()
{
    if (state_ == Normal)
        setState(Hover);
}

void Slider::onMouseLeave()
{
    // Clicked is left alone, so a held knob keeps following a pointer that has moved off it.
    if (state_ == Normal || state_ == Hover)
        setState(Normal);
}

bool Slider::onMouseLeftButtonDown(int x, int y)
{
    if (state_ == Disabled)
        return true;
    setState(Clicked);
    // The offset includes any fixed distance between pointer coordinates and the parent's, which
    // cancels out later. With the parent at 50, the knob at 100 and a press at 157, the offset is
    // 57; a pointer at 200 then aims the knob at 143.
    grabOffset_ = Vector2(static_cast<float>(x - getX()), static_cast<float>(y - getY()));
    getGuiManager().setFocusedWidget(this);
    lockEventsOnSelf();
    return true;
}

bool Slider::onMouseLeftButtonUp(int, int)
{
    // The press held the pointer; a release reaching the slider otherwise
    // is one the manager found pressed on it.
    if (state_ == Disabled)
        return true;
    // unlockEventsOnSelf expects the slider to hold the lock, hence the test.
    if (getGuiManager().getLockedWidget() == this)
        unlockEventsOnSelf();
    onClick();
    grabOffset_.reset();
    return true;
}

// Update

float Slider::valueFromPointer() const
{
    // setState can enter Clicked without a press; the offset is then zero and the knob aims at the
    // pointer itself.
    const Vector2 offset = grabOffset_.value_or(Vector2(0.0f, 0.0f));
    const Vector2 target(static_cast<float>(getGuiManager().getLastPointerX()) - offset.x,
                         static_cast<float>(getGuiManager().getLastPointerY()) - offset.y);
    const Vector2 direction = lineEnd_ - lineStart_;
    const float length = glm::length(direction);
    // A line without length has no direction to project onto.
    if (!(length > 0.0f))
        return value_;
    // Drops the target onto the line along its normal. For a line from (0, 0) to (100, 0) and
    // target (30, 40), the normal is (0, -1), the distance -40 and the projected point (30, 0), so
    // the value is 30 / 100 = 0.3. Targets beyond either end give 0 or 1.
    const Vector2 normal = glm::normalize(Vector2(direction.y, -direction.x));
    const float distance = glm::dot(normal, target) - glm::dot(normal, lineStart_);
    const Vector2 projected = target - normal * distance;
    const Vector2 along = glm::normalize(direction);
    const float fromStart = glm::dot(along, projected) - glm::dot(along, lineStart_);
    if (fromStart < 0.0f)
        return 0.0f;
    if (glm::dot(along, lineEnd_) - glm::dot(along, projected) < 0.0f)
        return 1.0f;
    return fromStart / length;
}

void Slider::updateImpl(double dt, bool wasDirty)
{
    RenderableWidget::updateImpl(dt, wasDirty);
    if (state_ == Clicked) {
        const float value = valueFromPointer();
        const bool changed = value != value_;
        // Stored before the notice, so getValue already gives the new value to whoever is told.
        value_ = value;
        if (changed)
            notifyChanged();
    }
    // A line from (10, 20) to (110, 20) at value 0.25 gives (35, 20); fractions are cut off. The
    // node was positioned before updateImpl ran, so the sprite shows this place from the next
    // update on.
    const Vector2 at = lineStart_ * (1.0f - value_) + lineEnd_ * value_;
    setPosition(static_cast<int>(at.x), static_cast<int>(at.y));
}

}  // namespace Gui
