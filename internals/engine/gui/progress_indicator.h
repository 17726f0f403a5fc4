#pragma once
// The widget that shows an integer progress by choosing among key-frame
// views (see ProgressIndicatorView): by its mode it shows a view only at its
// exact value (none, own), the nearest view, the view below, the view above,
// or a view interpolated between the two around the progress (lerp).  The
// chosen view sets the sprite's picture, position, depth, size, rotation and
// alpha; what a view leaves out comes from the widget itself.  Gauges are
// built this way.  Tag "progress".
//
// Unlike other renderable widgets it has no pivot and its size never
// follows the picture: the views size the sprite.  The position and
// rotation a view gives are kept on the sprite in every frame until another
// view is applied.
//
// Main thread only.

#include <optional>
#include <vector>

#include "engine/gui/progress_indicator_view.h"
#include "engine/gui/renderable_widget.h"
#include "math/math_types.h"

namespace Gui {

class ProgressIndicator : public RenderableWidget {
public:
    enum ViewMode { None = 0, Own, Nearest, NearestBelow, NearestAbove, Lerp };

    explicit ProgressIndicator(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~ProgressIndicator() override;

    // A different value is stored (the old one remembered) and marks the
    // widget dirty; the same value changes nothing.
    void setProgress(int progress);
    int getProgress() const { return progress_; }
    // Added in progress order (a second view of one progress is a debug
    // check, and stays); marks the widget dirty.
    void addProgressView(const ProgressIndicatorView& view);
    const std::vector<ProgressIndicatorView>& getProgressViews() const { return progressViews_; }
    // Both mark the widget dirty when the value changes.
    void setViewMode(int mode);
    int getViewMode() const { return mode_; }
    void setOwnResource(const IntrusivePtr<RenderableResource>& resource);
    // Whether the picture is drawn one texel per pixel rather than stretched.
    void setIdentityScale(bool identityScale) { identityScale_ = identityScale; }
    bool isIdentityScale() const { return identityScale_; }
    const std::optional<ProgressIndicatorView>& getCurrentView() const { return currentView_; }

    // The view the mode shows at the progress; empty when there are no
    // views, and empty with the noentry debug check when the mode cannot
    // serve the progress.
    std::optional<ProgressIndicatorView> chooseView() const;
    // The widget's own state, overridden by what the view gives, pushed to
    // the sprite.
    void applyView(const std::optional<ProgressIndicatorView>& view);

    // Its template first, the common and renderable children, then "file"
    // (a picture applied at once, not kept), "identity_scale", "views"
    // (attribute "default": the mode, "none" when absent; a bad word throws
    // ExceptionXml_BadValueFormat; children "view") and "state" (progress).
    void load(const TiXmlElement& element, const std::string& path);

protected:
    // Only when dirty: chooses again when the progress changed since the
    // last successful choice, and applies the current view.
    void updateImpl(double dt, bool wasDirty) override;

private:
    int mode_ = None;
    IntrusivePtr<RenderableResource> ownResource_;
    std::vector<ProgressIndicatorView> progressViews_;
    std::optional<ProgressIndicatorView> currentView_;
    int progress_ = 0;
    std::optional<int> lastProgress_;
    bool identityScale_ = true;
    // What the last applied view put on the sprite, pushed again every
    // frame over the widget's own position and rotation.
    std::optional<Vector3> shownPosition_;
    float shownRotation_ = 0.0f;
};

}  // namespace Gui
