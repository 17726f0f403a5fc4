/*
 * Drives a check box along two axes, the pointer state and the checked flag, which together pick a
 * view and the influence lists to run. A press moves the state to clicked; the release ends in
 * onClick, which flips the flag, settles the state by the last pointer position and then notifies.
 * setState and setChecked share one pattern: leave lists, new value, showView, enter lists.
 * shownView_ with viewState_ and viewChecked_ remembers what is on screen, which can lag behind
 * the current pair when that pair has no view.
 */
#include "engine/gui/check_box.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_factory.h"
#include "engine/scene_object2d.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

// The cast folds both bounds into one comparison: -1 becomes 4294967295 and fails just as 4 does.
// Callers give up on false, since the state goes on to index arrays.
bool validState(int state)
{
    DEBUG_CHECK(uint32_t(state) < uint32_t(CheckBox::cbsCount));
    return uint32_t(state) < uint32_t(CheckBox::cbsCount);
}

bool validEvent(int stateEvent)
{
    DEBUG_CHECK(uint32_t(stateEvent) < uint32_t(CheckBox::cbseCount));
    return uint32_t(stateEvent) < uint32_t(CheckBox::cbseCount);
}

}  // namespace

const char* CheckBox::getStateName(bool checked, int state, bool common)
{
    // load looks up these strings as XML element names, so changing one changes which elements are
    // read.
    static const char* const names[3][cbsCount] = {
        {"normal", "hover", "clicked", "disabled"},
        {"normal_checked", "hover_checked", "clicked_checked", "disabled_checked"},
        // The hover state's common group is named unlike the others.
        {"normal_common", "checked_common", "clicked_common", "disabled_common"},
    };
    DEBUG_CHECK(!common || !checked);
    if (uint32_t(state) >= uint32_t(cbsCount)) {
        DEBUG_NOENTRY;
        return nullptr;
    }
    return names[common ? 2 : (checked ? 1 : 0)][state];
}

const char* CheckBox::getStateEventName(int stateEvent) { return Button::getStateEventName(stateEvent); }

CheckBox::CheckBox(GuiManager& manager, const std::optional<WidgetId>& id)
    : RenderableWidget(manager, id), mask_(manager, getSprite(), "__gui_checkbox_mask__")
{
}

CheckBox::~CheckBox() = default;

// States and value

void CheckBox::enable()
{
    if (state_ == Disabled)
        setState(hitsLastPointer() ? Hover : Normal);
}

void CheckBox::disable() { setState(Disabled); }

// Without a view for the pair, the old picture and its recorded pair both stay, so the record
// keeps naming the last view shown.
void CheckBox::showView(int state, bool checked)
{
    const IntrusivePtr<RenderableResource>& view = views_[checked][state];
    if (!view)
        return;
    viewState_ = state;
    viewChecked_ = checked;
    RenderableResource::switchView(*this, shownView_.get(), view.get());
    shownView_ = view;
}

void CheckBox::setState(int state)
{
    if (state == state_ || !validState(state))
        return;
    // While checked, normal to hover runs common_[1] and byValue_[1][1], then after the switch
    // common_[2] and byValue_[1][2], as index gives state * 2 + event.
    applyInfluences(true, checked_, state_, OnLeave);
    state_ = state;
    showView(state, checked_);
    applyInfluences(true, checked_, state, OnEnter);
}

void CheckBox::setChecked(bool checked)
{
    if (checked == checked_)
        return;
    Influence::applyList(onValue_[checked], getGuiManager());
    // The common lists sit out, since the pointer state stays the same and just the value's group
    // changes.
    applyInfluences(false, checked_, state_, OnLeave);
    checked_ = checked;
    showView(state_, checked);
    applyInfluences(false, checked, state_, OnEnter);
}

void CheckBox::setStateView(bool checked, int state, const IntrusivePtr<RenderableResource>& view)
{
    if (!validState(state))
        return;
    views_[checked][state] = view;
    if (!view)
        return;
    const bool current = state == state_ && checked == checked_;
    // A hover box without a hover view still shows, say, the normal one; a new normal view must
    // then replace it at once, though normal is not the current state.
    if (!current && !(state == viewState_ && checked == viewChecked_))
        return;
    RenderableResource::switchView(*this, shownView_.get(), view.get());
    shownView_ = view;
    if (current) {
        viewState_ = state;
        viewChecked_ = checked;
    }
}

IntrusivePtr<RenderableResource> CheckBox::getStateView(int state, bool checked) const
{
    return validState(state) ? views_[checked][state] : IntrusivePtr<RenderableResource>();
}

// The recorded pair survives, so a later view for it, or for the current pair, appears at once.
// shownView_ is emptied so that the next switch is not handed a removed view.
void CheckBox::clearStateViews()
{
    for (auto& byState : views_)
        for (IntrusivePtr<RenderableResource>& view : byState)
            view.reset();
    removeAllResources();
    shownView_.reset();
}

