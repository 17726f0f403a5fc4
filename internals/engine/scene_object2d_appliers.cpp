/*
 * Turns animation values into calls on scene nodes, with one stateless singleton per animated
 * property. findByName() maps a track's name to its singleton, and applyValue() then writes the
 * value. Most appliers branch on isAbsolute: an absolute value replaces the base property, while a
 * relative one is combined with the addition the node already holds, so several tracks can stack.
 * Those that need a sprite or a camera go through nodeAs() first and do nothing on other nodes.
 */
#include "engine/scene_object2d_appliers.h"

#include <set>
#include <utility>

#include "engine/renderable_component.h"
#include "engine/scene_camera_ortho.h"
#include "engine/scene_node_component.h"
#include "engine/scene_object2d.h"
#include "logger/logger.h"

namespace {

// The node as the kind the applier needs, or null after reporting the pair
// once.
template <class Kind>
Kind* nodeAs(SceneNode& node, const char* applier, const char* kind)
{
    // A dynamic_cast, so classes derived from Kind are accepted too.
    if (auto* typed = dynamic_cast<Kind*>(&node))
        return typed;
    // Keyed by the node's address and the name's pointer, not its text, which works because
    // callers pass the literal from getName(). Each Kind has a set of its own, as this is a
    // template.
    static std::set<std::pair<const SceneNode*, const char*>> reported;
    // insert() reports true in second only for a new pair, so a track running every frame logs a
    // single message.
    if (reported.insert({&node, applier}).second)
        LOG_MESSAGE(3, "Animation applier \"%s\" skips node \"%s\": it is not a %s", applier,
                    node.getName().getFullName().c_str(), kind);
    return nullptr;
}

// Builds the quaternion in w, x, y, z order from half the angle: 90 degrees gives a half angle of
// about 0.785 and so about (0.707, 0, 0, 0.707).
Quaternion rotationZ(float degrees)
{
    const double radians = static_cast<double>(degrees) * static_cast<double>(0.017453292f);
    const float half = static_cast<float>(radians * 0.5);
    return Quaternion(std::cos(half), 0.0f, 0.0f, std::sin(half));
}

}  // namespace

// Each instance is a function-local static, created on first use, so other static initialisers may
// ask for it in any order.
#define CORVEL_DEFINE_APPLIER(Class, rank, name)       \
    const Class& Class::instance()                     \
    {                                                  \
        static const Class applier;                    \
        return applier;                                \
    }                                                  \
    uint32_t Class::getRank() const { return rank; }   \
    const char* Class::getName() const { return name; }

// Ranks must stay unique and ascending in the order of application, and the names must match those
// used in set files.
CORVEL_DEFINE_APPLIER(SceneNodePositionAnimationApplier, 0, "position")
CORVEL_DEFINE_APPLIER(SceneNodeRotationAnimationApplier, 1, "rotation")
CORVEL_DEFINE_APPLIER(SceneObject2dAlphaApplier, 2, "alpha")
CORVEL_DEFINE_APPLIER(SceneObject2dPictureApplier, 3, "picture")
CORVEL_DEFINE_APPLIER(SceneObject2dScaleApplier, 4, "scale")
CORVEL_DEFINE_APPLIER(SceneObject2dRotationApplier, 5, "rotationZ")
CORVEL_DEFINE_APPLIER(SceneObject2dVisibleApplier, 6, "visible")
CORVEL_DEFINE_APPLIER(SceneObject2dEnabledApplier, 7, "enabled")
CORVEL_DEFINE_APPLIER(SceneObject2dZoomApplier, 8, "zoom")
CORVEL_DEFINE_APPLIER(SceneNodeRenderableOpacityAnimationApplier, 9, "alpha3d")
CORVEL_DEFINE_APPLIER(SceneCameraFovApplier, 10, "camera_fov")

#undef CORVEL_DEFINE_APPLIER

const AnimationApplier<SceneNode>* SceneNodeAppliers::findByName(const std::string& name)
{
    static const AnimationApplier<SceneNode>* const all[] = {
        &SceneNodePositionAnimationApplier::instance(), &SceneNodeRotationAnimationApplier::instance(),
        &SceneObject2dAlphaApplier::instance(),         &SceneObject2dPictureApplier::instance(),
        &SceneObject2dScaleApplier::instance(),         &SceneObject2dRotationApplier::instance(),
        &SceneObject2dVisibleApplier::instance(),       &SceneObject2dEnabledApplier::instance(),
        &SceneObject2dZoomApplier::instance(),          &SceneNodeRenderableOpacityAnimationApplier::instance(),
        &SceneCameraFovApplier::instance(),
    };
    // The match is exact and case-sensitive.
    for (const AnimationApplier<SceneNode>* applier : all)
        if (name == applier->getName())
            return applier;
    return nullptr;
}

