/*
 * Turns layout elements into changes of other widgets: visibility, text colour, texture and
 * animation. createFromXml builds a tree in which an element's tag name is the target's id and its
 * child elements are the influences to apply once its animation finishes. The target is looked up
 * under the manager's root at each apply, so it need not exist while the layout is read. The
 * finish callback carries the manager from apply to those children.
 */
#include "engine/gui/influence.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/animation_set_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/hex_color.h"
#include "engine/gui/label.h"
#include "engine/gui/renderable_widget.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

const char kClassName[] = "Gui::Influence";

}  // namespace

Influence::Influence() : onFinishCallback_(this) {}

Influence::~Influence() = default;

const WidgetId& Influence::getTargetId() const
{
    // The result is a reference, so a missing id is answered with a static empty one that outlives
    // the call.
    DEBUG_CHECK(targetId_);
    static const WidgetId none;
    return targetId_ ? *targetId_ : none;
}

void Influence::addOnFinish(const IntrusivePtr<Influence>& influence) { onFinish_.push_back(influence); }

IntrusivePtr<Influence> Influence::createFromXml(const TiXmlElement& element, const std::string& path)
{
    IntrusivePtr<Influence> influence(new Influence());
    influence->targetId_ = WidgetId(element.ValueStr());
    // An absent attribute leaves the optional unset, which apply takes as "do not touch", unlike
    // an explicit false, which hides the target.
    if (element.Attribute("visible"))
        influence->visible = TiXmlExt::readAttrChecked<bool>(&element, "visible");
    // A colour without any hex digit becomes opaque white, while a missing attribute leaves the
    // label's colour alone.
    if (const char* color = element.Attribute("text_color"))
        influence->textColor = parseHexColor(color, 0xFFFFFFFFu);
    if (const char* texture = element.Attribute("texture"))
        influence->texture = TextureMan::instance()->loadResource(BoostExt::resolvePath(path, texture).c_str());
    influence->removeTexture = TiXmlExt::readAttr<bool>(&element, "remove_texture", false);
    if (const char* anim = element.Attribute("anim")) {
        const std::string resolved = BoostExt::resolvePath(path, anim);
        AnimationSetMan* sets = AnimationSetMan::existing();
        // A failed load is only logged; the influence is still returned and its other changes
        // still apply.
        influence->animationSet = sets ? sets->findOrLoadResource(resolved.c_str()) : nullptr;
        if (!influence->animationSet)
            LOG_MESSAGE(3, "%s: could not load animation \"%s\"!", kClassName, resolved.c_str());
    }
    influence->resetAnimations = TiXmlExt::readAttr<bool>(&element, "reset_anim", false);
    // Recursive through createFromXml, so chains of any depth are read here.
    readList(element, path, influence->onFinish_);
    return influence;
}

void Influence::readList(const TiXmlElement& parent, const std::string& path,
                         std::vector<IntrusivePtr<Influence>>& list)
{
    for (const TiXmlElement* child = parent.FirstChildElement(); child; child = child->NextSiblingElement())
        list.push_back(createFromXml(*child, path));
}

void Influence::applyList(const std::vector<IntrusivePtr<Influence>>& list, GuiManager& manager)
{
    // A copy: an influence may change what the owner of the list holds.
    const std::vector<IntrusivePtr<Influence>> influences = list;
    for (const IntrusivePtr<Influence>& influence : influences)
        influence->apply(manager);
}

void Influence::apply(GuiManager& manager)
{
    DEBUG_CHECK(hasTargetId());
    if (!targetId_)
        return;
    Widget* target = manager.getRootWidget().findChild(*targetId_, false);
    const char* targetName = targetId_->getGroupName().c_str();
    if (!target) {
        LOG_MESSAGE(3, "%s: target widget (\"%s\") not found!", kClassName, targetName);
        return;
    }
    if (visible)
        target->setVisible(*visible);
    if (textColor) {
        if (auto* label = dynamic_cast<Label*>(target))
            label->setColor(*textColor);
        else
            LOG_MESSAGE(3, "%s: text color change requested, but target widget (\"%s\") is not a label!",
                        kClassName, targetName);
    }
    // Leaving before the cast lets show, hide and colour influences target widgets that are not
    // renderable, without a log message.
    if (!texture && !removeTexture && !animationSet && !resetAnimations)
        return;
    auto* renderable = dynamic_cast<RenderableWidget*>(target);
    if (!renderable) {
        LOG_MESSAGE(3, "%s: visual change requested, but target widget (\"%s\") is not renderable!", kClassName,
                    targetName);
        return;
    }
    // A new texture wins when remove_texture is set as well.
    if (texture)
        renderable->setTexture(IntrusivePtr<TextureInst>(texture->createInst()).get());
    else if (removeTexture)
        renderable->setTexture(nullptr);
    if (animationSet || resetAnimations) {
        // Set before playing, because the finish callback needs the manager to find the children's
        // targets. This callback is what starts the children, so an element with neither animation
        // nor reset starts none.
        onFinishCallback_.guiManager_ = &manager;
        renderable->playAnimationSet(animationSet.get(), resetAnimations, &onFinishCallback_);
    }
}

void Influence::OnFinishCallback::onAnimationFinished(AnimationSetInst<SceneNode>&)
{
    DEBUG_CHECK(parent_);
    if (!parent_)
        return;
    DEBUG_CHECK(guiManager_);
    if (guiManager_)
        applyList(parent_->onFinish_, *guiManager_);
}

}  // namespace Gui
