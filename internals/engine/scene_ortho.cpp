/*
 * Sets up an orthographic camera over a pixel-sized rectangle and finds the sprite under a point.
 * SceneOrtho creates the camera and attaches it to the root; adjustCamera() gives it the real
 * size, from Scene2d's constructors and again on each resize. pick() walks the node tree depth
 * first and carries the nearest depth found so far through the recursion.
 */
#include "engine/scene_ortho.h"

#include "engine/render_wnd.h"
#include "engine/scene_camera_ortho.h"
#include "engine/scene_object2d.h"
#include "engine/texture.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
#include "profiler/profiler.h"

namespace {

// Where the camera sits in front of the picture; with near 1 and far 1000
// this leaves world z -498.5 to 500.5 visible.
constexpr float kCameraZ = -499.5f;

}  // namespace

SceneOrtho::SceneOrtho(const std::string& name, bool flipY) : Scene(name)
{
    // The 1 x 1 size is only a start value; adjustCamera() has to run before the view is useful.
    camera_ = SceneCameraOrtho::create(this, Name<SceneNode>("camera"), 1.0f, 1.0f, 1.0f, 1000.0f,
                                       SceneCameraOrtho::FM_None, true);
    camera_->setFlipY(flipY);
    getRoot()->attachChild(camera_);
}

void SceneOrtho::adjustCamera(float width, float height)
{
    DEBUG_CHECK(camera_);
    if (!camera_)
        return;
    camera_->setWidth(width);
    camera_->setHeight(height);
    // The camera looks at the centre, so the view starts at 0: a width of 800 puts it at x = 400
    // and shows 0 to 800.
    camera_->setPosition(width * 0.5f, height * 0.5f, kCameraZ);
    camera_->markTransformDirty();
}

void SceneOrtho::render()
{
    static const Name<Profile> function("SceneOrtho::render");
    ProfilerScope scope(Profiler::getCounter(function, Name<Profile>(getName())));
    camera_->render(1.0f);
}

Scene2d::Scene2d(RenderWnd& window, const std::string& name, bool flipY) : SceneOrtho(name, flipY)
{
    window.attachInputHandler(this, false);
    adjustCamera(static_cast<float>(window.getWidth()), static_cast<float>(window.getHeight()));
}

Scene2d::Scene2d(uint32_t width, uint32_t height, const std::string& name, bool flipY)
    : SceneOrtho(name, flipY)
{
    adjustCamera(static_cast<float>(width), static_cast<float>(height));
}

Scene2d::~Scene2d() = default;

void Scene2d::onResize(RenderWnd& wnd)
{
    adjustCamera(static_cast<float>(wnd.getWidth()), static_cast<float>(wnd.getHeight()));
}

SceneObject2d* Scene2d::pick(uint32_t x, uint32_t y)
{
    // Empty until something is hit, so the first hit is accepted at any depth. The root itself is
    // not tested.
    std::optional<float> bestDepth;
    return pickRecursive(static_cast<float>(x), static_cast<float>(y), bestDepth, getRoot(), false);
}

SceneObject2d* Scene2d::pickRecursive(float x, float y, std::optional<float>& bestDepth,
                                      SceneNode* node, bool testSelf)
{
    SceneObject2d* result = nullptr;
    if (testSelf) {
        auto* sprite = dynamic_cast<SceneObject2d*>(node);
        if (sprite && sprite->hitTest(x, y)) {
            const float z = sprite->getWorldPosition().z;
            // The equality lets a sprite visited later win at the same depth.
            if (!bestDepth || z <= *bestDepth) {
                result = sprite;
                bestDepth = z;
            }
        }
    }
    for (SceneNode& child : node->getChildren()) {
        // A non-null result has already beaten bestDepth inside the call, so it replaces the
        // earlier one without another comparison.
        if (SceneObject2d* found = pickRecursive(x, y, bestDepth, &child, true)) {
            result = found;
            bestDepth = found->getWorldPosition().z;
        }
    }
    return result;
}

SceneObject2d* Scene2d::createTestObject()
{
    SceneObject2d* sprite = SceneObject2d::create(this, Name<SceneNode>("testObject"));
    Texture* texture = TextureMan::instance()->loadResource("testObject");
    if (texture) {
        IntrusivePtr<TextureInst> inst(texture->createInst());
        // The sprite takes its own reference, which keeps the instance alive after inst goes out
        // of scope.
        sprite->setTexture(inst.get());
    }
    getRoot()->attachChild(sprite);
    return sprite;
}
