#pragma once
// The orthographic camera of the 2D scenes.  Its visible area is
// width x height world units around its position; the fit mode decides which
// of the two follows the aspect ratio of the render.

#include "engine/scene_camera.h"

class SceneCameraOrtho : public SceneCamera {
public:
    enum FitMode : int32_t {
        FM_None = 0,
        FM_KeepWidth = 1,   // the height follows the aspect ratio
        FM_KeepHeight = 2,  // the width follows the aspect ratio
    };

    // A new, unattached camera (flipY off).
    static SceneCameraOrtho* create(Scene* scene, const Name<SceneNode>& name, float width,
                                    float height, float nearZ, float farZ, int32_t fitMode,
                                    bool sortAlongAxis);
    ~SceneCameraOrtho() override;

    // A copy that sorts along its axis.
    SceneNode* clone(Scene* scene) const override;

    void updateProjection(float aspect) override;
    // Changed transforms, projection, then the view draws.
    void render(float aspect) override;

    float getWidth() const { return width_; }
    float getHeight() const { return height_; }
    bool getFlipY() const { return flipY_; }
    int32_t getFitMode() const { return fitMode_; }
    void setWidth(float width) { width_ = width; }
    void setHeight(float height) { height_ = height; }
    // With it set, world y grows downwards on screen.
    void setFlipY(bool flipY) { flipY_ = flipY; }

protected:
    SceneCameraOrtho(Scene* scene, const Name<SceneNode>& name, float width, float height,
                     float nearZ, float farZ, int32_t fitMode, bool sortAlongAxis);
    SceneCameraOrtho(Scene* scene, const SceneCameraOrtho& source, bool sortAlongAxis);

private:
    float width_;
    float height_;
    bool flipY_ = false;
    int32_t fitMode_;
};
