#pragma once
// The push button: a renderable widget with four states (normal, hover,
// clicked, disabled), a view per state (a texture or an animation set),
// influences applied on entering and leaving each state, an optional click
// mask narrowing the area that reacts to the pointer, keyboard shortcuts
// registered with its manager while it is attached, and optional drag and
// drop.  A click is reported through the manager to the callbacks of the
// button's id; a press held longer than the start drag time on a
// drag-enabled button starts a drag instead.  Tag "button".
//
// Its shortcuts are registered with the manager while it sits in a tree,
// and a deleted button leaves no key of the manager pointing at it (the
// widget base takes it out of the manager's table).
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/gui/click_mask.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/influence.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/renderable_widget.h"

namespace Gui {

class Button : public RenderableWidget {
public:
    enum State { Normal = 0, Hover = 1, Clicked = 2, Disabled = 3 };
    enum StateEvent { OnEnter = 0, OnLeave = 1 };
    static constexpr int bsCount = 4;
    static constexpr int bseCount = 2;

    // "normal", "hover", "clicked", "disabled"; "onEnter", "onLeave".
    // Another value fails the debug check and gives null.
    static const char* getStateName(int state);
    static const char* getStateEventName(int stateEvent);

    // Normal, no view shown, the hidden click mask "__gui_button_mask__"
    // under the button's node.
    explicit Button(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~Button() override;

    // Its template, the common and renderable attributes, then "view",
    // "mask", "influence", "drag_and_drop", "enabled" and "shortcuts".  The
    // normal view shows at once, without the normal enter influences.
    void load(const TiXmlElement& element, const std::string& path);

    // From disabled only: hover when the last pointer position hits the
    // button, else normal.
    void enable();
    void disable();
    int getState() const { return state_; }
    // Leave influences of the old state, the new state's view (when it has
    // one; else the shown view stays), enter influences of the new state.
    void setState(int state);

    // Shown at once when the state is the current one or the one whose
    // view is shown; a null view is stored and changes nothing on screen.
    void setStateView(int state, const IntrusivePtr<RenderableResource>& view);
    IntrusivePtr<RenderableResource> getStateView(int state) const;
    // All four views go and nothing is shown; the view state stays.
    void clearStateViews();

    void addInfluence(int state, int stateEvent, const IntrusivePtr<Influence>& influence);
    void applyInfluences(int state, int stateEvent);
    void clearInfluences();

    // Registered with the manager at once; a key already in the list is
    // logged and ignored.
    void addShortcut(const ShortcutKey& key);
    // Unregistered; a key not in the list is logged.
    void removeShortcut(const ShortcutKey& key);
    void removeAllShortcuts();
    const std::vector<ShortcutKey>& getShortcuts() const { return shortcuts_; }

    void setMaskTexture(TextureInst* textureInst) { mask_.setTexture(textureInst); }
    void clearMaskTexture() { mask_.clearTexture(); }
    TextureInst* getMaskTexture() const { return mask_.getTexture(); }
    bool hasMaskTexture() const { return mask_.hasTexture(); }
    void setMaskWidth(unsigned width) { mask_.setWidth(width); }
    void setMaskHeight(unsigned height) { mask_.setHeight(height); }
    void resetMaskWidth() { mask_.resetWidth(); }
    void resetMaskHeight() { mask_.resetHeight(); }

    void setDragAndDropEnabled(bool enabled) { dragAndDrop_ = enabled; }
    bool isDragAndDropEnabled() const { return dragAndDrop_; }
    void setAutoMove(bool autoMove) { autoMove_ = autoMove; }
    bool isAutoMove() const { return autoMove_; }
    void setStartDragTime(double seconds) { startDragTime_ = seconds; }
    double getStartDragTime() const { return startDragTime_; }

    // Hover or normal by the last pointer position, the drag timer stopped,
    // the click reported for the id.
    void onClick();
    // Unless auto move is set, hover or normal as for a click; the drag
    // timer stopped, the manager's drag started.
    void onDrag();

    void onMouseEnter() override;
    void onMouseLeave() override;
    void onDetached(Widget* oldParent) override;
    void onAttached(Widget* newParent) override;
    // The click mask's texture while it has one, else the picture's mask.
    bool hitTest(int x, int y) override;
    bool isEnabled() const override { return state_ != Disabled; }
    bool onMouseLeftButtonDown(int x, int y) override;
    bool onMouseLeftButtonUp(int x, int y) override;

protected:
    // The renderable update, then the drag timer.
    void updateImpl(double dt, bool wasDirty) override;

private:
    bool hitsLastPointer();

    int state_ = Normal;
    int viewState_ = Normal;
    IntrusivePtr<RenderableResource> stateViews_[bsCount];
    IntrusivePtr<RenderableResource> shownView_;
    std::vector<IntrusivePtr<Influence>> influences_[bsCount * bseCount];
    ClickMask mask_;
    bool dragAndDrop_ = false;
    bool autoMove_ = false;
    double startDragTime_ = 0.1;
    double dragTimer_ = 0.0;
    std::vector<ShortcutKey> shortcuts_;
};

}  // namespace Gui
