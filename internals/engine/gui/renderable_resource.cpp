/*
 * Lets one object stand for either an animation set or a texture, and puts it on a widget or takes
 * it off again. The constructor that ran fixes the kind, and later calls branch on it: sets go
 * through the animation controller of the widget's sprite, textures through the sprite itself.
 */
#include "engine/gui/renderable_resource.h"

#include <typeinfo>

#include "engine/animation_set_man.h"
#include "engine/gui/renderable_widget.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"

namespace Gui {

RenderableResource::RenderableResource(AnimationSet<SceneNode>* animationSet)
    : animationSet_(animationSet), kind_(AnimationSetKind)
{
    DEBUG_CHECK(animationSet_);
}

RenderableResource::RenderableResource(Texture* texture) : texture_(texture), kind_(TextureKind)
{
    DEBUG_CHECK(texture_);
}

RenderableResource::~RenderableResource() = default;

IntrusivePtr<RenderableResource> RenderableResource::create(const std::string& name)
{
    // Sets are asked first, so a name known to both managers yields the animation set.
    if (AnimationSetMan* sets = AnimationSetMan::existing())
        if (AnimationSet<SceneNode>* set = sets->findOrLoadResource(name.c_str()))
            return IntrusivePtr<RenderableResource>(new RenderableResource(set));
    return IntrusivePtr<RenderableResource>(new RenderableResource(TextureMan::instance()->loadResource(name.c_str())));
}

AnimationSet<SceneNode>* RenderableResource::getAnimationSet() const
{
    if (kind_ != AnimationSetKind)
        throw std::bad_cast();
    return animationSet_.get();
}

Texture* RenderableResource::getTexture() const
{
    if (kind_ != TextureKind)
        throw std::bad_cast();
    return texture_.get();
}

void RenderableResource::applyTo(RenderableWidget& widget) const
{
    if (kind_ == AnimationSetKind) {
        widget.playAnimationSet(animationSet_.get(), true, nullptr);
        return;
    }
    // The temporary pointer drops its reference at the end of the statement; from then on the
    // instance lives by the reference the sprite holds.
    if (texture_)
        widget.setTexture(IntrusivePtr<TextureInst>(texture_->createInst()).get());
}

void RenderableResource::removeFrom(RenderableWidget& widget) const
{
    if (kind_ == AnimationSetKind)
        widget.getSprite().getAnimationController().removeAnimationSet(animationSet_.get());
    else
        widget.getSprite().clearTexture();
}

void RenderableResource::switchView(RenderableWidget& widget, const RenderableResource* oldView,
                                    const RenderableResource* newView)
{
    // The old view must go first: removed after the new one, a texture would take the picture just
    // set with it, and a set used by both views would be stopped right after it started.
    if (oldView)
        oldView->removeFrom(widget);
    if (newView)
        newView->applyTo(widget);
}

}  // namespace Gui
