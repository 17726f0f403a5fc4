/*
 * Keeps a tree of widgets in step with a tree of scene nodes. Setters store a value and raise
 * dirty_ on a real change; update writes position and rotation to the node, passes the dirty flag
 * to updateImpl and then goes down to the children. setParent changes the parent link and the node
 * link together, and addChild and the detaching removals go through it. A widget owns its children
 * and its node, and its destructor destroys both. Clicks, drags, locks and shortcuts are passed on
 * to the manager.
 */
#include "engine/gui/widget.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "engine/gui/gui_manager.h"
#include "engine/gui/widget_factory.h"
#include "engine/scene_node.h"
#include "engine/scene_ortho.h"
#include "engine/scene_utils.h"
#include "particle/particle_system_component.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

SceneNode* makeNode(GuiManager& manager, const std::optional<WidgetId>& id)
{
    return SceneNode::create(&manager.getScene(), Name<SceneNode>(id ? id->getGroupName() : std::string()));
}

}  // namespace

Widget::Widget(GuiManager& manager, const std::optional<WidgetId>& id, SceneNode* node)
    : manager_(manager), id_(id), sceneNode_(node)
{
}

Widget::Widget(GuiManager& manager, const std::optional<WidgetId>& id)
    : manager_(manager), id_(id), sceneNode_(makeNode(manager, id))
{
}

// A dissolving widget is only a carrier: addChild moves its children to the new parent and deletes
// it.
Widget::Widget(GuiManager& manager, bool dissolve)
    : manager_(manager), dissolve_(dissolve), sceneNode_(makeNode(manager, std::nullopt))
{
}

// Deleting a widget is enough to take it out of the tree. It leaves the parent's list directly,
// without setParent and its onDetached and onAttached calls. Children go first, so their nodes are
// destroyed before the node they hang on.
Widget::~Widget()
{
    // Each child takes itself out of children_ as it goes.
    while (!children_.empty())
        delete children_.back();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        parent_ = nullptr;
    }
    manager_.forgetWidget(this);
    if (sceneNode_)
        sceneNode_->destroy();
}

SceneNode* Widget::getSceneNode() const
{
    DEBUG_CHECK(sceneNode_);
    return sceneNode_;
}

void Widget::setId(const WidgetId& id)
{
    DEBUG_CHECK(!id_);
    id_ = id;
    // The node was named when it was made, possibly with an empty name, so it has to be renamed to
    // match.
    if (sceneNode_)
        sceneNode_->setName(Name<SceneNode>(id.getGroupName()));
}

void Widget::update(double dt)
{
    if (sceneNode_) {
        sceneNode_->setPosition(static_cast<float>(x_), static_cast<float>(y_), z_);
        // A turn about Z uses half the angle: a quarter turn, 1.5708, gives about (0, 0, 0.7071,
        // 0.7071), and no rotation gives (0, 0, 0, 1).
        sceneNode_->setRotation(quaternion(0.0f, 0.0f, std::sin(rotation_ * 0.5f), std::cos(rotation_ * 0.5f)));
        sceneNode_->markTransformDirty();
    }
    const bool wasDirty = dirty_;
    // Cleared before updateImpl, so a change made in there or by a child marks the widget for the
    // next update instead of being wiped out.
    dirty_ = false;
    updateImpl(dt, wasDirty);
    // A child's update may change the tree (a reload, a removal): walk by
    // index and look again each time.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->update(dt);
}

// Tree

void Widget::addChild(Widget* widget)
{
    if (!widget)
        return;
    if (widget->dissolve_) {
        // Taking children from the front keeps their order. A child that is itself a dissolving
        // widget is unpacked by the recursive call.
        while (!widget->children_.empty()) {
            Widget* child = widget->children_.front();
            // The cast selects the index overload, since a plain 0 could also be a null Widget
            // pointer. That overload detaches without deleting, so the child can be added again.
            widget->removeChild(size_t(0));
            addChild(child);
        }
        delete widget;
        return;
    }
    DEBUG_CHECK(widget->getParent() == NULL);
    // Past the check, a widget that still has a parent is moved: detached, not deleted. If that
    // parent is this widget, the child ends up last in the list.
    if (widget->parent_)
        widget->parent_->removeChild(widget, false);
    children_.push_back(widget);
    widget->setParent(this);
}

