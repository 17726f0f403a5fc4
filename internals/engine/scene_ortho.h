#pragma once
// Two-dimensional scenes.  A SceneOrtho has one orthographic camera placed so
// that world units are pixels of a w x h rectangle with the origin at its
// top-left corner (y downwards when flipped), and world z from -498.5
// (nearest) to 500.5 (farthest) visible.  A Scene2d also follows a render
// window's size and picks the topmost sprite under a point.
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/input_handler.h"
#include "engine/scene.h"

class RenderWnd;
class SceneCameraOrtho;
class SceneObject2d;

class CameraGetter {
public:
    virtual ~CameraGetter() = default;
    virtual SceneCameraOrtho* getCamera() = 0;
};

class SceneOrtho : public Scene, public CameraGetter {
public:
    SceneOrtho(const std::string& name, bool flipY);
    SceneOrtho(const SceneOrtho&) = delete;
    SceneOrtho& operator=(const SceneOrtho&) = delete;

    SceneCameraOrtho* getCamera() override { return camera_; }
    // Shows width x height units with (0, 0) at the top-left corner.
    void adjustCamera(float width, float height);
    // Draws the scene through its camera.
    void render();

private:
    SceneCameraOrtho* camera_ = nullptr;
};

class Scene2d : public SceneOrtho, public InputHandler {
public:
    // Follows the window's client size.
    Scene2d(RenderWnd& window, const std::string& name, bool flipY);
    // A fixed size, no window.
    Scene2d(uint32_t width, uint32_t height, const std::string& name, bool flipY);
    // Leaves every window it listens to.
    ~Scene2d() override;

    void onResize(RenderWnd& wnd) override;

    // The sprite nearest to the viewer (smallest world z; the later in
    // pre-order among equals) whose hit test passes at the point; null when
    // none does.
    SceneObject2d* pick(uint32_t x, uint32_t y);
    // A sprite "testObject" showing the texture "testObject", under the root.
    SceneObject2d* createTestObject();

private:
    SceneObject2d* pickRecursive(float x, float y, std::optional<float>& bestDepth,
                                 SceneNode* node, bool testSelf);
};
