#pragma once
// A knob dragged along a straight slide line.  Its value, 0 at the line's
// start to 1 at its end, places it: at every update its position becomes
// that point of the line (in its parent's coordinates), whatever the layout's
// "position" said.  While the knob is held it takes the GUI's event lock, so
// it follows the pointer anywhere, projected onto the line; each change of
// the value reports onChanged and the release reports onClick for its id.
//
// Like a button it has the states normal, hover, clicked and disabled with
// one view each and an optional click mask, but no influences, shortcuts or
// dragging.  A line of zero length (the default) keeps the value as it is.
//
// Tag "slider".  Main thread only.

#include <optional>
#include <string>

#include "engine/gui/click_mask.h"
#include "engine/gui/renderable_widget.h"
#include "intrusive_ptr/intrusive_ptr.h"
#include "math/math_types.h"

namespace Gui {

class RenderableResource;

class Slider : public RenderableWidget {
public:
    enum State { Normal = 0, Hover = 1, Clicked = 2, Disabled = 3, StateCount = 4 };

    // "normal", "hover", "clicked", "disabled"; null for another value.
    static const char* getStateName(int state);
    // "onEnter" for normal, "onLeave" for hover; null otherwise.
    static const char* getStateEventName(int state);

    explicit Slider(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~Slider() override;

    // Its template (which may name another), the common and renderable
    // attributes, then "view", "mask", "enabled" and "slideline".
    void load(const TiXmlElement& element, const std::string& path);

    void setSlideLineStart(float x, float y) { lineStart_ = Vector2(x, y); }
    void setSlideLineEnd(float x, float y) { lineEnd_ = Vector2(x, y); }
    const Vector2& getSlideLineStart() const { return lineStart_; }
    const Vector2& getSlideLineEnd() const { return lineEnd_; }

    float getValue() const { return value_; }
    // Reports nothing; the knob moves at the next update.  The caller keeps
    // it within 0 to 1.
    void setValue(float value) { value_ = value; }

    State getState() const { return state_; }
    // Shows the new state's view when it has one (else the shown view stays).
    void setState(State state);
    // Setting the current state's view shows it at once.
    void setStateView(int state, const IntrusivePtr<RenderableResource>& view);
    IntrusivePtr<RenderableResource> getStateView(int state) const;
    // From disabled only: hover when the last pointer position hits, else
    // normal.
    void enable();
    void disable();
    // Hover or normal by the last pointer position, then onClick of the id.
    void onClick();

    // The click mask: while it has a texture, hits follow the mask's picture
    // instead of the knob's.
    void setMaskTexture(TextureInst* textureInst) { mask_.setTexture(textureInst); }
    void clearMaskTexture() { mask_.clearTexture(); }
    TextureInst* getMaskTexture() const { return mask_.getTexture(); }
    bool hasMaskTexture() const { return mask_.hasTexture(); }
    void setMaskWidth(unsigned width) { mask_.setWidth(width); }
    void setMaskHeight(unsigned height) { mask_.setHeight(height); }
    void resetMaskWidth() { mask_.resetWidth(); }
    void resetMaskHeight() { mask_.resetHeight(); }

    void onMouseEnter() override;
    void onMouseLeave() override;
    bool hitTest(int x, int y) override;
    bool isEnabled() const override { return state_ != Disabled; }
    bool onMouseLeftButtonDown(int x, int y) override;
    bool onMouseLeftButtonUp(int x, int y) override;

protected:
    void updateImpl(double dt, bool wasDirty) override;

private:
    // Whether the knob is hit at the GUI's last pointer position.
    bool hitAtLastPointer();
    // The value of the line point nearest to where the held knob would be
    // if it followed the pointer freely.
    float valueFromPointer() const;

    State state_ = Normal;
    Vector2 lineStart_{0.0f, 0.0f};
    Vector2 lineEnd_{0.0f, 0.0f};
    float value_ = 0.0f;
    std::optional<Vector2> grabOffset_;
    IntrusivePtr<RenderableResource> views_[StateCount];
    IntrusivePtr<RenderableResource> shownView_;
    ClickMask mask_;
};

}  // namespace Gui