void SceneNodePositionAnimationApplier::applyValue(SceneNode& node, const Vector3& value, bool isAbsolute) const
{
    if (isAbsolute)
        node.setPosition(value);
    else
        node.setPositionAddition(node.getPositionAddition() + value);
}

void SceneNodeRotationAnimationApplier::applyValue(SceneNode& node, const Quaternion& value, bool isAbsolute) const
{
    // Quaternion products do not commute: the new value must stay the left operand, or stacked
    // rotations come out differently.
    if (isAbsolute)
        node.setRotation(value);
    else
        node.setRotationAddition(quatMul(value, node.getRotationAddition()));
}

void SceneObject2dAlphaApplier::applyValue(SceneNode& node, const float& value, bool isAbsolute) const
{
    SceneObject2d* sprite = nodeAs<SceneObject2d>(node, getName(), "sprite");
    if (!sprite)
        return;
    // Relative alphas multiply: two tracks of 0.5 leave an addition of 0.25.
    if (isAbsolute)
        sprite->setAlphaBase(value);
    else
        sprite->setAlphaAddition(sprite->getAlphaAddition() * value);
}

void SceneObject2dPictureApplier::applyValue(SceneNode& node, const AnimationPicture& value, bool) const
{
    // hasTexture() is asked first because getTexture() checks for a missing texture. An unchanged
    // instance is not bound again.
    if (SceneObject2d* sprite = nodeAs<SceneObject2d>(node, getName(), "sprite"))
        if (!sprite->hasTexture() || sprite->getTexture() != value.get())
            sprite->setTexture(value.get());
}

void SceneObject2dScaleApplier::applyValue(SceneNode& node, const float& value, bool isAbsolute) const
{
    // Relative scales multiply, so 1 is the neutral value here, where positions use 0.
    if (isAbsolute)
        node.setScale(value);
    else
        node.setScaleAddition(node.getScaleAddition() * value);
}

void SceneObject2dRotationApplier::applyValue(SceneNode& node, const float& value, bool isAbsolute) const
{
    if (isAbsolute)
        node.setRotation(rotationZ(value));
    else
        node.setRotationAddition(quatMul(rotationZ(value), node.getRotationAddition()));
}

void SceneObject2dVisibleApplier::applyValue(SceneNode& node, const float& value, bool) const
{
    // Any value above 0 shows the sprite. The comparison matters: setVisible() walks components,
    // children and generators, and would otherwise re-enable the children each time the track is
    // applied.
    if (SceneObject2d* sprite = nodeAs<SceneObject2d>(node, getName(), "sprite"))
        if (sprite->isVisible() != (value > 0.0f))
            sprite->setVisible(value > 0.0f);
}

void SceneObject2dEnabledApplier::applyValue(SceneNode& node, const float& value, bool) const
{
    // Works on any node, with the same threshold as "visible": 0 disables and 0.01 enables.
    node.setEnabled(value > 0.0f);
}

void SceneObject2dZoomApplier::applyValue(SceneNode& node, const ZoomValue& value, bool isAbsolute) const
{
    DEBUG_CHECK(isAbsolute);
    // Scale and position come from one value and are written together, so the node never keeps the
    // scale of one zoom step with the position of another.
    node.setScale(value.scale);
    node.setPosition(value.calcObjectLocalPosition());
}

void SceneNodeRenderableOpacityAnimationApplier::applyValue(SceneNode& node, const float& value,
                                                            bool isAbsolute) const
{
    // Goes through the node's renderable components instead of a sprite interface, so the node may
    // be of any kind.
    for (size_t i = 0; i < node.getNumComponents(); ++i) {
        RenderableComponent* renderable = node.getComponent(i)->getRenderable();
        if (!renderable)
            continue;
        if (isAbsolute)
            renderable->setAlphaBase(value);
        else
            renderable->setAlphaAddition(value);
    }
}

void SceneCameraFovApplier::applyValue(SceneNode& node, const float& value, bool) const
{
    if (SceneCameraOrtho* camera = nodeAs<SceneCameraOrtho>(node, getName(), "camera")) {
        // The value is used as the camera's width in world units, not as an angle.
        // onTransformUpdated() follows once the new width is in place.
        camera->setWidth(value);
        camera->onTransformUpdated();
    }
}
