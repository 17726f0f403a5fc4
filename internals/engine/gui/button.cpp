/*
 * Runs a button as a small state machine: pointer, click and drag handlers go through setState,
 * which applies the old state's leave influences, switches the view and then applies the new
 * state's enter influences. With drag and drop on, a press also starts a countdown that updateImpl
 * runs down; a release before it ends is a click, and its end starts the drag. The button keeps
 * its own list of shortcuts, from which they are registered again on attaching. Loading fills in
 * views and influences before it applies the initial disabled state, which uses both.
 */
#include "engine/gui/button.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/gui_exception.h"
#include "engine/gui/widget_factory.h"
#include "engine/scene_object2d.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

// One key code with its accepted spellings; secondName is null when there is only one.
struct KeyName {
    const char* name;
    const char* secondName;
    int code;
};

// Window key codes, but "semicolon", which gives the character code of ";"
// (";" separates the keys of the attribute).
const KeyName kKeyNames[] = {
    {"enter", "return", 13},   {"escape", "esc", 27},  {"spacebar", "space", 32}, {"semicolon", nullptr, 59},
    {"delete", "del", 46},     {"insert", "ins", 45},  {"home", nullptr, 36},     {"end", nullptr, 35},
    {"pageup", "pgup", 33},    {"pagedown", "pgdn", 34}, {"up", nullptr, 38},     {"down", nullptr, 40},
    {"left", nullptr, 37},     {"right", nullptr, 39}, {"backspace", nullptr, 8}, {"f1", nullptr, 112},
    {"f2", nullptr, 113},      {"f3", nullptr, 114},   {"f4", nullptr, 115},      {"f5", nullptr, 116},
    {"f6", nullptr, 117},      {"f7", nullptr, 118},   {"f8", nullptr, 119},      {"f9", nullptr, 120},
    {"f10", nullptr, 121},     {"f11", nullptr, 122},  {"f12", nullptr, 123},
};

// Spellings are matched exactly and the table is in lower case, so the caller lowers the piece
// first. "esc" finds nothing among the first names and gives 27 in the second pass.
std::optional<int> keyCode(const std::string& piece)
{
    for (const KeyName& key : kKeyNames)
        if (piece == key.name)
            return key.code;
    for (const KeyName& key : kKeyNames)
        if (key.secondName && piece == key.secondName)
            return key.code;
    return std::nullopt;
}

bool validState(int state)
{
    DEBUG_CHECK(uint32_t(state) < uint32_t(Button::bsCount));
    // As unsigned, a negative state becomes a huge number, so one comparison rejects both -1 and
    // bsCount. Callers index arrays by state only after this returns true.
    return uint32_t(state) < uint32_t(Button::bsCount);
}

bool validEvent(int stateEvent)
{
    DEBUG_CHECK(uint32_t(stateEvent) < uint32_t(Button::bseCount));
    return uint32_t(stateEvent) < uint32_t(Button::bseCount);
}

}  // namespace

const char* Button::getStateName(int state)
{
    // These names are also the XML element names that load looks up, so renaming one changes the
    // layout format.
    static const char* const names[bsCount] = {"normal", "hover", "clicked", "disabled"};
    if (uint32_t(state) < uint32_t(bsCount))
        return names[state];
    DEBUG_NOENTRY;
    return nullptr;
}

const char* Button::getStateEventName(int stateEvent)
{
    static const char* const names[bseCount] = {"onEnter", "onLeave"};
    if (uint32_t(stateEvent) < uint32_t(bseCount))
        return names[stateEvent];
    DEBUG_NOENTRY;
    return nullptr;
}

// The base class is constructed before mask_, so getSprite() can be called in the initialiser.
Button::Button(GuiManager& manager, const std::optional<WidgetId>& id)
    : RenderableWidget(manager, id), mask_(manager, getSprite(), "__gui_button_mask__")
{
}

Button::~Button() = default;

// States

void Button::enable()
{
    // The last known pointer position picks the state, so a button enabled under a resting pointer
    // is in Hover at once, without an enter event.
    if (state_ == Disabled)
        setState(hitsLastPointer() ? Hover : Normal);
}

void Button::disable() { setState(Disabled); }

void Button::setState(int state)
{
    // Setting the current state again does nothing, so its influences are not applied twice.
    if (state == state_ || !validState(state))
        return;
    applyInfluences(state_, OnLeave);
    state_ = state;
    // A state without a view leaves the previous one on screen, and viewState_ keeps naming the
    // state that view belongs to. Going from a shown normal view to a hover state without one
    // leaves viewState_ at Normal.
    if (stateViews_[state]) {
        viewState_ = state;
        RenderableResource::switchView(*this, shownView_.get(), stateViews_[state].get());
        shownView_ = stateViews_[state];
    }
    applyInfluences(state, OnEnter);
}

