/*
 * Gives every camera a view of its own: a new one builds it, a copy clones the source's for
 * itself, and each deletes its own, so two cameras never share one.
 */
#include "engine/scene_camera.h"

#include "engine/view_generic.h"

SceneCamera::SceneCamera(Scene* scene, const Name<SceneNode>& name, float nearZ, float farZ,
                         bool sortAlongAxis)
    : SceneNode(scene, name), near_(nearZ), far_(farZ), sortAlongAxis_(sortAlongAxis)
{
    view_ = new ViewGeneric(this);
}

SceneCamera::SceneCamera(Scene* scene, const SceneCamera& source, bool sortAlongAxis)
    : SceneNode(scene, source), near_(source.near_), far_(source.far_), sortAlongAxis_(sortAlongAxis)
{
    view_ = static_cast<ViewGeneric*>(source.view_->clone(this));
}

SceneCamera::~SceneCamera()
{
    delete view_;
}
