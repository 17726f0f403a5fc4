#pragma once
// The appliers that write animated values into scene nodes, one object each,
// in the order a controller applies them: "position", "rotation", "alpha",
// "picture", "scale", "rotationZ", "visible", "enabled", "zoom", "alpha3d",
// "camera_fov".  Absolute values (priority 0) set the node's properties;
// relative ones combine into its per-frame animation additions.
//
// Appliers for sprites or cameras skip nodes of another kind, reporting each
// node and applier once.
//
// Main thread only.

#include <string>

#include "animation/animation_set.h"
#include "engine/scene_node.h"
#include "engine/scene_object2d_interpolators.h"

namespace SceneNodeAppliers {

// The applier a set file names, or null.
const AnimationApplier<SceneNode>* findByName(const std::string& name);

}  // namespace SceneNodeAppliers

// Declares one applier class with its value type.
#define CORVEL_DECLARE_APPLIER(Class, T)                                                           \
    class Class : public AnimationApplierTyped<SceneNode, T> {                                     \
    public:                                                                                        \
        static const Class& instance();                                                            \
        void applyValue(SceneNode& node, const T& value, bool isAbsolute) const override;          \
        uint32_t getRank() const override;                                                         \
        const char* getName() const override;                                                      \
    }

CORVEL_DECLARE_APPLIER(SceneNodePositionAnimationApplier, Vector3);
CORVEL_DECLARE_APPLIER(SceneNodeRotationAnimationApplier, Quaternion);
CORVEL_DECLARE_APPLIER(SceneObject2dAlphaApplier, float);
CORVEL_DECLARE_APPLIER(SceneObject2dPictureApplier, AnimationPicture);
CORVEL_DECLARE_APPLIER(SceneObject2dScaleApplier, float);
CORVEL_DECLARE_APPLIER(SceneObject2dRotationApplier, float);
CORVEL_DECLARE_APPLIER(SceneObject2dVisibleApplier, float);
CORVEL_DECLARE_APPLIER(SceneObject2dEnabledApplier, float);
CORVEL_DECLARE_APPLIER(SceneObject2dZoomApplier, ZoomValue);
CORVEL_DECLARE_APPLIER(SceneNodeRenderableOpacityAnimationApplier, float);
CORVEL_DECLARE_APPLIER(SceneCameraFovApplier, float);

#undef CORVEL_DECLARE_APPLIER
