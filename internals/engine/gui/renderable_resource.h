#pragma once
// What a renderable widget shows in one of its visual states: a texture or
// an animation set, kept by counted reference.  Buttons, check boxes,
// sliders and progress indicators hold one per state and switch between
// them; influences apply them to other widgets.  Held by intrusive
// pointers.
//
// Main thread only.

#include <string>

#include "animation/animation_set.h"
#include "intrusive_ptr/intrusive_ptr.h"

class SceneNode;
class Texture;

namespace Gui {

class RenderableWidget;

class RenderableResource : public IntrusivePtrBase {
public:
    enum Kind { AnimationSetKind = 0, TextureKind = 1 };

    explicit RenderableResource(AnimationSet<SceneNode>* animationSet);
    explicit RenderableResource(Texture* texture);
    ~RenderableResource() override;

    // An animation set of that name when the animation-set manager finds or
    // loads one; otherwise the texture of that name (the texture manager's
    // default texture when none loads), so the answer is never null.
    static IntrusivePtr<RenderableResource> create(const std::string& name);

    Kind getKind() const { return kind_; }
    // The resource of the matching kind; the other kind throws std::bad_cast.
    AnimationSet<SceneNode>* getAnimationSet() const;
    Texture* getTexture() const;

    // An animation set is played on the widget in place of every other set
    // it plays; a texture is shown through a new instance.
    void applyTo(RenderableWidget& widget) const;
    // The set's instance leaves the widget's controller, or the texture is
    // cleared.
    void removeFrom(RenderableWidget& widget) const;
    // Removes the old resource (when there is one) and applies the new one
    // (when there is one).
    static void switchView(RenderableWidget& widget, const RenderableResource* oldView,
                           const RenderableResource* newView);

private:
    IntrusivePtr<AnimationSet<SceneNode>> animationSet_;
    IntrusivePtr<Texture> texture_;
    Kind kind_;
};

}  // namespace Gui
