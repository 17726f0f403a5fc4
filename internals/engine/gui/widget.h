#pragma once
// The base of every element of a GUI: a node of the widget tree that owns its
// children and one scene node of its manager's 2D scene, so that the widget
// tree is mirrored by a node tree the scene draws.  A widget keeps its own
// integer position, size and rotation and pushes them to its node in every
// update.  Its virtual operations receive the pointer, key, focus and
// keyboard-layout events the manager routes, answer the hit test and read the
// attributes every widget element of a layout shares.
//
// Deleting a widget deletes its children, takes it out of its parent's
// children and out of the manager's hovered, focused, locked and dragged
// references, so no deleted widget is reached again.
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/gui/widget_event_callback.h"

class SceneNode;
class TiXmlElement;

namespace Gui {

class GuiManager;
struct ShortcutKey;

// Something that hears the pointer come and go.
class IMouseRegion {
public:
    virtual ~IMouseRegion() = default;
    virtual void onMouseEnter() = 0;
    virtual void onMouseLeave() = 0;
};

// Something stepped once per frame.
class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void update(double dt) = 0;
};

class Widget : public IMouseRegion, public IUpdatable {
public:
    // Takes the node a derived kind made (a sprite, a text).
    Widget(GuiManager& manager, const std::optional<WidgetId>& id, SceneNode* node);
    // Makes its own plain node, named after the id (empty without one).
    explicit Widget(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    // No id, an own plain node; `dissolve` makes a container whose children
    // move to whatever it is added to.
    Widget(GuiManager& manager, bool dissolve);
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;
    ~Widget() override;

    void onMouseEnter() override {}
    void onMouseLeave() override {}

    // Hooks of the derived kinds.
    virtual void onDetached(Widget* oldParent) {}
    virtual void onAttached(Widget* newParent) {}
    // Whether the widget itself takes the pointer at the screen point.
    virtual bool hitTest(int x, int y) { return false; }
    virtual bool isEnabled() const { return false; }
    virtual int getWidthFromContent() { return width_; }
    virtual int getHeightFromContent() { return height_; }
    // Pointer handlers answer whether they consumed the event.
    virtual bool onMouseLeftButtonDown(int x, int y) { return true; }
    virtual bool onMouseLeftButtonUp(int x, int y) { return true; }
    virtual bool onMouseRightButtonDown(int x, int y) { return true; }
    virtual bool onMouseRightButtonUp(int x, int y) { return true; }
    virtual bool onMouseMiddleButtonDown(int x, int y) { return true; }
    virtual bool onMouseMiddleButtonUp(int x, int y) { return true; }
    virtual bool onMouseMove(int x, int y) { return true; }
    virtual bool onMouseEvent7(int x, int y, int extra) { return true; }
    virtual bool onMouseEvent8(int x, int y, int extra) { return true; }
    // Key handlers answer whether they took the key.
    virtual bool onKeyDown(int code) { return false; }
    virtual bool onKeyUp(int code) { return false; }
    virtual bool onChar(int code) { return false; }

    // Node position and rotation from the widget's values, then updateImpl
    // with the dirty flag as it was (cleared first), then the children.
    // Runs for hidden widgets too.
    void update(double dt) override;

    GuiManager& getGuiManager() const { return manager_; }
    std::optional<WidgetId> getId() const { return id_; }
    // Sets the id once and renames the node after it.
    void setId(const WidgetId& id);
    SceneNode* getSceneNode() const;

    // Tree.  A dissolving widget is not added: its children move over in
    // order and it is deleted.
    void addChild(Widget* widget);
    Widget* getParent() const { return parent_; }
    void setParent(Widget* parent);
    // Detaches the child at the index without deleting it.
    void removeChild(size_t index, bool unused = false);
    // Detaches a direct child (nothing otherwise), deleting it when asked.
    void removeChild(Widget* widget, bool destroy);
    // Deletes every child when asked, else detaches them.
    void removeAllChildren(bool destroy);
    size_t getNumChildren() const { return children_.size(); }
    Widget* getChild(size_t index) const { return children_[index]; }

    // Pre-order search by id.
    Widget* findChild(const WidgetId& id, bool includeSelf);
    // Every widget of the subtree with the id, children before the widget.
    size_t findChildren(const WidgetId& id, bool includeSelf, std::vector<Widget*>& found);
    // The topmost widget under the screen point: hidden or transparent
    // subtrees are skipped, later children lie above earlier ones and above
    // their parent.
    Widget* findWidgetAt(int x, int y, bool includeSelf);
    // Every widget under the point, topmost first.
    size_t findWidgetsAt(int x, int y, bool includeSelf, std::vector<Widget*>& found);

    // The enabled flag of the widget's own node.
    bool isVisible() const;
    // Visible along with every ancestor: hiding a widget hides its subtree
    // without touching the descendants' own flags.
    bool isShownInTree() const;
    bool isActive() const { return isVisible() && isEnabled(); }
    bool isTransparent() const { return transparent_; }
    void setTransparent(bool transparent);
    bool isDirty() const { return dirty_; }

    // Geometry: each setter marks the widget dirty only when a value changes.
    int getX() const { return x_; }
    int getY() const { return y_; }
    float getZ() const { return z_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isWidthFromContent() const { return widthFromContent_; }
    bool isHeightFromContent() const { return heightFromContent_; }
    float getRotationZ() const { return rotation_; }
    void setX(int x);
    void setY(int y);
    void setZ(float z);
    void setPosition(int x, int y);
    void setPosition(int x, int y, float z);
    void setWidth(int width);
    void setHeight(int height);
    void setSize(int width, int height);
    void setWidthFromContent(bool fromContent);
    void setHeightFromContent(bool fromContent);
    void setSizeFromContent(bool fromContent);
    void setRotationZ(float radians);
    // Enables or disables the node, which shows or hides the subtree.
    void setVisible(bool visible);
    // Sums over the widget and its ancestors.
    int getAbsoluteX() const;
    int getAbsoluteY() const;
    float getAbsoluteZ() const;
    void getAbsolutePosition(int& x, int& y) const;
    void getAbsolutePosition(int& x, int& y, float& z) const;
    // The rectangle the widget covers on the screen: its absolute position
    // and its size, taken from its content on an axis sized by the content
    // (the stored size of a hidden widget is not kept up to date with it).
    struct ScreenRect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    ScreenRect getScreenRect();

    // Event routing: the handler of the kind (pointer 0..8, key 0..2).
    bool onMouseEvent(int kind, int x, int y, int extra);
    bool onKeyEvent(int kind, int code);
    void setFocused(bool focused);
    // onKeyboardLayoutChangeImpl on this widget and its subtree, pre-order.
    void keyboardLayoutChanged(const std::string& oldLayout, const std::string& newLayout);
    // Through the manager, when the widget has an id.
    void notifyClick();
    void notifyChanged();
    void startDrag(bool needAutoMove);
    void lockEventsOnSelf();
    void unlockEventsOnSelf();
    void registerShortcut(const ShortcutKey& key, Widget* widget);
    void unregisterShortcut(const ShortcutKey& key, Widget* widget);

    // A particle effect from its layout file (not resolved against
    // anything) on the widget's node; nothing when it does not load.
    void addParticles(const std::string& path, double presim);

    // Reads the attributes and children every widget element shares.
    // Conversion and missing-attribute errors leave as TiXmlExt and boost
    // exceptions; the widget factory turns them into GUI exceptions.
    void load(const TiXmlElement& element, const std::string& path);
    // The widgets of a layout file (read unresolved), added under this one.
    void include(const std::string& path);

protected:
    virtual void updateImpl(double dt, bool wasDirty) {}
    virtual void onFocusGained() {}
    virtual void onFocusLost() {}
    virtual void onKeyboardLayoutChangeImpl(const std::string& oldLayout, const std::string& newLayout) {}

    void markDirty() { dirty_ = true; }

private:
    // Detaches a child found at `index` from this widget.
    void detachChildAt(size_t index);

    GuiManager& manager_;
    bool dissolve_ = false;
    std::optional<WidgetId> id_;
    Widget* parent_ = nullptr;
    int x_ = 0;
    int y_ = 0;
    float z_ = 0.0f;
    int width_ = 0;
    int height_ = 0;
    bool widthFromContent_ = true;
    bool heightFromContent_ = true;
    float rotation_ = 0.0f;
    std::vector<Widget*> children_;
    SceneNode* sceneNode_ = nullptr;
    bool transparent_ = false;
    bool dirty_ = true;
};

}  // namespace Gui
