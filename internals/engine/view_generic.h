#pragma once
// The engine's view: walks the camera's scene, registers every visible
// renderable of every enabled node in its render queue (pre-order, component
// order), draws the queue and empties it.

#include "engine/render_queue.h"
#include "engine/view.h"

class SceneNode;

class ViewGeneric : public View {
public:
    explicit ViewGeneric(SceneCamera* camera) : View(camera) {}
    // The source's matrices for another camera, with an empty queue.
    ViewGeneric(const ViewGeneric& source, SceneCamera* camera) : View(source, camera) {}

    // Pre-render hooks, collection, drawing, clearing.
    void render() override;
    View* clone(SceneCamera* camera) const override { return new ViewGeneric(*this, camera); }

    // Registers the renderables of the node's subtree unless the node is
    // disabled; the camera's own components are skipped.
    void collect(SceneNode* node);

    RenderQueue& getRenderQueue() { return renderQueue_; }

private:
    RenderQueue renderQueue_;
};
