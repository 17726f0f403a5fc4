/*
 * Runs one GUI: a root widget holds the layout's widgets and a 2D scene draws them. Loading reads
 * XML through the widget factory into that root, while a reload reads into a separate container
 * and swaps it in only on success. Mouse events go to the dragged widget, else the locked one,
 * else the one under the pointer; keys go to the locked widget, then the focused one, then the
 * shortcuts. Widget events reach the callbacks of the widget's id before those attached for all
 * widgets. The widget pointers kept here own nothing, so a dying widget must pass through
 * forgetWidget.
 */
#include "engine/gui/gui_manager.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include <tinyxml.h>

#include "engine/gui/gui_exception.h"
#include "engine/gui/gui_update_listener.h"
#include "engine/gui/platform_specific.h"
#include "engine/gui/widget.h"
#include "engine/gui/widget_factory.h"
#include "engine/resource_man.h"
#include "engine/scene_node.h"
#include "engine/scene_ortho.h"
#include "logger/logger.h"

namespace Gui {

// Allocated and not deleted, so the list still exists for a manager destroyed during static
// destruction at program exit.
std::vector<GuiManager*>& GuiManager::managers = *new std::vector<GuiManager*>();
std::string GuiManager::defaultKeyboardLayout = PlatformSpecific::kDefaultKeyboardLayout;

GuiManager::GuiManager(const std::string& sceneName, RenderWnd& window)
    : scene_(new Scene2d(window, sceneName, true))
{
    init();
}

GuiManager::GuiManager(const std::string& sceneName, uint32_t width, uint32_t height)
    : scene_(new Scene2d(width, height, sceneName, true))
{
    init();
}

// The shared tail of both constructors. The scene must exist already, since the root widget's node
// is attached below the scene's own root.
void GuiManager::init()
{
    localizer_ = getDefaultLocalizer();
    managerCallbacks_ = std::make_unique<CallbackSystem<GuiManagerCallback>>();
    managers.push_back(this);
    root_.reset(new Widget(*this, true));
    scene_->getRoot()->attachChild(root_->getSceneNode());
}

GuiManager::~GuiManager()
{
    // Off the list first, so that setDefaultKeyboardLayout can't reach a half-destroyed manager
    // through it.
    managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
    allowedCharacters_.reset();
    keyboardLayout_.reset();
    managerCallbacks_.reset();
    localizer_.reset();
    updateListener_.reset();
    pressedShortcutKeys_.clear();
    shortcuts_.clear();
    detachAllWidgetCallbacks();
    // The widgets forget themselves here as they go.
    root_.reset();
    // The scene goes after the widgets, whose nodes hang in it.
    scene_.reset();
}

IntrusivePtr<Localizer> GuiManager::getDefaultLocalizer()
{
    return defaultLocalizer;
}

// Loading

void GuiManager::readGuarded(const std::function<void()>& read)
{
    // Swallows whatever the read throws, so a broken layout costs its remaining widgets but not
    // the manager. The exception classes are polymorphic, so typeid names the one thrown, such as
    // ExceptionXml_InvalidRootElement, and not the base.
    try {
        read();
    } catch (const Exception& e) {
        LOG_MESSAGE(3, "GuiManager::loadLayout(): load failed (%s caught)",
                    resource_man_detail::typeName(typeid(e)).c_str());
    } catch (...) {
        LOG_MESSAGE(3, "GuiManager::loadLayout(): load failed (unknown exception caught)");
    }
}

// Returns a manager even when the read fails, holding the widgets added up to then. Nothing here
// deletes it: the caller owns it, and the managers list only refers to it.
GuiManager* GuiManager::loadLayout(RenderWnd& window, const std::string& sceneName, const std::string& path)
{
    auto* manager = new GuiManager(sceneName, window);
    readGuarded([&] { manager->privateLoadFromXml(path); });
    return manager;
}

GuiManager* GuiManager::loadLayout(uint32_t width, uint32_t height, const std::string& sceneName,
                                   const std::string& path)
{
    auto* manager = new GuiManager(sceneName, width, height);
    readGuarded([&] { manager->privateLoadFromXml(path); });
    return manager;
}

GuiManager* GuiManager::loadLayout(RenderWnd& window, const std::string& sceneName, const TiXmlElement& layout,
                                   const std::string& path)
{
    auto* manager = new GuiManager(sceneName, window);
    readGuarded([&] { manager->privateLoadFromXml(layout, path); });
    return manager;
}

GuiManager* GuiManager::loadLayout(uint32_t width, uint32_t height, const std::string& sceneName,
                                   const TiXmlElement& layout, const std::string& path)
{
    auto* manager = new GuiManager(sceneName, width, height);
    readGuarded([&] { manager->privateLoadFromXml(layout, path); });
    return manager;
}

void GuiManager::privateLoadFromXml(const std::string& path)
{
    DEBUG_CHECK(getNumTopmostWidgets() == 0);
    // Watched before the read, so that a file broken from the start is read
    // again once it is mended.
    watch(path);
    readLayoutFile(path, *root_);
}

// The widgets come from the element given, but the path is still watched and remembered: a later
// reload() reads the file at that path, not this element.
void GuiManager::privateLoadFromXml(const TiXmlElement& gui, const std::string& path)
{
    DEBUG_CHECK(getNumTopmostWidgets() == 0);
    watch(path);
    readLayout(gui, path, *root_);
}

// Must run before a read, because addDependency needs the listener. The new listener replaces the
// old one along with its files, which is why reload() sets the old one aside first.
void GuiManager::watch(const std::string& path)
{
    updateListener_ = std::make_unique<GuiUpdateListener>(*this);
    sourcePath_ = path;
    addDependency(path);
}

void GuiManager::readLayoutFile(const std::string& path, Widget& into)
{
    DEBUG_CHECK(!path.empty());
    // The document owns the element handed on, so it has to live until readLayout returns. A
    // document without an element fails the same way as one with the wrong root name.
    const std::unique_ptr<TiXmlDocument> document = readGuiDocument(path, nullptr);
    const TiXmlElement* gui = document->FirstChildElement();
    if (!gui)
        throw ExceptionXml_InvalidRootElement(path);
    readLayout(*gui, path, into);
}

void GuiManager::readLayout(const TiXmlElement& gui, const std::string& path, Widget& into)
{
    if (gui.ValueStr() != "gui")
        throw ExceptionXml_InvalidRootElement(path);
    // A local object, held while the children are created and released even when one of them
    // throws.
    WidgetFactory::ReadingScope reading(path);
    // Widgets join the target one by one: if the third child throws, the first two are already in.
    // A child the factory answers with null is logged and skipped, and the reading goes on.
    for (const TiXmlElement* child = gui.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (Widget* widget = WidgetFactory::instance().create(*this, *child, path))
            into.addChild(widget);
        else
            LOG_MESSAGE(3, "GuiManager::privateLoadFromXml(): unknown or invalid widget <%s>", child->Value());
    }
}

void GuiManager::addDependency(const std::string& path)
{
    DEBUG_CHECK(updateListener_);
    if (updateListener_)
        updateListener_->addFile(path);
}

void GuiManager::reload()
{
    DEBUG_CHECK(!sourcePath_.empty());
    // The path is copied: the read sets it again.
    const std::string path = sourcePath_;
    // The new widgets are read under a container of their own while the old
    // ones stay in the tree, and their buttons' shortcuts go to a map of
    // their own, so that a read that throws leaves the GUI as it was.
    std::unique_ptr<GuiUpdateListener> oldListener = std::move(updateListener_);
    std::map<ShortcutKey, Widget*> oldShortcuts;
    // With the map empty, a new button can take a key its old counterpart still holds. Otherwise
    // registerButtonShortcut would keep the old button, log a clash and leave the new one without
    // its key.
    oldShortcuts.swap(shortcuts_);
    std::unique_ptr<Widget> fresh(new Widget(*this, true));
    try {
        watch(path);
        readLayoutFile(path, *fresh);
    } catch (...) {
        // The partial widgets go first: they forget their own shortcuts.
        fresh.reset();
        shortcuts_.swap(oldShortcuts);
        // The old files stay watched beside those of the failed read, so
        // that the mended file reloads.
        for (const std::string& file : oldListener->getFiles())
            updateListener_->addFile(file);
        // Unlike loadLayout, a reload passes the failure on to its caller.
        throw;
    }
    // Sent only after the new layout has been read, and while the old widgets still exist, so a
    // callback can still reach them before they are destroyed below.
    managerCallbacks_->dispatch(&GuiManagerCallback::onGuiReloading, this);
    focusedWidget_ = nullptr;
    lockedWidget_ = nullptr;
    draggedWidget_ = nullptr;
    hoveredWidget_ = nullptr;
    pressedShortcutKeys_.clear();
    // The old widgets' shortcuts are in the stashed map, which goes with
    // them; the new buttons' keys move with them to the root.
    root_->removeAllChildren(true);
    root_->addChild(fresh.release());
    managerCallbacks_->dispatch(&GuiManagerCallback::onGuiReloaded, this);
}

// Per frame

void GuiManager::update(double dt)
{
    // Repeats the last pointer position each frame, so a widget that moves or appears under a
    // resting pointer still gets its enter, and one that moves away its leave. Skipped while a
    // coordinate is negative or after pointerAway().
    if (lastX_ >= 0 && lastY_ >= 0 && !pointerAway_)
        onMouseEvent(6, lastX_, lastY_, 0);
    root_->update(dt);
    scene_->update(dt);
}

void GuiManager::render()
{
    // A step of 0 lets the widgets take in changes made since update() without advancing their
    // time.
    root_->update(0.0);
    scene_->render();
}

template <class... Params, class... Args>
void GuiManager::dispatchWidgetEvent(const WidgetId& id, void (WidgetEventCallback::*operation)(Params...),
                                     Args&&... args)
{
    auto it = widgetCallbacks_.find(id);
    if (it != widgetCallbacks_.end()) {
        // Kept alive through the dispatch, should a callback drop the id.
        const std::shared_ptr<WidgetCallbacks> callbacks = it->second;
        // The arguments are passed as they are rather than forwarded, because the second dispatch
        // below needs them again.
        callbacks->dispatch(operation, args...);
    }
    allWidgetsCallbacks_.dispatch(operation, args...);
}

// Ends the hover and the pending press, and keeps update() from repeating the old position until
// the next mouse event clears the flag.
void GuiManager::pointerAway()
{
    pointerAway_ = true;
    press_.forget();
    leaveHovered(lastX_, lastY_);
}

void GuiManager::leaveHovered(int x, int y)
{
    if (Widget* old = hoveredWidget_) {
        // Cleared before the calls below, so a callback that sends another mouse event finds no
        // hovered widget and the leave isn't reported twice.
        hoveredWidget_ = nullptr;
        // A press the pointer carried off its widget clicks nothing, even
        // when the pointer comes back before the release.
        if (press_.pressedOn(old))
            press_.forget();
        // Copied while the widget surely exists: its leave handler could delete it before the
        // callbacks get the id.
        const std::optional<WidgetId> id = old->getId();
        old->onMouseLeave();
        if (id)
            dispatchWidgetEvent(*id, &WidgetEventCallback::onMouseLeave, *id, x, y);
    }
}

bool GuiManager::onMouseEvent(int kind, int x, int y, int extra)
{
    pointerAway_ = false;
    lastX_ = x;
    lastY_ = y;
    // A drag takes all mouse events, so hover and press stay as they were. Kind 1 ends it, and the
    // pointer is cleared before onDrop goes out, so a callback may start the next drag.
    if (draggedWidget_) {
        if (kind == 1) {
            const std::optional<WidgetId> id = draggedWidget_->getId();
            draggedWidget_ = nullptr;
            if (id)
                dispatchWidgetEvent(*id, &WidgetEventCallback::onDrop, *id, x, y);
        }
        return true;
    }
    // The locked widget gets the event wherever the pointer is, and its answer is ignored: the
    // event counts as taken, so nothing behind the lock reacts.
    if (lockedWidget_) {
        lockedWidget_->onMouseEvent(kind, x, y, extra);
        return true;
    }
    Widget* found = root_->findWidgetAt(x, y, false);
    if (found != hoveredWidget_) {
        leaveHovered(x, y);
        // A leave callback may have changed the tree: look again.
        found = root_->findWidgetAt(x, y, false);
        if (found) {
            // The entered widget is the hovered one, whatever its enter
            // callbacks do to the tree: it is the one that gets the leave.
            // Should they delete it, it forgets itself and the event ends.
            hoveredWidget_ = found;
            const std::optional<WidgetId> id = found->getId();
            found->onMouseEnter();
            if (id)
                dispatchWidgetEvent(*id, &WidgetEventCallback::onMouseEnter, *id, x, y);
            // The enter callbacks deleted the widget or changed the hover, so the found pointer
            // may dangle. It is only compared here, and the answer comes from a fresh look at the
            // tree.
            if (hoveredWidget_ != found)
                return root_->findWidgetAt(x, y, false) != nullptr;
        }
    }
    // A left release reaches only the widget its press landed on: a press
    // on one widget (or on none) let go over another clicks nothing, and
    // the widget on top still keeps the release from what lies beneath.
    if (kind == 0)
        press_.press(found);
    const bool releaseOnPressed = kind == 1 && press_.release(found);
    if (!found)
        return false;
    if (kind == 1 && !releaseOnPressed)
        return true;
    // Copied beforehand, since handling the event may delete the widget. The onMouseOver that
    // follows goes out for presses and releases that reach the widget too, not just for movement.
    const std::optional<WidgetId> id = found->getId();
    const bool answer = found->onMouseEvent(kind, x, y, extra);
    if (id)
        dispatchWidgetEvent(*id, &WidgetEventCallback::onMouseOver, *id, x, y);
    return answer;
}

bool GuiManager::onKeyEvent(int kind, int code)
{
    // Unlike mouse events, a key the locked widget declines goes on to the focused widget and then
    // to the shortcuts.
    if (lockedWidget_ && lockedWidget_->onKeyEvent(kind, code))
        return true;
    if (focusedWidget_ && focusedWidget_->onKeyEvent(kind, code))
        return true;
    return handleShortcut(kind, code);
}

// Focus, lock and drag

void GuiManager::setFocusedWidget(Widget* widget)
{
    DEBUG_CHECK(!widget || (widget && &widget->getGuiManager() == this));
    if (widget == focusedWidget_)
        return;
    // The loss comes first: an edit box gives back the previous keyboard layout when it loses the
    // focus, and must do so before another one gains it and saves the layout then active. The
    // pointer is null meanwhile, so a nested call with null returns at once.
    if (Widget* old = focusedWidget_) {
        focusedWidget_ = nullptr;
        old->setFocused(false);
    }
    focusedWidget_ = widget;
    if (widget)
        widget->setFocused(true);
}

void GuiManager::lockEventsOnWidget(Widget* widget)
{
    // Null unlocks. One lock must be released before another widget is locked.
    DEBUG_CHECK((lockedWidget_ == NULL) || (widget == NULL));
    lockedWidget_ = widget;
}

// Starts a drag that lasts until a mouse event of kind 1. The manager doesn't move the widget
// itself, hence the check on needAutoMove; a widget without an id is dragged unreported.
void GuiManager::onWidgetDrag(Widget* widget, bool needAutoMove)
{
    DEBUG_CHECK(!needAutoMove);
    DEBUG_CHECK(!draggedWidget_);
    draggedWidget_ = widget;
    if (widget)
        if (const std::optional<WidgetId> id = widget->getId())
            dispatchWidgetEvent(*id, &WidgetEventCallback::onDrag, *id);
}

// Drops each pointer to a dying widget, which the next event would otherwise follow into freed
// memory. A new member that points to widgets needs its own check here.
void GuiManager::forgetWidget(Widget* widget)
{
    if (hoveredWidget_ == widget)
        hoveredWidget_ = nullptr;
    if (focusedWidget_ == widget)
        focusedWidget_ = nullptr;
    if (lockedWidget_ == widget)
        lockedWidget_ = nullptr;
    if (draggedWidget_ == widget)
        draggedWidget_ = nullptr;
    if (press_.pressedOn(widget))
        press_.forget();
    // The map is keyed by shortcut and a widget may hold several, so all of it is walked; erase
    // returns the next valid iterator.
    for (auto it = shortcuts_.begin(); it != shortcuts_.end();)
        it = it->second == widget ? shortcuts_.erase(it) : std::next(it);
}

// Callbacks

void GuiManager::attachWidgetCallback(const WidgetId& id, WidgetEventCallback* callback, bool managed)
{
    // Callbacks are kept by id, not by widget: they can be attached before a widget with that id
    // exists, and they survive a reload.
    std::shared_ptr<WidgetCallbacks>& callbacks = widgetCallbacks_[id];
    if (!callbacks)
        callbacks = std::make_shared<WidgetCallbacks>();
    callbacks->attach(callback, managed);
}

void GuiManager::attachWidgetCallback(WidgetEventCallback* callback, bool managed)
{
    allWidgetsCallbacks_.attach(callback, managed);
}

// Leaves the id's entry in place even when it is empty; removeWidgetCallbacks drops it.
void GuiManager::detachWidgetCallback(const WidgetId& id, WidgetEventCallback* callback)
{
    auto it = widgetCallbacks_.find(id);
    if (it != widgetCallbacks_.end())
        it->second->detach(callback);
}

void GuiManager::detachWidgetCallback(WidgetEventCallback* callback)
{
    allWidgetsCallbacks_.detach(callback);
}

void GuiManager::removeWidgetCallbacks(const WidgetId& id)
{
    widgetCallbacks_.erase(id);
}

void GuiManager::detachAllWidgetCallbacks()
{
    widgetCallbacks_.clear();
    // Relies on forEach allowing the callback being visited to be detached.
    allWidgetsCallbacks_.forEach([this](WidgetEventCallback& callback) { allWidgetsCallbacks_.detach(&callback); });
}

void GuiManager::attachCallback(GuiManagerCallback* callback, bool managed)
{
    managerCallbacks_->attach(callback, managed);
}

void GuiManager::detachCallback(GuiManagerCallback* callback)
{
    managerCallbacks_->detach(callback);
}

void GuiManager::detachCallback()
{
    managerCallbacks_->forEach([this](GuiManagerCallback& callback) { managerCallbacks_->detach(&callback); });
}

void GuiManager::notifyClick(const WidgetId& id)
{
    dispatchWidgetEvent(id, &WidgetEventCallback::onClick, id);
}

void GuiManager::notifyChanged(const WidgetId& id)
{
    dispatchWidgetEvent(id, &WidgetEventCallback::onChanged, id);
}

// Shortcuts

ShortcutKey GuiManager::makeKey(int kind, int code, bool lowerCase) const
{
    // Registering and looking up both fold characters here, so they must agree: 'S' (83) becomes
    // 's' (115), and a shortcut given in either case matches both.
    if (lowerCase)
        code = static_cast<int>(std::use_facet<std::ctype<wchar_t>>(locale_).tolower(static_cast<wchar_t>(code)));
    return ShortcutKey{kind, code};
}

std::string GuiManager::describeKey(const ShortcutKey& key)
{
    char text[32];
    if (key.kind == 0)
        std::snprintf(text, sizeof(text), "scan code 0x%02X", static_cast<unsigned>(key.code));
    else
        std::snprintf(text, sizeof(text), "'%c'", static_cast<char>(key.code));
    return text;
}

// The first widget to register a key keeps it; another one is logged and refused, and the same one
// again changes nothing. An id is required because a shortcut's click is reported by id.
void GuiManager::registerButtonShortcut(int kind, int code, Widget* widget)
{
    const ShortcutKey key = makeKey(kind, code, kind == 1);
    if (!widget || !widget->getId()) {
        LOG_MESSAGE(3, "GuiManager::registerButtonShortcut: can't register a shortcut to button which has no id!");
        return;
    }
    auto it = shortcuts_.find(key);
    if (it == shortcuts_.end()) {
        shortcuts_.emplace(key, widget);
        return;
    }
    if (it->second != widget)
        LOG_MESSAGE(3, "GuiManager::registerButtonShortcut: %s is already a shortcut for another button!",
                    describeKey(key).c_str());
}

void GuiManager::unregisterButtonShortcut(int kind, int code, Widget* widget)
{
    const ShortcutKey key = makeKey(kind, code, kind == 1);
    auto it = shortcuts_.find(key);
    if (it != shortcuts_.end() && it->second == widget) {
        shortcuts_.erase(it);
        return;
    }
    LOG_MESSAGE(3, "GuiManager::unregisterButtonShortcut: %s is not a shortcut for specified button!",
                describeKey(key).c_str());
}

// Events of kind 0 and 1 look up a key code, and kind 2 a character. A key code clicks in two
// steps: kind 0 with code 13 records 13, then kind 1 with 13 removes it and clicks. A character
// clicks at once.
bool GuiManager::handleShortcut(int kind, int code)
{
    // Only characters are lower-cased: lowering a key code would turn the
    // letters' codes into those of function keys.
    const ShortcutKey key = makeKey(kind == 2 ? 1 : 0, code, kind == 2);
    bool wasPressed = false;
    if (kind == 1) {
        auto pressed = pressedShortcutKeys_.find(code);
        if (pressed != pressedShortcutKeys_.end()) {
            pressedShortcutKeys_.erase(pressed);
            wasPressed = true;
        }
    }
    auto it = shortcuts_.find(key);
    // The record is already gone here, so a button hidden or disabled between press and release
    // doesn't click, yet its release still counts as taken.
    if (it == shortcuts_.end() || !it->second->isShownInTree() || !it->second->isEnabled())
        return wasPressed;
    Widget* widget = it->second;
    switch (kind) {
    case 0:
        pressedShortcutKeys_.insert(code);
        return true;
    case 1:
        // No press was recorded, for instance because the focused widget took it: the release is
        // consumed without a click.
        if (!wasPressed)
            return true;
        break;
    case 2:
        break;
    default:
        return true;
    }
    // Copied, so the callbacks may delete the widget.
    const std::optional<WidgetId> id = widget->getId();
    DEBUG_CHECK(id);
    if (id)
        notifyClick(*id);
    return true;
}

// Widget tree

void GuiManager::addWidget(Widget* widget)
{
    root_->addChild(widget);
}

void GuiManager::removeWidget(Widget* widget, bool destroy)
{
    // The hovered widget may lie deep inside the one removed, so its parents are searched. A
    // widget removed without being destroyed could otherwise get a leave later, when it is no
    // longer in the tree.
    for (Widget* w = hoveredWidget_; w; w = w->getParent())
        if (w == widget) {
            hoveredWidget_ = nullptr;
            break;
        }
    root_->removeChild(widget, destroy);
}

void GuiManager::removeAllWidgets(bool destroy)
{
    hoveredWidget_ = nullptr;
    press_.forget();
    root_->removeAllChildren(destroy);
}

Widget* GuiManager::getWidgetAt(int x, int y) const
{
    return root_->findWidgetAt(x, y, false);
}

bool GuiManager::isEnabledWidgetAt(int x, int y) const
{
    Widget* widget = getWidgetAt(x, y);
    return widget && widget->isVisible() && widget->isEnabled();
}

size_t GuiManager::getNumTopmostWidgets() const
{
    return root_->getNumChildren();
}

const std::wstring& GuiManager::getAllowedCharacters() const
{
    return allowedCharacters_ ? *allowedCharacters_ : defaultAllowedCharacters;
}

// Keyboard layouts

const std::string& GuiManager::getKeyboardLayout() const
{
    return keyboardLayout_ ? *keyboardLayout_ : defaultKeyboardLayout;
}

void GuiManager::setKeyboardLayout(const std::optional<std::string>& layout)
{
    if (layout == keyboardLayout_)
        return;
    // A copy, because getKeyboardLayout may return a reference to the very string the next line
    // replaces. A null layout makes the manager follow the default again.
    const std::string oldLayout = getKeyboardLayout();
    keyboardLayout_ = layout;
    root_->keyboardLayoutChanged(oldLayout, getKeyboardLayout());
}

void GuiManager::setDefaultKeyboardLayout(const std::string& layout)
{
    if (layout == defaultKeyboardLayout)
        return;
    const std::string oldLayout = defaultKeyboardLayout;
    defaultKeyboardLayout = layout;
    // Managers with a layout of their own are passed over, since the default doesn't affect what
    // they use.
    for (GuiManager* manager : managers)
        if (!manager->keyboardLayout_)
            manager->root_->keyboardLayoutChanged(oldLayout, layout);
}

}  // namespace Gui
