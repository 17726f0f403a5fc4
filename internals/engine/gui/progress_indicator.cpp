/*
 * Turns an integer progress into the look of one sprite. Setters and the loader change fields and
 * mark the widget dirty; the next update chooses a view if the progress is new, then lays that
 * view over the widget's own state and pushes the result to the sprite. On clean frames only the
 * position and rotation last shown are pushed again. The choice relies on the view list being
 * sorted by progress.
 */
#include "engine/gui/progress_indicator.h"

#include <algorithm>
#include <cmath>

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/gui_exception.h"
#include "engine/gui/widget_factory.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

// The index of a word is its ViewMode value, so the order must match the enum: "lerp" is at index
// 5, which is Lerp.
const char* const kModeNames[] = {"none", "own", "nearest", "nearest_below", "nearest_above", "lerp"};

int modeFromString(const std::string& word)
{
    for (int mode = 0; mode < static_cast<int>(std::size(kModeNames)); ++mode)
        if (word == kModeNames[mode])
            return mode;
    throw ExceptionXml_BadValueFormat();
}

}  // namespace

ProgressIndicator::ProgressIndicator(GuiManager& manager, const std::optional<WidgetId>& id)
    : RenderableWidget(manager, id)
{
}

ProgressIndicator::~ProgressIndicator()
{
    currentView_.reset();
    progressViews_.clear();
    ownResource_.reset();
}

void ProgressIndicator::setProgress(int progress)
{
    if (progress == progress_)
        return;
    // The old value differs from the new one, which is what makes the next update choose a view
    // again.
    lastProgress_ = progress_;
    progress_ = progress;
    markDirty();
}

// The list is sorted after every addition because chooseView takes the front as the lowest view,
// the back as the highest, and neighbours as the two around a progress.
void ProgressIndicator::addProgressView(const ProgressIndicatorView& view)
{
    DEBUG_CHECK(std::find(progressViews_.begin(), progressViews_.end(), view) == progressViews_.end());
    progressViews_.push_back(view);
    // Stable: views of one progress keep the order they came in.
    std::stable_sort(progressViews_.begin(), progressViews_.end());
    markDirty();
}

void ProgressIndicator::setViewMode(int mode)
{
    if (mode != mode_) {
        mode_ = mode;
        markDirty();
    }
}

void ProgressIndicator::setOwnResource(const IntrusivePtr<RenderableResource>& resource)
{
    if (resource != ownResource_) {
        ownResource_ = resource;
        markDirty();
    }
}

std::optional<ProgressIndicatorView> ProgressIndicator::chooseView() const
{
    if (progressViews_.empty())
        return std::nullopt;
    // Views count in unsigned values, so a negative progress turns into a very large one: -1
    // becomes 4294967295, and nearest_below then gives the last view.
    const uint32_t p = static_cast<uint32_t>(progress_);
    const ProgressIndicatorView& first = progressViews_.front();
    const ProgressIndicatorView& last = progressViews_.back();
    // Progress at or outside the ends is settled before the walk. With views at 10 and 20,
    // progress 4 gives the view at 10 in these three modes, while nearest_below has nothing to
    // show and ends at the debug check.
    if ((mode_ == Nearest || mode_ == NearestAbove || mode_ == Lerp) && first.progress_ >= p)
        return first;
    if ((mode_ == Nearest || mode_ == NearestBelow || mode_ == Lerp) && last.progress_ <= p)
        return last;
    for (size_t i = 0; i + 1 < progressViews_.size(); ++i) {
        const ProgressIndicatorView& lower = progressViews_[i];
        const ProgressIndicatorView& upper = progressViews_[i + 1];
        // An exact match is taken in every mode, and it is the only way modes none and own find a
        // view here.
        if (lower.progress_ == p)
            return lower;
        if (upper.progress_ == p)
            return upper;
        // Strictly between the two, as ProgressIndicatorView::lerp requires; its division by their
        // distance therefore never meets zero.
        if (lower.progress_ < p && p < upper.progress_) {
            switch (mode_) {
            case Nearest:
                // A tie goes to the lower view: between 10 and 20, progress 15 shows the view at
                // 10 and 16 the one at 20.
                return (upper.progress_ - p) < (p - lower.progress_) ? upper : lower;
            case NearestBelow:
                return lower;
            case NearestAbove:
                return upper;
            case Lerp:
                return ProgressIndicatorView::lerp(lower, upper, p);
            default:
                break;
            }
        }
    }
    // A single view at another value than the progress, in modes none and
    // own, is not caught by the walk either.
    if (progressViews_.size() == 1 && first.progress_ == p)
        return first;
    DEBUG_NOENTRY;
    return std::nullopt;
}

