/*
 * Carries a widget's state over to the one sprite that draws it. Alpha and pivot are stored, mark
 * the widget dirty and reach the sprite in updateImpl; textures, materials and animation sets go
 * to the sprite or its controller at once. Size runs either way: from sprite to widget on an axis
 * that follows the content, from widget to sprite on a fixed one.
 */
#include "engine/gui/renderable_widget.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/gui_manager.h"
#include "engine/material.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

SceneObject2d* makeSprite(GuiManager& manager, const std::optional<WidgetId>& id)
{
    return SceneObject2d::create(&manager.getScene(), Name<SceneNode>(id ? id->getGroupName() : std::string()));
}

}  // namespace

// Delegates so that the sprite, made first, can serve both as the base class's scene node and as
// sprite_.
RenderableWidget::RenderableWidget(GuiManager& manager, const std::optional<WidgetId>& id)
    : RenderableWidget(manager, id, makeSprite(manager, id))
{
}

RenderableWidget::RenderableWidget(GuiManager& manager, const std::optional<WidgetId>& id, SceneObject2d* sprite)
    : Widget(manager, id, sprite), sprite_(sprite)
{
}

// Nothing to delete here: sprite_ is also the base class's node, which ~Widget destroys.
RenderableWidget::~RenderableWidget() = default;

const TextureFramePlain* RenderableWidget::currentPicture(const TextureInst* inst)
{
    // A texture without frames has no current frame to ask for, so it counts as no picture.
    if (!inst || !inst->getTexture() || inst->getTexture()->getNumFrames() == 0)
        return nullptr;
    const TextureFramePlain* plain = const_cast<TextureInst*>(inst)->getCurrentFrame().asPlain();
    DEBUG_CHECK(plain);
    return plain;
}

SceneObject2d& RenderableWidget::getSprite() const { return *sprite_; }

void RenderableWidget::setAlpha(float alpha)
{
    DEBUG_CHECK((alpha >= 0.0f) && (alpha <= 1.0f));
    if (alpha != alpha_) {
        alpha_ = alpha;
        markDirty();
    }
}

void RenderableWidget::setPivotX(int x)
{
    if (x != pivotX_) {
        pivotX_ = x;
        markDirty();
    }
}

void RenderableWidget::setPivotY(int y)
{
    if (y != pivotY_) {
        pivotY_ = y;
        markDirty();
    }
}

void RenderableWidget::setPivot(int x, int y)
{
    setPivotX(x);
    setPivotY(y);
}

void RenderableWidget::setTexture(TextureInst* textureInst)
{
    if (textureInst)
        sprite_->setTexture(textureInst);
    else
        sprite_->clearTexture();
}

TextureInst* RenderableWidget::getTexture() const
{
    return sprite_->hasTexture() ? sprite_->getTexture() : nullptr;
}

bool RenderableWidget::playAnimationSet(AnimationSet<SceneNode>* set, bool removeOthers,
                                        AnimationSetCallback<SceneNode>* callback)
{
    SceneNode::Controller& controller = sprite_->getAnimationController();
    // Removal comes before the null test, so a null set with removeOthers simply stops everything
    // the node was playing.
    if (removeOthers)
        controller.removeAllAnimationSets();
    if (!set)
        return false;
    // The instance is added first because the call that starts it names only the set.
    controller.addAnimationSet(set->createInst(callback, false), 1.0f);
    return controller.playAnimationSet(set, std::nullopt, true);
}

// Unlike playAnimationSet with removeOthers, this leaves unrelated sets on the controller. With
// one argument null it is a plain removal or a plain addition.
void RenderableWidget::replaceAnimationSet(AnimationSet<SceneNode>* oldSet, AnimationSet<SceneNode>* newSet)
{
    SceneNode::Controller& controller = sprite_->getAnimationController();
    if (oldSet)
        controller.removeAnimationSet(oldSet);
    if (newSet) {
        controller.addAnimationSet(newSet->createInst(nullptr, false), 1.0f);
        controller.playAnimationSet(newSet, std::nullopt, true);
    }
}

void RenderableWidget::removeAllResources()
{
    sprite_->getAnimationController().removeAllAnimationSets();
    sprite_->clearTexture();
}

void RenderableWidget::load(const TiXmlElement& element, const std::string& path)
{
    if (const TiXmlElement* pivot = element.FirstChildElement("pivot"))
        setPivot(TiXmlExt::readAttrChecked<int>(pivot, "x"), TiXmlExt::readAttrChecked<int>(pivot, "y"));
    if (const TiXmlElement* material = element.FirstChildElement("material")) {
        const std::string src = TiXmlExt::readAttrChecked<std::string>(material, "src");
        // Without a material manager the src attribute is still required, but the sprite keeps the
        // material it has.
        if (MaterialMan* materials = MaterialMan::existing())
            sprite_->setMaterial(materials->loadResource(BoostExt::resolvePath(path, src.c_str()).c_str()));
    }
}

bool RenderableWidget::hitTest(int x, int y)
{
    return sprite_->hitTest(static_cast<float>(x), static_cast<float>(y));
}

int RenderableWidget::getWidthFromContent()
{
    // Asks the picture and not the sprite, so the answer does not depend on an update having run;
    // Widget::load and getScreenRect call this at other times.
    const TextureFramePlain* picture = currentPicture(getTexture());
    return picture ? picture->getWidth() : 0;
}

int RenderableWidget::getHeightFromContent()
{
    const TextureFramePlain* picture = currentPicture(getTexture());
    return picture ? picture->getHeight() : 0;
}

void RenderableWidget::updateImpl(double, bool wasDirty)
{
    sprite_->setPivot(Vector2(static_cast<float>(pivotX_), static_cast<float>(pivotY_)));
    DEBUG_CHECK(!isVisible() || sprite_->isVisible());
    // update has cleared the dirty flag by now, so when the sprite's width differs from the stored
    // one, setWidth marks the widget dirty again and the next update is a dirty one too.
    if (isWidthFromContent())
        setWidth(static_cast<int>(sprite_->getWidth()));
    else if (wasDirty)
        sprite_->setWidth(static_cast<float>(static_cast<unsigned>(getWidth())));
    if (isHeightFromContent())
        setHeight(static_cast<int>(sprite_->getHeight()));
    else if (wasDirty)
        sprite_->setHeight(static_cast<float>(static_cast<unsigned>(getHeight())));
    else
        return;
    // A clean update gets this far only when the height follows the content. Alpha is handed over
    // on dirty updates alone, which setAlpha ensures after a change.
    if (wasDirty)
        sprite_->setAlphaBase(alpha_);
}

}  // namespace Gui