// Changes the links of this widget only; keeping the children_ lists right is the caller's part.
// onDetached runs while parent_ and the node still point to the old parent, onAttached once the
// new links stand. Either may get null, for a widget coming from or going to no parent.
void Widget::setParent(Widget* parent)
{
    if (parent == parent_)
        return;
    Widget* old = parent_;
    onDetached(old);
    if (old && sceneNode_ && sceneNode_->getParent())
        sceneNode_->detach();
    parent_ = parent;
    if (parent_) {
        DEBUG_CHECK(&parent_->getGuiManager() == &getGuiManager());
        if (sceneNode_ && parent_->sceneNode_)
            parent_->sceneNode_->attachChild(sceneNode_);
    }
    onAttached(parent_);
    dirty_ = true;
}

// Ownership passes to the caller, since nothing here deletes the child. It is out of the list
// before setParent runs, so onDetached and onAttached see the tree without it.
void Widget::detachChildAt(size_t index)
{
    Widget* child = children_[index];
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    child->setParent(nullptr);
}

void Widget::removeChild(size_t index, bool)
{
    DEBUG_CHECK(index < children_.size());
    if (index >= children_.size())
        return;
    detachChildAt(index);
}

void Widget::removeChild(Widget* widget, bool destroy)
{
    auto it = std::find(children_.begin(), children_.end(), widget);
    // Only direct children count: a widget from elsewhere is left alone, even with destroy set.
    if (it == children_.end())
        return;
    detachChildAt(static_cast<size_t>(it - children_.begin()));
    // Already detached, so onDetached has run on a complete widget and the destructor finds no
    // parent to leave.
    if (destroy)
        delete widget;
}

void Widget::removeAllChildren(bool destroy)
{
    if (destroy) {
        // The child's destructor takes it out of children_, which is what ends this loop. These
        // children go without onDetached being called.
        while (!children_.empty())
            delete children_.back();
        return;
    }
    while (!children_.empty())
        detachChildAt(children_.size() - 1);
}

// Lookups

Widget* Widget::findChild(const WidgetId& id, bool includeSelf)
{
    // The widget is tested before its children, so of two nested widgets with the same id the
    // outer one is found.
    if (includeSelf && id_ && *id_ == id)
        return this;
    for (Widget* child : children_)
        if (Widget* found = child->findChild(id, true))
            return found;
    return nullptr;
}

size_t Widget::findChildren(const WidgetId& id, bool includeSelf, std::vector<Widget*>& found)
{
    // The vector may come in with earlier results, and the answer counts only new ones: 3 entries
    // on entry and 5 at the end give 2.
    const size_t before = found.size();
    for (Widget* child : children_)
        child->findChildren(id, true, found);
    // Added after the children, the reverse of findChild's order, so nested matches are listed
    // inner first.
    if (includeSelf && id_ && *id_ == id)
        found.push_back(this);
    return found.size() - before;
}

Widget* Widget::findWidgetAt(int x, int y, bool includeSelf)
{
    // Tested ahead of the children, so a hidden or transparent widget takes its whole subtree out
    // of the search.
    if (!isVisible() || transparent_)
        return nullptr;
    // Goes from the last child to the first, so the later of two overlapping siblings wins. The
    // index is tested before it is lowered, which keeps the unsigned count from wrapping at zero.
    for (size_t i = children_.size(); i-- > 0;)
        if (Widget* found = children_[i]->findWidgetAt(x, y, true))
            return found;
    // The widget's own hitTest comes after the children and does not limit them, so a child
    // reaching beyond its parent can still be found.
    if (includeSelf && hitTest(x, y))
        return this;
    return nullptr;
}

size_t Widget::findWidgetsAt(int x, int y, bool includeSelf, std::vector<Widget*>& found)
{
    if (!isVisible() || transparent_)
        return 0;
    const size_t before = found.size();
    // The same order as findWidgetAt, so the first entry added is the widget that function would
    // return.
    for (size_t i = children_.size(); i-- > 0;)
        children_[i]->findWidgetsAt(x, y, true, found);
    if (includeSelf && hitTest(x, y))
        found.push_back(this);
    return found.size() - before;
}

bool Widget::isVisible() const
{
    // The node's enabled flag is the only record of visibility; the widget keeps no copy.
    return sceneNode_ && sceneNode_->isEnabled();
}

bool Widget::isShownInTree() const
{
    for (const Widget* w = this; w; w = w->parent_)
        if (!w->isVisible())
            return false;
    return true;
}

void Widget::setTransparent(bool transparent)
{
    if (transparent_ != transparent) {
        transparent_ = transparent;
        dirty_ = true;
    }
}