void ProgressIndicator::applyView(const std::optional<ProgressIndicatorView>& view)
{
    SceneObject2d& sprite = getSprite();
    Vector3 position(static_cast<float>(getX()), static_cast<float>(getY()), getZ());
    float rotation = getRotationZ();
    float alpha = getAlpha();
    // An empty size means that the sprite takes its size from the picture.
    std::optional<unsigned> width;
    std::optional<unsigned> height;
    if (!isWidthFromContent())
        width = static_cast<unsigned>(getWidth());
    if (!isHeightFromContent())
        height = static_cast<unsigned>(getHeight());
    // Mode none has no fallback picture; the other modes use the own resource when the view brings
    // none.
    IntrusivePtr<RenderableResource> resource = mode_ == None ? IntrusivePtr<RenderableResource>() : ownResource_;

    if (view) {
        if (view->resource_)
            resource = view->resource_;
        if (view->x_)
            position.x = static_cast<float>(*view->x_);
        if (view->y_)
            position.y = static_cast<float>(*view->y_);
        if (view->z_)
            position.z = *view->z_;
        if (view->rotation_)
            rotation = *view->rotation_;
        if (view->alpha_)
            alpha = *view->alpha_;
        // A view's picture without a size brings its own size.
        if (view->width_)
            width = view->width_;
        else if (view->resource_)
            width.reset();
        if (view->height_)
            height = view->height_;
        else if (view->resource_)
            height.reset();
    }

    // Applied before the texture rectangle is worked out, since the frame read there must be the
    // new picture's. Without a resource the picture already on the widget stays, such as one
    // loaded from "file".
    if (resource)
        resource->applyTo(*this);
    sprite.setPosition(position);
    sprite.markTransformDirty();
    if (width)
        sprite.setWidth(static_cast<float>(*width));
    else
        sprite.resetWidth();
    if (height)
        sprite.setHeight(static_cast<float>(*height));
    else
        sprite.resetHeight();

    float u = 1.0f;
    float v = 1.0f;
    // The rectangle grows with the size instead of the picture being stretched: a width of 50 on a
    // frame 200 wide gives u = 0.25, the first quarter at its natural scale. A frame with a zero
    // side keeps 1, which avoids dividing by zero.
    if (identityScale_) {
        const TextureFramePlain* texFrame = currentPicture(getTexture());
        DEBUG_CHECK(texFrame);
        if (texFrame && texFrame->getWidth() > 0 && texFrame->getHeight() > 0) {
            // A size that follows the picture is the frame's own, which the
            // sprite takes only at its next update.
            u = width ? static_cast<float>(*width) / static_cast<float>(texFrame->getWidth()) : 1.0f;
            v = height ? static_cast<float>(*height) / static_cast<float>(texFrame->getHeight()) : 1.0f;
        }
    }
    sprite.setTexRect(0.0f, 0.0f, u, v);

    // A turn about the z axis as a quaternion takes half the angle: rotation 0 gives (0, 0, 0, 1),
    // half a turn about (0, 0, 1, 0).
    sprite.setRotation(quaternion(0.0f, 0.0f, std::sin(rotation * 0.5f), std::cos(rotation * 0.5f)));
    sprite.markTransformDirty();
    sprite.setAlphaBase(alpha);
    shownPosition_ = position;
    shownRotation_ = rotation;
}

void ProgressIndicator::updateImpl(double, bool wasDirty)
{
    if (!wasDirty) {
        // The widget's base update put its own position and rotation on the
        // sprite; the shown view's stay.
        if (shownPosition_) {
            SceneObject2d& sprite = getSprite();
            sprite.setPosition(*shownPosition_);
            sprite.setRotation(
                quaternion(0.0f, 0.0f, std::sin(shownRotation_ * 0.5f), std::cos(shownRotation_ * 0.5f)));
            sprite.markTransformDirty();
        }
        return;
    }
    // lastProgress_ starts empty, so the first dirty update chooses even at progress 0. A choice
    // that finds nothing leaves it unchanged, and the next dirty update tries again.
    if (!lastProgress_ || *lastProgress_ != progress_) {
        currentView_ = chooseView();
        if (currentView_)
            lastProgress_ = progress_;
    }
    // Applied even when the view is the same, because the widget's own values may have changed
    // where the view leaves them out.
    applyView(currentView_);
}

void ProgressIndicator::load(const TiXmlElement& element, const std::string& path)
{
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    RenderableWidget::load(element, path);
    if (const TiXmlElement* file = element.FirstChildElement("file")) {
        const std::string src = TiXmlExt::readAttrChecked<std::string>(file, "src");
        RenderableResource::create(BoostExt::resolvePath(path, src.c_str()))->applyTo(*this);
    }
    // The field's default of true holds for indicators made in code; loading an element without
    // this child switches to stretching.
    setIdentityScale(element.FirstChildElement("identity_scale") != nullptr);
    if (const TiXmlElement* views = element.FirstChildElement("views")) {
        setViewMode(modeFromString(TiXmlExt::readAttr(views, "default", "none")));
        for (const TiXmlElement* child = views->FirstChildElement("view"); child;
             child = child->NextSiblingElement("view")) {
            ProgressIndicatorView view;
            ProgressIndicatorView::load(view, *child, path);
            addProgressView(view);
        }
    }
    // The value is read as unsigned, then stored as int; without this child the progress stays as
    // it was.
    if (const TiXmlElement* state = element.FirstChildElement("state"))
        setProgress(static_cast<int>(TiXmlExt::readAttrChecked<uint32_t>(state, "progress")));
}

}  // namespace Gui
