/*
 * Draws a camera's scene in one go: hooks first, then a recursive walk that fills the render
 * queue, then the queue is drawn and emptied for the next call. On the way, collect() gives each
 * visible renderable the scene sources that matter to it, so the source lists are complete before
 * it is queued.
 */
#include "engine/view_generic.h"

#include "engine/render_settings.h"
#include "engine/renderable_component.h"
#include "engine/scene.h"
#include "engine/scene_camera.h"
#include "engine/scene_node_component.h"
#include "logger/logger.h"

void ViewGeneric::render()
{
    SceneCamera* camera = getCamera();
    DEBUG_CHECK(camera);
    if (!camera)
        return;
    Scene* scene = camera->getScene();
    for (size_t i = 0; i < scene->getNumPreRenderHooks(); ++i)
        scene->getPreRenderHook(i)->beforeViewRender();
    collect(scene->getRoot());
    renderQueue_.render(this);
    renderQueue_.clear();
}

void ViewGeneric::collect(SceneNode* node)
{
    // Returning here also skips the children, so disabling a node hides its whole subtree.
    if (!node->isEnabled())
        return;
    // Only the camera's own components are left out; its children are still visited below.
    if (node != static_cast<SceneNode*>(getCamera())) {
        Scene* scene = node->getScene();
        const float threshold = RenderSettings::instance().sourceWeightThreshold;
        for (size_t c = 0; c < node->getNumComponents(); ++c) {
            RenderableComponent* renderable = node->getComponent(c)->getRenderable();
            if (!renderable || !renderable->isVisible())
                continue;
            const size_t numSources = scene->getNumSources();
            if (numSources > 0) {
                const Aabb bounds = renderable->getWorldAabb();
                for (size_t s = 0; s < numSources; ++s) {
                    SceneSource* source = scene->getSource(s);
                    const float weight = source->getInfluence(bounds);
                    const Vector3 c3 = source->getIntensity();
                    const float intensity = 0.5f * c3.x + 0.3f * c3.y + 0.2f * c3.z;
                    // The source must exceed the threshold strictly. An intensity of (1, 0.5, 0)
                    // weighs 0.65, and at influence 0.5 it counts as 0.325. Written as a negation,
                    // the test also drops a NaN.
                    if (!(threshold < intensity * weight))
                        continue;
                    // A source goes into one list at most: the secondary handle is asked for only
                    // when there is no primary one.
                    if (void* primary = source->getPrimaryHandle())
                        renderable->getPrimarySources().push_back({primary, weight});
                    else if (void* secondary = source->getSecondaryHandle())
                        renderable->getSecondarySources().push_back({secondary, weight});
                }
            }
            renderable->sortSources();
            renderQueue_.registerRenderTarget(renderable);
        }
    }
    for (SceneNode& child : node->getChildren())
        collect(&child);
}