void Button::setStateView(int state, const IntrusivePtr<RenderableResource>& view)
{
    if (!validState(state))
        return;
    stateViews_[state] = view;
    // The view is shown now only if it belongs to the current state or to the state whose view is
    // standing in for it. A null view is stored, but what is on screen stays.
    if (!view || (state != viewState_ && state != state_))
        return;
    RenderableResource::switchView(*this, shownView_.get(), view.get());
    shownView_ = view;
    if (state == state_)
        viewState_ = state;
}

IntrusivePtr<RenderableResource> Button::getStateView(int state) const
{
    return validState(state) ? stateViews_[state] : IntrusivePtr<RenderableResource>();
}

void Button::clearStateViews()
{
    for (IntrusivePtr<RenderableResource>& view : stateViews_)
        view.reset();
    removeAllResources();
    // The next switch then starts from no view instead of one that was just dropped. state_ and
    // viewState_ are kept, so a new view for either is shown as soon as it is set.
    shownView_.reset();
}

// Influences

void Button::addInfluence(int state, int stateEvent, const IntrusivePtr<Influence>& influence)
{
    if (validState(state) && validEvent(stateEvent))
        influences_[state * bseCount + stateEvent].push_back(influence);
}

void Button::applyInfluences(int state, int stateEvent)
{
    if (validState(state) && validEvent(stateEvent))
        Influence::applyList(influences_[state * bseCount + stateEvent], getGuiManager());
}

void Button::clearInfluences()
{
    for (auto& list : influences_)
        list.clear();
}

// Shortcuts

void Button::addShortcut(const ShortcutKey& key)
{
    // The kind must match as well as the code: 39 is the right arrow as kind 0 but an apostrophe
    // as kind 1.
    const auto same = [&](const ShortcutKey& k) { return k.kind == key.kind && k.code == key.code; };
    if (std::any_of(shortcuts_.begin(), shortcuts_.end(), same)) {
        LOG_MESSAGE(3, "Button::addShortcut(): %s is already a shortcut for this button!",
                    GuiManager::describeKey(key).c_str());
        return;
    }
    shortcuts_.push_back(key);
    registerShortcut(key, this);
}

void Button::removeShortcut(const ShortcutKey& key)
{
    const auto it = std::find_if(shortcuts_.begin(), shortcuts_.end(), [&](const ShortcutKey& k) {
        return k.kind == key.kind && k.code == key.code;
    });
    if (it == shortcuts_.end()) {
        LOG_MESSAGE(3, "Button::removeShortcut(): %s is not a shortcut for this button!",
                    GuiManager::describeKey(key).c_str());
        return;
    }
    shortcuts_.erase(it);
    unregisterShortcut(key, this);
}

void Button::removeAllShortcuts()
{
    // removeShortcut erases from shortcuts_, so the loop walks a copy.
    const std::vector<ShortcutKey> keys = shortcuts_;
    for (const ShortcutKey& key : keys)
        removeShortcut(key);
}

void Button::onAttached(Widget* newParent)
{
    if (newParent)
        for (const ShortcutKey& key : shortcuts_)
            registerShortcut(key, this);
}

void Button::onDetached(Widget* oldParent)
{
    // The list itself is kept, which lets a later attach register the same keys.
    if (oldParent)
        for (const ShortcutKey& key : shortcuts_)
            unregisterShortcut(key, this);
}

// Pointer

bool Button::hitsLastPointer()
{
    const GuiManager& manager = getGuiManager();
    return hitTest(manager.getLastMouseX(), manager.getLastMouseY());
}

bool Button::hitTest(int x, int y)
{
    // A mask with a texture decides alone; the base class test is used only without one.
    if (mask_.hasTexture())
        return mask_.hitTest(x, y);
    return RenderableWidget::hitTest(x, y);
}

void Button::onMouseEnter()
{
    // Entering changes nothing in Clicked or Disabled.
    if (state_ == Normal)
        setState(Hover);
}

void Button::onMouseLeave()
{
    // Leaving ends Clicked as well as Hover.
    if (state_ != Disabled)
        setState(Normal);
}

bool Button::onMouseLeftButtonDown(int, int)
{
    if (state_ == Disabled)
        return true;
    setState(Clicked);
    getGuiManager().setFocusedWidget(this);
    if (dragAndDrop_)
        dragTimer_ = startDragTime_;
    return true;
}

bool Button::onMouseLeftButtonUp(int, int)
{
    // The manager hands a release only to the widget its press landed on
    // with the pointer kept over it; a drag-enabled button clicks while the
    // drag has not started.
    if (state_ != Disabled && (!dragAndDrop_ || dragTimer_ > 0.0))
        onClick();
    return true;
}

