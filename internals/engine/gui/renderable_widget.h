#pragma once
// The widget drawn by one textured sprite of its manager's 2D scene: images,
// buttons, check boxes, sliders and progress indicators derive from it.  Its
// size can follow the sprite's picture, its hit test is the sprite's (the
// point must fall on a set texel of the picture's hit mask), and it carries
// an alpha, a pivot and a material.  What it shows is a texture instance or
// animation sets played by its node's animation controller.
//
// A plain renderable widget never counts as enabled (isEnabled stays
// false): the kinds that take clicks say otherwise.
//
// Main thread only.

#include <optional>
#include <string>

#include "animation/animation_set.h"
#include "engine/gui/widget.h"

class SceneNode;
class SceneObject2d;
class TextureFramePlain;
class TextureInst;

namespace Gui {

class RenderableWidget : public Widget {
public:
    // Makes its sprite in the manager's scene, named after the id's group
    // text (empty without id), drawn with "materials/quad_tex"; alpha 1,
    // pivot (0, 0).
    explicit RenderableWidget(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~RenderableWidget() override;

    SceneObject2d& getSprite() const;

    // 0 to 1 (debug check); marks the widget dirty when it changes.
    void setAlpha(float alpha);
    float getAlpha() const { return alpha_; }
    // Stored and marked dirty when changed; pushed to the sprite every update.
    void setPivotX(int x);
    void setPivotY(int y);
    void setPivot(int x, int y);
    int getPivotX() const { return pivotX_; }
    int getPivotY() const { return pivotY_; }

    // The sprite's texture; null clears it.
    void setTexture(TextureInst* textureInst);
    TextureInst* getTexture() const;

    // With `removeOthers` every animation-set instance of the node goes
    // first; then, when a set is given, a new instance of it (telling
    // `callback`, not owned) is added with weight 1 and started.  Answers
    // whether the controller started it; false when no set is given.
    bool playAnimationSet(AnimationSet<SceneNode>* set, bool removeOthers, AnimationSetCallback<SceneNode>* callback);
    // The old set's instance leaves the controller; the new set is added
    // with weight 1 and started without callback.
    void replaceAnimationSet(AnimationSet<SceneNode>* oldSet, AnimationSet<SceneNode>* newSet);
    // Every animation-set instance and the texture go.
    void removeAllResources();

    // The renderable part of a widget element only: "pivot" (x and y
    // required) and "material" (src required, resolved against `path`).
    // The kinds' loaders call it after Widget::load.
    void load(const TiXmlElement& element, const std::string& path);

    bool hitTest(int x, int y) override;
    // The size of the current frame's picture; 0 without a texture.
    int getWidthFromContent() override;
    int getHeightFromContent() override;

protected:
    // On a sprite the caller made.
    RenderableWidget(GuiManager& manager, const std::optional<WidgetId>& id, SceneObject2d* sprite);

    void updateImpl(double dt, bool wasDirty) override;

    // The plain picture of the instance's current frame; null without an
    // instance or frames.
    static const TextureFramePlain* currentPicture(const TextureInst* inst);

private:
    SceneObject2d* sprite_;
    int pivotX_ = 0;
    int pivotY_ = 0;
    float alpha_ = 1.0f;
};

}  // namespace Gui
