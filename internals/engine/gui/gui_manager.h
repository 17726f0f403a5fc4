#pragma once
// One GUI: the 2D scene its widgets draw in, the root of the widget tree,
// the state of pointer and key interaction (hovered, focused, locked and
// dragged widgets, shortcut keys), the callbacks game code registers by
// widget id, the layout file it was read from with its hot reload, and the
// localizer its texts pass through.  It reads no input by itself: the
// screens pass each pointer and key event in, then update and render it
// every frame.
//
// Every manager is listed in GuiManager::managers from construction to
// destruction.  The list itself is never destroyed, so a manager held by a
// module's static may still go at program exit, whatever the order.
//
// Main thread only.

#include <functional>
#include <locale>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "callback/callback.h"
#include "engine/gui/localizer.h"
#include "engine/gui/press_target.h"
#include "engine/gui/widget_event_callback.h"
#include "intrusive_ptr/intrusive_ptr.h"

class RenderWnd;
class Scene2d;
class TiXmlElement;

namespace Gui {

class GuiUpdateListener;

// A shortcut: kind 0 a window key code, kind 1 a character.
struct ShortcutKey {
    int kind;
    int code;
    bool operator<(const ShortcutKey& other) const
    {
        return kind != other.kind ? kind < other.kind : code < other.code;
    }
};

class GuiManager {
public:
    // A scene following the window's client size (the scene listens to the
    // window's input), the root widget under the scene's root node, the
    // current localizer.
    GuiManager(const std::string& sceneName, RenderWnd& window);
    // The same with a scene of a fixed size, bound to no window.
    GuiManager(const std::string& sceneName, uint32_t width, uint32_t height);
    GuiManager(const GuiManager&) = delete;
    GuiManager& operator=(const GuiManager&) = delete;
    ~GuiManager();

    // A new manager holding the widgets of the layout file.  A failure is
    // logged with the name of the caught exception class; the manager is
    // returned in every case with the widgets made before the failure.
    static GuiManager* loadLayout(RenderWnd& window, const std::string& sceneName, const std::string& path);
    static GuiManager* loadLayout(uint32_t width, uint32_t height, const std::string& sceneName,
                                  const std::string& path);
    // The same from an already parsed "gui" element; `path` is watched and
    // is what a reload reads.
    static GuiManager* loadLayout(RenderWnd& window, const std::string& sceneName, const TiXmlElement& layout,
                                  const std::string& path);
    static GuiManager* loadLayout(uint32_t width, uint32_t height, const std::string& sceneName,
                                  const TiXmlElement& layout, const std::string& path);

    // Per frame: a move at the last pointer position (once one came), so
    // hovering follows widgets that move or appear under a still pointer;
    // then the widgets and the scene.
    void update(double dt);
    // Brings changes made since the update to the nodes and draws the scene.
    void render();
    // Routes one pointer event (kinds of Gui::Widget::onMouseEvent); answers
    // whether the GUI took it.  A left release reaches the widget under it
    // only when the left press before it landed on that same widget and the
    // pointer has not left it since; over another widget it is taken and
    // does nothing.  This is the widgets' one press rule: a widget clicks on
    // every release it is handed.
    bool onMouseEvent(int kind, int x, int y, int extra = 0);
    // The pointer is taken by what covers the GUI (a box, another screen):
    // the hovered widget hears it leave, so no button stays lit, and
    // nothing is hovered or pressed until the next pointer event.
    void pointerAway();
    // Routes one key event (0 down, 1 up, 2 character): the locked widget,
    // the focused widget, then the shortcuts.
    bool onKeyEvent(int kind, int code);

    // Where the last pointer event happened; -1, -1 before the first.
    int getLastPointerX() const { return lastX_; }
    int getLastPointerY() const { return lastY_; }

    void setFocusedWidget(Widget* widget);
    Widget* getFocusedWidget() const { return focusedWidget_; }
    // Where the last pointer event happened; -1, -1 before the first.
    int getLastMouseX() const { return lastX_; }
    int getLastMouseY() const { return lastY_; }
    Widget* getHoveredWidget() const { return hoveredWidget_; }
    // A lock is taken only while none is held; null releases it.
    void lockEventsOnWidget(Widget* widget);
    Widget* getLockedWidget() const { return lockedWidget_; }
    // The widget is dragged until the next left release.
    void onWidgetDrag(Widget* widget, bool needAutoMove);
    Widget* getDraggedWidget() const { return draggedWidget_; }

    // Callbacks: a later one runs earlier; managed ones belong to the
    // manager from then on.
    void attachWidgetCallback(const WidgetId& id, WidgetEventCallback* callback, bool managed);
    void attachWidgetCallback(WidgetEventCallback* callback, bool managed);
    void detachWidgetCallback(const WidgetId& id, WidgetEventCallback* callback);
    void detachWidgetCallback(WidgetEventCallback* callback);
    void removeWidgetCallbacks(const WidgetId& id);
    void detachAllWidgetCallbacks();
    void attachCallback(GuiManagerCallback* callback, bool managed);
    void detachCallback(GuiManagerCallback* callback);
    void detachCallback();
    void notifyClick(const WidgetId& id);
    void notifyChanged(const WidgetId& id);

