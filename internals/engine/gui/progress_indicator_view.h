#pragma once
// One key frame of a progress indicator: the progress value it belongs to
// and what it sets on the widget at that value (a picture, position, depth,
// size, rotation and alpha, each only when given).  Views compare and order
// by progress alone.  A value type; its picture is held by counted
// reference.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/gui/renderable_resource.h"
#include "intrusive_ptr/intrusive_ptr.h"

class TiXmlElement;

namespace Gui {

struct ProgressIndicatorView {
    uint32_t progress_ = 0;
    IntrusivePtr<RenderableResource> resource_;
    std::optional<int> x_;
    std::optional<int> y_;
    std::optional<float> z_;
    std::optional<unsigned> width_;
    std::optional<unsigned> height_;
    // Radians about Z.
    std::optional<float> rotation_;
    std::optional<float> alpha_;

    bool operator==(const ProgressIndicatorView& other) const { return progress_ == other.progress_; }
    bool operator<(const ProgressIndicatorView& other) const { return progress_ < other.progress_; }

    // The view at `progress`, strictly between the two views' values (a
    // debug check; the value is computed all the same): the first view's
    // picture below halfway, the second's from halfway on, and each field
    // both views give, interpolated (whole numbers truncated toward zero).
    static ProgressIndicatorView lerp(const ProgressIndicatorView& pv1, const ProgressIndicatorView& pv2,
                                      uint32_t progress);

    // A "view" element: "progress" required; "src" (resolved against
    // `path`), "x", "y", "z", "width", "height", "rotationZ" (degrees) and
    // "alpha" optional.  Missing or unconvertible attributes throw the
    // TiXmlExt exceptions.
    static void load(ProgressIndicatorView& view, const TiXmlElement& element, const std::string& path);
};

}  // namespace Gui
