/*
 * Reads one key-frame view from XML and computes the view between two others. A value that is not
 * given stays empty through both, which leaves it to the widget that shows the view.
 */
#include "engine/gui/progress_indicator_view.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

// Both values, mixed by t; empty unless both are given.
template <class T>
std::optional<T> mix(const std::optional<T>& a, const std::optional<T>& b, float t)
{
    if (!a || !b)
        return std::nullopt;
    // Whole-number types lose the fraction: widths 10 and 21 at t = 0.5 give 15.5, stored as 15.
    return static_cast<T>((1.0f - t) * static_cast<float>(*a) + t * static_cast<float>(*b));
}

template <class T>
void readOptional(const TiXmlElement& element, const char* name, std::optional<T>& out)
{
    if (element.Attribute(name))
        out = TiXmlExt::readAttrChecked<T>(&element, name);
}

}  // namespace

ProgressIndicatorView ProgressIndicatorView::lerp(const ProgressIndicatorView& pv1, const ProgressIndicatorView& pv2,
                                                  uint32_t progress)
{
    DEBUG_CHECK((pv1.progress_ < progress) && (pv2.progress_ > progress));
    // The unsigned differences need the order checked above. Between 10 and 20, progress 12 gives
    // t = 0.2.
    const float t = static_cast<float>(progress - pv1.progress_) / static_cast<float>(pv2.progress_ - pv1.progress_);
    ProgressIndicatorView view;
    view.progress_ = progress;
    // Pictures cannot be mixed, so they switch halfway; at exactly 0.5 the upper view's is taken.
    view.resource_ = t < 0.5f ? pv1.resource_ : pv2.resource_;
    view.x_ = mix(pv1.x_, pv2.x_, t);
    view.y_ = mix(pv1.y_, pv2.y_, t);
    view.z_ = mix(pv1.z_, pv2.z_, t);
    view.width_ = mix(pv1.width_, pv2.width_, t);
    view.height_ = mix(pv1.height_, pv2.height_, t);
    // Mixed as a plain number, not the shorter way round: from 350 to 10 degrees the midpoint is
    // 180.
    view.rotation_ = mix(pv1.rotation_, pv2.rotation_, t);
    view.alpha_ = mix(pv1.alpha_, pv2.alpha_, t);
    return view;
}

void ProgressIndicatorView::load(ProgressIndicatorView& view, const TiXmlElement& element, const std::string& path)
{
    view.progress_ = TiXmlExt::readAttrChecked<uint32_t>(&element, "progress");
    if (const char* src = element.Attribute("src"))
        view.resource_ = RenderableResource::create(BoostExt::resolvePath(path, src));
    readOptional(element, "x", view.x_);
    readOptional(element, "y", view.y_);
    readOptional(element, "z", view.z_);
    std::optional<int> size;
    readOptional(element, "width", size);
    if (size)
        view.width_ = static_cast<unsigned>(*size);
    size.reset();
    readOptional(element, "height", size);
    if (size)
        view.height_ = static_cast<unsigned>(*size);
    std::optional<float> degrees;
    readOptional(element, "rotationZ", degrees);
    // Degrees in the layout become radians here, as the sprite's rotation needs: 90 gives about
    // 1.5708.
    if (degrees)
        view.rotation_ = *degrees * 0.017453292f;
    readOptional(element, "alpha", view.alpha_);
}

}  // namespace Gui
