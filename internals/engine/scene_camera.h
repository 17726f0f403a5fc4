#pragma once
// Cameras: scene nodes that own a view.  Rendering through a camera brings
// the scene's changed transforms up to date, rebuilds the projection for the
// aspect ratio and lets the view collect and draw the scene.

#include "engine/scene_node.h"

class ViewGeneric;

class SceneCamera : public SceneNode {
public:
    // Deletes the view.
    ~SceneCamera() override;

    virtual void updateProjection(float aspect) = 0;
    virtual void render(float aspect) = 0;

    ViewGeneric* getView() const { return view_; }
    float getNear() const { return near_; }
    float getFar() const { return far_; }
    bool getSortAlongAxis() const { return sortAlongAxis_; }

protected:
    SceneCamera(Scene* scene, const Name<SceneNode>& name, float nearZ, float farZ,
                bool sortAlongAxis);
    // The node copy, the clip distances of the source, the sorting flag
    // given, and a copy of the source's view for this camera.
    SceneCamera(Scene* scene, const SceneCamera& source, bool sortAlongAxis);

    ViewGeneric* view_ = nullptr;
    float near_;
    float far_;
    bool sortAlongAxis_;
};
