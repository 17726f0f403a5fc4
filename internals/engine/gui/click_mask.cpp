/*
 * Wraps a hidden sprite whose texture answers hit tests for a widget. Setters and load pass
 * texture and size straight to the sprite, and hitTest makes it visible just for the length of the
 * query. The owner is expected to ask hasTexture first, as CheckBox::hitTest does, and to use its
 * own picture otherwise.
 */
#include "engine/gui/click_mask.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/gui_manager.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

ClickMask::ClickMask(GuiManager& manager, SceneNode& parent, const char* name)
    : sprite_(SceneObject2d::create(&manager.getScene(), Name<SceneNode>(std::string(name))))
{
    sprite_->setVisible(false);
    parent.attachChild(sprite_);
}

bool ClickMask::hasTexture() const { return sprite_->hasTexture(); }

bool ClickMask::hitTest(int x, int y) const
{
    // Both visibility changes happen within this one call on the main thread, so no frame is drawn
    // with the mask showing.
    sprite_->setVisible(true);
    const bool hit = sprite_->hitTest(static_cast<float>(x), static_cast<float>(y));
    sprite_->setVisible(false);
    return hit;
}

void ClickMask::setTexture(TextureInst* textureInst)
{
    if (textureInst)
        sprite_->setTexture(textureInst);
    else
        sprite_->clearTexture();
}

void ClickMask::clearTexture() { sprite_->clearTexture(); }

TextureInst* ClickMask::getTexture() const { return sprite_->hasTexture() ? sprite_->getTexture() : nullptr; }

void ClickMask::setWidth(unsigned width) { sprite_->setWidth(static_cast<float>(width)); }
void ClickMask::setHeight(unsigned height) { sprite_->setHeight(static_cast<float>(height)); }
void ClickMask::resetWidth() { sprite_->resetWidth(); }
void ClickMask::resetHeight() { sprite_->resetHeight(); }

void ClickMask::load(const TiXmlElement& element, const std::string& path)
{
    const std::string src = TiXmlExt::readAttrChecked<std::string>(&element, "src");
    Texture* texture = TextureMan::instance()->loadResource(BoostExt::resolvePath(path, src.c_str()).c_str());
    // A null texture leaves the mask as it was, so a fresh one stays without a texture and the
    // check box falls back to its picture; the sizes below apply either way.
    if (texture)
        setTexture(IntrusivePtr<TextureInst>(texture->createInst()).get());
    if (element.Attribute("width"))
        setWidth(TiXmlExt::readAttrChecked<unsigned>(&element, "width"));
    if (element.Attribute("height"))
        setHeight(TiXmlExt::readAttrChecked<unsigned>(&element, "height"));
}

}  // namespace Gui