    // Shortcut keys of buttons.  Characters are lower-cased with the
    // manager's locale; a key maps to one widget, which must have an id.
    void registerButtonShortcut(int kind, int code, Widget* widget);
    void unregisterButtonShortcut(int kind, int code, Widget* widget);
    // Key codes click on their release after a down seen while the widget
    // was shown and enabled; characters click at once.
    bool handleShortcut(int kind, int code);
    // "scan code 0x%02X" for a key code, "'%c'" for a character.
    static std::string describeKey(const ShortcutKey& key);

    Widget& getRootWidget() const { return *root_; }
    void addWidget(Widget* widget);
    void removeWidget(Widget* widget, bool destroy);
    void removeAllWidgets(bool destroy);
    Widget* getWidgetAt(int x, int y) const;
    bool isEnabledWidgetAt(int x, int y) const;
    size_t getNumTopmostWidgets() const;
    const IntrusivePtr<Localizer>& getLocalizer() const { return localizer_; }
    static IntrusivePtr<Localizer> getDefaultLocalizer();
    Scene2d& getScene() const { return *scene_; }
    const std::string& getSourcePath() const { return sourcePath_; }
    // A change of the file reloads this GUI.
    void addDependency(const std::string& path);
    // Reads the layout again beside the old widgets.  When the read throws,
    // the exception goes to the caller and the GUI stays as it was: the old
    // widgets with their focus, lock, drag, hover and shortcuts, and the
    // files watched before and by the failed read.  Otherwise the manager
    // callbacks hear onGuiReloading, the old widgets go with that state, the
    // new ones take their place and the callbacks hear onGuiReloaded.
    void reload();
    // The characters the manager's edit boxes accept.
    const std::wstring& getAllowedCharacters() const;

    // The keyboard layout the manager's edit boxes switch to: its own when
    // set, else the process-wide default.
    const std::string& getKeyboardLayout() const;
    // Replaces the own layout (none: follow the default).  When the layout in
    // effect changes hands, every widget of the tree hears old and new.
    void setKeyboardLayout(const std::optional<std::string>& layout);
    // Replaces the process-wide default; the managers without a layout of
    // their own tell their widgets.
    static void setDefaultKeyboardLayout(const std::string& layout);
    static std::string defaultKeyboardLayout;

    // Readers of layouts: a file, or a parsed "gui" element.
    void privateLoadFromXml(const std::string& path);
    void privateLoadFromXml(const TiXmlElement& gui, const std::string& path);

    // Called by a widget's destructor: no reference to it stays.
    void forgetWidget(Widget* widget);

    static std::vector<GuiManager*>& managers;

private:
    void init();
    // A fresh update listener watching the layout file, which a reload reads.
    void watch(const std::string& path);
    // The widgets of the layout file or element, added under `into`.
    void readLayoutFile(const std::string& path, Widget& into);
    void readLayout(const TiXmlElement& gui, const std::string& path, Widget& into);
    template <class... Params, class... Args>
    void dispatchWidgetEvent(const WidgetId& id, void (WidgetEventCallback::*operation)(Params...),
                             Args&&... args);
    // The hovered widget, if any, hears the pointer leave at (x, y) and is
    // hovered no more; a press on it is given up.
    void leaveHovered(int x, int y);
    ShortcutKey makeKey(int kind, int code, bool lowerCase) const;
    // Runs a layout read, logging what it throws.
    static void readGuarded(const std::function<void()>& read);

    using WidgetCallbacks = CallbackSystem<WidgetEventCallback>;

    std::unique_ptr<Scene2d> scene_;
    std::unique_ptr<Widget> root_;
    Widget* hoveredWidget_ = nullptr;
    Widget* focusedWidget_ = nullptr;
    Widget* lockedWidget_ = nullptr;
    Widget* draggedWidget_ = nullptr;
    // The widget the left press now down landed on.
    PressTarget press_;
    // Since pointerAway, until the next pointer event.
    bool pointerAway_ = false;
    std::map<WidgetId, std::shared_ptr<WidgetCallbacks>> widgetCallbacks_;
    WidgetCallbacks allWidgetsCallbacks_;
    std::map<ShortcutKey, Widget*> shortcuts_;
    int lastX_ = -1;
    int lastY_ = -1;
    std::set<int> pressedShortcutKeys_;
    std::string sourcePath_;
    std::unique_ptr<GuiUpdateListener> updateListener_;
    std::locale locale_;
    IntrusivePtr<Localizer> localizer_;
    std::unique_ptr<CallbackSystem<GuiManagerCallback>> managerCallbacks_;
    std::optional<std::string> keyboardLayout_;
    std::optional<std::wstring> allowedCharacters_;
};

}  // namespace Gui