// Influences

void CheckBox::addInfluence(std::optional<bool> checked, int state, int stateEvent,
                            const IntrusivePtr<Influence>& influence)
{
    // The optional is tested for presence, not for its value: false picks byValue_[0], an empty
    // one picks common_.
    if (!validState(state) || !validEvent(stateEvent))
        return;
    (checked ? byValue_[*checked] : common_)[index(state, stateEvent)].push_back(influence);
}

void CheckBox::addCheckInfluence(bool checked, const IntrusivePtr<Influence>& influence)
{
    onValue_[checked].push_back(influence);
}

void CheckBox::clearInfluences()
{
    for (List& list : common_)
        list.clear();
    for (auto& group : byValue_)
        for (List& list : group)
            list.clear();
    for (List& list : onValue_)
        list.clear();
}

void CheckBox::applyInfluences(bool withCommon, bool checked, int state, int stateEvent)
{
    if (!validState(state) || !validEvent(stateEvent))
        return;
    if (withCommon)
        Influence::applyList(common_[index(state, stateEvent)], getGuiManager());
    Influence::applyList(byValue_[checked][index(state, stateEvent)], getGuiManager());
}

// Pointer

bool CheckBox::hitsLastPointer()
{
    const GuiManager& manager = getGuiManager();
    return hitTest(manager.getLastMouseX(), manager.getLastMouseY());
}

bool CheckBox::hitTest(int x, int y)
{
    if (mask_.hasTexture())
        return mask_.hitTest(x, y);
    return RenderableWidget::hitTest(x, y);
}

void CheckBox::onMouseEnter()
{
    if (state_ == Normal)
        setState(Hover);
}

void CheckBox::onMouseLeave()
{
    if (state_ != Disabled)
        setState(Normal);
}

bool CheckBox::onMouseLeftButtonDown(int, int)
{
    if (state_ == Disabled)
        return true;
    setState(Clicked);
    getGuiManager().setFocusedWidget(this);
    return true;
}

bool CheckBox::onMouseLeftButtonUp(int, int)
{
    // The manager hands a release only to the widget its press landed on
    // with the pointer kept over it.
    if (state_ != Disabled)
        onClick();
    return true;
}

// The order matters. For an unchecked box under the pointer, setChecked runs onValue_[1],
// byValue_[0][5] and byValue_[1][4] while the state is clicked; setState then runs common_[5],
// byValue_[1][5], common_[2] and byValue_[1][2]. Notifying last lets callbacks read the settled
// value and state.
void CheckBox::onClick()
{
    DEBUG_CHECK(isEnabled());
    setChecked(!checked_);
    setState(hitsLastPointer() ? Hover : Normal);
    notifyClick();
    notifyChanged();
}

// Loading

void CheckBox::load(const TiXmlElement& element, const std::string& path)
{
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    RenderableWidget::load(element, path);

    if (const TiXmlElement* views = element.FirstChildElement("view"))
        for (bool checked : {false, true})
            for (int state = 0; state < cbsCount; ++state)
                if (const TiXmlElement* view = views->FirstChildElement(getStateName(checked, state, false))) {
                    const std::string src = TiXmlExt::readAttrChecked<std::string>(view, "src");
                    // On a fresh box normal and unchecked is the current pair, so its view shows
                    // here without any enter influences.
                    setStateView(checked, state, RenderableResource::create(BoostExt::resolvePath(path, src.c_str())));
                }
    if (const TiXmlElement* mask = element.FirstChildElement("mask"))
        mask_.load(*mask, path);
    if (const TiXmlElement* influences = element.FirstChildElement("influence")) {
        // Common groups first, then unchecked, then checked.
        const std::optional<bool> groups[] = {std::nullopt, false, true};
        for (const std::optional<bool>& group : groups)
            for (int state = 0; state < cbsCount; ++state) {
                // An empty group passes checked as false, because getStateName allows no common
                // name with it set.
                const TiXmlElement* forState =
                    influences->FirstChildElement(getStateName(group.value_or(false), state, !group));
                if (!forState)
                    continue;
                for (int stateEvent = 0; stateEvent < cbseCount; ++stateEvent)
                    if (const TiXmlElement* list = forState->FirstChildElement(getStateEventName(stateEvent)))
                        Influence::readList(*list, path,
                                            (group ? byValue_[*group] : common_)[index(state, stateEvent)]);
            }
        if (const TiXmlElement* onCheck = influences->FirstChildElement("onCheck"))
            Influence::readList(*onCheck, path, onValue_[1]);
        if (const TiXmlElement* onUncheck = influences->FirstChildElement("onUncheck"))
            Influence::readList(*onUncheck, path, onValue_[0]);
    }
    // Disabling comes last because it shows the disabled view and runs influences, which must be
    // loaded by then.
    if (!TiXmlExt::readAttr<bool>(&element, "enabled", true))
        setState(Disabled);
}

}  // namespace Gui
