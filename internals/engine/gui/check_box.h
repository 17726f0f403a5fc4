#pragma once
// The two-valued button: a renderable widget with the four pointer states of
// a button, a checked flag each click toggles, a view per state and value,
// influences for entering and leaving each state in three groups (whatever
// the value, while unchecked, while checked) and for checking and
// unchecking, and an optional click mask.  A click reports both a click and
// a change for the check box's id.  It starts unchecked.  Tag "checkbox".
//
// Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "engine/gui/click_mask.h"
#include "engine/gui/influence.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/renderable_widget.h"

namespace Gui {

class CheckBox : public RenderableWidget {
public:
    enum State { Normal = 0, Hover = 1, Clicked = 2, Disabled = 3 };
    enum StateEvent { OnEnter = 0, OnLeave = 1 };
    static constexpr int cbsCount = 4;
    static constexpr int cbseCount = 2;

    // The name of a view or influence group: "normal", "normal_checked",
    // "normal_common", ... with "checked_common" for the common group of
    // hover.  A common name with `checked` set fails the debug check; a
    // state above 3 gives null.
    static const char* getStateName(bool checked, int state, bool common);
    static const char* getStateEventName(int stateEvent);

    // Normal, unchecked, no view shown, the hidden click mask
    // "__gui_checkbox_mask__" under the check box's node.
    explicit CheckBox(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~CheckBox() override;

    // Its template, the common and renderable attributes, then "view",
    // "mask", "influence" and "enabled".
    void load(const TiXmlElement& element, const std::string& path);

    void enable();
    void disable();
    int getState() const { return state_; }
    bool isChecked() const { return checked_; }
    // Leave influences (common, then the value's group) of the old state,
    // the view of (new state, value) when there is one, enter influences.
    void setState(int state);
    // The value influences, the leave list of the state in the old value's
    // group, the view of (state, new value) when there is one, the enter
    // list in the new value's group.  Reports nothing to the callbacks.
    void setChecked(bool checked);

    void setStateView(bool checked, int state, const IntrusivePtr<RenderableResource>& view);
    IntrusivePtr<RenderableResource> getStateView(int state, bool checked) const;
    void clearStateViews();

    // To the common group when `checked` is empty, else to the value's group.
    void addInfluence(std::optional<bool> checked, int state, int stateEvent, const IntrusivePtr<Influence>& influence);
    // "onCheck" (true) or "onUncheck" (false).
    void addCheckInfluence(bool checked, const IntrusivePtr<Influence>& influence);
    void clearInfluences();
    void applyInfluences(bool withCommon, bool checked, int state, int stateEvent);

    void setMaskTexture(TextureInst* textureInst) { mask_.setTexture(textureInst); }
    void clearMaskTexture() { mask_.clearTexture(); }
    TextureInst* getMaskTexture() const { return mask_.getTexture(); }
    bool hasMaskTexture() const { return mask_.hasTexture(); }
    void setMaskWidth(unsigned width) { mask_.setWidth(width); }
    void setMaskHeight(unsigned height) { mask_.setHeight(height); }
    void resetMaskWidth() { mask_.resetWidth(); }
    void resetMaskHeight() { mask_.resetHeight(); }

    // Toggles the value while still clicked, then hover or normal by the
    // last pointer position, then reports a click and a change.
    void onClick();

    void onMouseEnter() override;
    void onMouseLeave() override;
    bool hitTest(int x, int y) override;
    bool isEnabled() const override { return state_ != Disabled; }
    bool onMouseLeftButtonDown(int x, int y) override;
    bool onMouseLeftButtonUp(int x, int y) override;

private:
    using List = std::vector<IntrusivePtr<Influence>>;
    static size_t index(int state, int stateEvent) { return size_t(state) * cbseCount + size_t(stateEvent); }
    // Shows the view of (state, value) when there is one.
    void showView(int state, bool checked);
    bool hitsLastPointer();

    int state_ = Normal;
    bool checked_ = false;
    int viewState_ = Normal;
    bool viewChecked_ = false;
    IntrusivePtr<RenderableResource> views_[2][cbsCount];  // by value, then state
    IntrusivePtr<RenderableResource> shownView_;
    List common_[cbsCount * cbseCount];
    List byValue_[2][cbsCount * cbseCount];  // unchecked, checked
    List onValue_[2];                        // "onUncheck", "onCheck"
    ClickMask mask_;
};

}  // namespace Gui