void Button::onClick()
{
    DEBUG_CHECK(isEnabled());
    setState(hitsLastPointer() ? Hover : Normal);
    // Stops the countdown, so updateImpl does not start a drag after the click.
    dragTimer_ = 0.0;
    // Last: a callback may delete the button.
    notifyClick();
}

void Button::onDrag()
{
    DEBUG_CHECK(isEnabled() && isDragAndDropEnabled());
    // With auto move the state is left as it is while the drag begins; otherwise the button leaves
    // Clicked here.
    if (!autoMove_)
        setState(hitsLastPointer() ? Hover : Normal);
    dragTimer_ = 0.0;
    startDrag(autoMove_);
}

void Button::updateImpl(double dt, bool wasDirty)
{
    RenderableWidget::updateImpl(dt, wasDirty);
    if (dragTimer_ <= 0.0)
        return;
    DEBUG_CHECK(isDragAndDropEnabled());
    // With 0.3 left, a dt of 0.1 only shortens the wait, while a dt of 0.5 ends it and starts the
    // drag in this same update.
    if (dt < dragTimer_) {
        dragTimer_ -= dt;
        return;
    }
    dragTimer_ = 0.0;
    onDrag();
}

// Loading

void Button::load(const TiXmlElement& element, const std::string& path)
{
    // A template passes through this same function with its own path, before the element's own
    // settings are read. Shortcuts from both add up.
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    RenderableWidget::load(element, path);

    // A state without an element here keeps the view it has, for example one set by the template.
    if (const TiXmlElement* views = element.FirstChildElement("view"))
        for (int state = 0; state < bsCount; ++state)
            if (const TiXmlElement* view = views->FirstChildElement(getStateName(state))) {
                const std::string src = TiXmlExt::readAttrChecked<std::string>(view, "src");
                setStateView(state, RenderableResource::create(BoostExt::resolvePath(path, src.c_str())));
            }
    if (const TiXmlElement* mask = element.FirstChildElement("mask"))
        mask_.load(*mask, path);
    // The elements nest as state, then event, and a missing level is skipped. With two events per
    // state, hover (1) and onLeave (1) fill list 1 * 2 + 1 = 3.
    if (const TiXmlElement* influences = element.FirstChildElement("influence"))
        for (int state = 0; state < bsCount; ++state)
            if (const TiXmlElement* forState = influences->FirstChildElement(getStateName(state)))
                for (int stateEvent = 0; stateEvent < bseCount; ++stateEvent)
                    if (const TiXmlElement* list = forState->FirstChildElement(getStateEventName(stateEvent)))
                        Influence::readList(*list, path, influences_[state * bseCount + stateEvent]);
    if (const TiXmlElement* drag = element.FirstChildElement("drag_and_drop")) {
        // When the element is present, a flag it omits is set to false even if the template turned
        // it on. The start time changes only when its attribute is given: 250 becomes 0.25.
        setDragAndDropEnabled(TiXmlExt::readAttr<bool>(drag, "enabled", false));
        setAutoMove(TiXmlExt::readAttr<bool>(drag, "auto_move", false));
        if (const char* time = drag->Attribute("start_drag_time_ms")) {
            const double milliseconds = std::atof(time);
            if (milliseconds < 0.0)
                throw ExceptionXml_BadValueFormat();
            setStartDragTime(milliseconds * 0.001);
        }
    }
    // Comes after the views and influences, so the disabled view and enter influences take effect.
    // A true value does not enable a button that its template disabled.
    if (!TiXmlExt::readAttr<bool>(&element, "enabled", true))
        setState(Disabled);

    const std::string shortcuts = TiXmlExt::readAttr(&element, "shortcuts", "");
    size_t start = 0;
    // Each pass moves start past the separator, and past the end after the last piece. "Enter;a"
    // has size 7: the pieces begin at 0 and 6, then start is 8 and the loop ends. An empty
    // attribute gives one empty piece, which is skipped.
    while (start <= shortcuts.size()) {
        size_t end = shortcuts.find(';', start);
        if (end == std::string::npos)
            end = shortcuts.size();
        std::string piece = shortcuts.substr(start, end - start);
        start = end + 1;
        if (piece.empty())
            continue;
        // tolower needs a value in unsigned char range, and a plain char may be negative.
        for (char& c : piece)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Names are tried before single characters. "F1" gives kind 0 with 112, and "A" gives kind
        // 1 with 97, the code of the lower-case letter. Spaces are not trimmed, so " a" counts as
        // two characters and is only logged.
        if (const std::optional<int> code = keyCode(piece))
            addShortcut(ShortcutKey{0, *code});
        else if (piece.size() == 1)
            addShortcut(ShortcutKey{1, static_cast<unsigned char>(piece[0])});
        else
            LOG_MESSAGE(3, "Gui::Button::load: unrecognized shortcut key \"%s\"", piece.c_str());
    }
}

}  // namespace Gui