// Geometry

namespace {

// Raises the flag but never lowers it, so several changes add up until update takes them. An equal
// value leaves it alone, which lets a size copied from the content at every update settle.
template <class T>
void store(T& field, T value, bool& dirty)
{
    if (field != value) {
        field = value;
        dirty = true;
    }
}

}  // namespace

void Widget::setX(int x) { store(x_, x, dirty_); }
void Widget::setY(int y) { store(y_, y, dirty_); }
void Widget::setZ(float z) { store(z_, z, dirty_); }

void Widget::setPosition(int x, int y)
{
    setX(x);
    setY(y);
}

void Widget::setPosition(int x, int y, float z)
{
    setX(x);
    setY(y);
    setZ(z);
}

void Widget::setWidth(int width) { store(width_, width, dirty_); }
void Widget::setHeight(int height) { store(height_, height, dirty_); }

void Widget::setSize(int width, int height)
{
    setWidth(width);
    setHeight(height);
}

void Widget::setWidthFromContent(bool fromContent) { store(widthFromContent_, fromContent, dirty_); }
void Widget::setHeightFromContent(bool fromContent) { store(heightFromContent_, fromContent, dirty_); }

void Widget::setSizeFromContent(bool fromContent)
{
    setWidthFromContent(fromContent);
    setHeightFromContent(fromContent);
}

void Widget::setRotationZ(float radians) { store(rotation_, radians, dirty_); }

void Widget::setVisible(bool visible)
{
    if (!sceneNode_ || sceneNode_->isEnabled() == visible)
        return;
    sceneNode_->setEnabled(visible);
    dirty_ = true;
}

// A plain sum of offsets up to the root; the rotations of parents take no part. A child at 5 in a
// parent at 20 under a root at 100 gives 125.
int Widget::getAbsoluteX() const
{
    int x = 0;
    for (const Widget* w = this; w; w = w->parent_)
        x += w->x_;
    return x;
}

int Widget::getAbsoluteY() const
{
    int y = 0;
    for (const Widget* w = this; w; w = w->parent_)
        y += w->y_;
    return y;
}

float Widget::getAbsoluteZ() const
{
    float z = 0.0f;
    for (const Widget* w = this; w; w = w->parent_)
        z += w->z_;
    return z;
}

void Widget::getAbsolutePosition(int& x, int& y) const
{
    float z = 0.0f;
    getAbsolutePosition(x, y, z);
}

void Widget::getAbsolutePosition(int& x, int& y, float& z) const
{
    x = 0;
    y = 0;
    z = 0.0f;
    for (const Widget* w = this; w; w = w->parent_) {
        x += w->x_;
        y += w->y_;
        z += w->z_;
    }
}

Widget::ScreenRect Widget::getScreenRect()
{
    ScreenRect rect;
    getAbsolutePosition(rect.x, rect.y);
    // A size that follows the content is asked for afresh, because the stored width_ may lag
    // behind until the next update.
    rect.width = widthFromContent_ ? getWidthFromContent() : width_;
    rect.height = heightFromContent_ ? getHeightFromContent() : height_;
    return rect;
}

// Events

bool Widget::onMouseEvent(int kind, int x, int y, int extra)
{
    // The numbers are a contract with the caller and must keep their order; extra reaches the
    // handlers of kinds 7 and 8 only.
    switch (kind) {
    case 0: return onMouseLeftButtonDown(x, y);
    case 1: return onMouseLeftButtonUp(x, y);
    case 2: return onMouseRightButtonDown(x, y);
    case 3: return onMouseRightButtonUp(x, y);
    case 4: return onMouseMiddleButtonDown(x, y);
    case 5: return onMouseMiddleButtonUp(x, y);
    case 6: return onMouseMove(x, y);
    case 7: return onMouseEvent7(x, y, extra);
    case 8: return onMouseEvent8(x, y, extra);
    default: DEBUG_NOENTRY; return false;
    }
}

bool Widget::onKeyEvent(int kind, int code)
{
    switch (kind) {
    case 0: return onKeyDown(code);
    case 1: return onKeyUp(code);
    case 2: return onChar(code);
    default: DEBUG_NOENTRY; return false;
    }
}

void Widget::setFocused(bool focused)
{
    if (focused)
        onFocusGained();
    else
        onFocusLost();
}

