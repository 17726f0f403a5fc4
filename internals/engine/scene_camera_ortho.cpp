/*
 * Turns a width and height in world units into the orthographic projection of a view and draws
 * through it. A render first refreshes the scene's transforms, then builds the projection from
 * this camera's world matrix, then lets the view draw. Size, fit mode and flip take effect at the
 * next updateProjection, since the setters only store them.
 */
#include "engine/scene_camera_ortho.h"

#include "engine/scene.h"
#include "engine/view_generic.h"

SceneCameraOrtho* SceneCameraOrtho::create(Scene* scene, const Name<SceneNode>& name, float width,
                                           float height, float nearZ, float farZ, int32_t fitMode,
                                           bool sortAlongAxis)
{
    auto* camera =
        new SceneCameraOrtho(scene, name, width, height, nearZ, farZ, fitMode, sortAlongAxis);
    camera->onCreated();
    return camera;
}

SceneCameraOrtho::SceneCameraOrtho(Scene* scene, const Name<SceneNode>& name, float width,
                                   float height, float nearZ, float farZ, int32_t fitMode,
                                   bool sortAlongAxis)
    : SceneCamera(scene, name, nearZ, farZ, sortAlongAxis), width_(width), height_(height),
      fitMode_(fitMode)
{
}

SceneCameraOrtho::SceneCameraOrtho(Scene* scene, const SceneCameraOrtho& source, bool sortAlongAxis)
    : SceneCamera(scene, source, sortAlongAxis), width_(source.width_), height_(source.height_),
      flipY_(source.flipY_), fitMode_(source.fitMode_)
{
}

SceneCameraOrtho::~SceneCameraOrtho() = default;

SceneNode* SceneCameraOrtho::clone(Scene* scene) const
{
    return new SceneCameraOrtho(scene, *this, true);
}

void SceneCameraOrtho::updateProjection(float aspect)
{
    float w = width_;
    float h = height_;
    // With width 16, height 9 and aspect 2, FM_KeepWidth gives 16 x 8 and FM_KeepHeight 18 x 9;
    // other modes keep 16 x 9.
    if (fitMode_ == FM_KeepWidth)
        h = width_ / aspect;
    else if (fitMode_ == FM_KeepHeight)
        w = height_ * aspect;
    if (flipY_)
        h = -h;
    view_->setupOrtho(w, h, near_, far_, getWorldMatrix(), sortAlongAxis_);
}

void SceneCameraOrtho::render(float aspect)
{
    // Must precede updateProjection, which reads getWorldMatrix().
    getScene()->updateTransforms(nullptr);
    updateProjection(aspect);
    view_->render();
}