void Widget::keyboardLayoutChanged(const std::string& oldLayout, const std::string& newLayout)
{
    onKeyboardLayoutChangeImpl(oldLayout, newLayout);
    for (Widget* child : children_)
        child->keyboardLayoutChanged(oldLayout, newLayout);
}

void Widget::notifyClick()
{
    // The notice carries nothing but the id, so a widget without one has nothing to report.
    if (id_)
        manager_.notifyClick(*id_);
}

void Widget::notifyChanged()
{
    if (id_)
        manager_.notifyChanged(*id_);
}

void Widget::startDrag(bool needAutoMove) { manager_.onWidgetDrag(this, needAutoMove); }

void Widget::lockEventsOnSelf() { manager_.lockEventsOnWidget(this); }

void Widget::unlockEventsOnSelf()
{
    // Only the holder may release the lock; otherwise this call would end a lock that belongs to
    // another widget.
    if (manager_.getLockedWidget() == this)
        manager_.lockEventsOnWidget(nullptr);
    else
        DEBUG_NOENTRY;
}

void Widget::registerShortcut(const ShortcutKey& key, Widget* widget)
{
    manager_.registerButtonShortcut(key.kind, key.code, widget);
}

void Widget::unregisterShortcut(const ShortcutKey& key, Widget* widget)
{
    manager_.unregisterButtonShortcut(key.kind, key.code, widget);
}

// Loading

void Widget::load(const TiXmlElement& element, const std::string& path)
{
    if (const char* id = element.Attribute("id"))
        setId(WidgetId(std::string(id)));
    // A missing attribute here means the default, not the present value, so a second load sets
    // both flags anew. Position and size below keep what they have.
    setVisible(TiXmlExt::readAttr<bool>(&element, "visible", true));
    setTransparent(TiXmlExt::readAttr<bool>(&element, "transparent", false));

    if (const TiXmlElement* position = element.FirstChildElement("position")) {
        setX(TiXmlExt::readAttr<int>(position, "x", x_));
        setY(TiXmlExt::readAttr<int>(position, "y", y_));
        setZ(TiXmlExt::readAttr<float>(position, "z", z_));
    }
    if (const TiXmlElement* size = element.FirstChildElement("size")) {
        // A stated size ends following the content on that axis, and this must come before the
        // fallbacks below are chosen. With only height 40 given, a width that follows the content
        // falls back to the content's width, while the height becomes a fixed 40.
        if (size->Attribute("width"))
            setWidthFromContent(false);
        if (size->Attribute("height"))
            setHeightFromContent(false);
        const int width = widthFromContent_ ? getWidthFromContent() : width_;
        const int height = heightFromContent_ ? getHeightFromContent() : height_;
        setWidth(static_cast<int>(TiXmlExt::readAttr<unsigned>(size, "width", static_cast<unsigned>(width))));
        setHeight(static_cast<int>(TiXmlExt::readAttr<unsigned>(size, "height", static_cast<unsigned>(height))));
    }
    if (const TiXmlElement* rotation = element.FirstChildElement("rotationZ")) {
        // The factor is pi / 180, so 90 degrees are stored as about 1.5708 radians.
        if (rotation->Attribute("degrees"))
            setRotationZ(TiXmlExt::readAttrChecked<float>(rotation, "degrees") * 0.017453292f);
    }
    for (const TiXmlElement* particles = element.FirstChildElement("particles"); particles;
         particles = TiXmlExt::nextSameSibling(particles)) {
        const std::string src = TiXmlExt::readAttrChecked<std::string>(particles, "src");
        addParticles(src, TiXmlExt::readAttr<double>(particles, "presim", 0.0));
    }
    // Runs over every child element, including those read above; where the factory answers null,
    // nothing is added. Document order becomes child order, so later elements are hit first.
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        if (Widget* widget = WidgetFactory::instance().create(manager_, *child, path))
            addChild(widget);
}

void Widget::addParticles(const std::string& path, double presim)
{
    // An edit of the effect's layout reloads a GUI read from a layout, and
    // with it the effect.
    if (!manager_.getSourcePath().empty())
        manager_.addDependency(path);
    if (ParticleMesh::Component* component = SceneUtils::loadParticlesComponent(path, presim))
        getSceneNode()->attachComponent(component);
}

void Widget::include(const std::string& path)
{
    // addChild copes with both a null answer and a dissolving widget, whose children then join
    // this one directly.
    addChild(WidgetFactory::readIncludedFile(manager_, path, "Widget::include()"));
}

}  // namespace Gui
