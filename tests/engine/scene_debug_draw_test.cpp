// The debug renderer on a real device: bounding boxes queued during a scene
// update are drawn by the first view render of the frame, and only by it.
#include <gtest/gtest.h>

#include "engine/debug_renderer_component.h"
#include "engine/mesh_component.h"
#include "engine/render_settings.h"
#include "engine/scene_ortho.h"
#include "engine_dx/material_pass_fixture.h"

using namespace passtest;

namespace {

class DebugDrawTest : public MaterialPassTest {
protected:
    void TearDown() override
    {
        RenderSettings::instance().drawBoundingBoxes = false;
        delete scene_;
        scene_ = nullptr;
        MaterialPassTest::TearDown();
    }

    // A hidden triangle mesh spanning (x0, y0) to (x1, y1) on a node under the root.
    MeshComponent* addHiddenBox(float x0, float y0, float x1, float y1)
    {
        Mesh* mesh = system_->createStaticMesh(MPT_TriangleList);
        MeshVertexData* vd = mesh->lockVertices(MLM_Write);
        vd->setNumVertices(3);
        vd->getPositions()[0] = Vector3(x0, y0, 0.0f);
        vd->getPositions()[1] = Vector3(x1, y0, 0.0f);
        vd->getPositions()[2] = Vector3(x1, y1, 0.0f);
        mesh->unlockVertices();
        IntrusivePtr<MaterialInst> material(MaterialMan::instance()->loadResource("engine/materials/default")->createInst());
        auto* component = new MeshComponent(mesh->createInst(material.get()));
        component->setVisible(false);
        SceneNode* node = SceneNode::create(scene_, Name<SceneNode>("boxed"));
        node->attachComponent(component);
        scene_->getRoot()->attachChild(node);
        return component;
    }

    // Whether some pixel within one pixel of (x, y) differs from the clear colour.
    static bool drawnNear(const d3d9test::Image& image, int x, int y)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(x + dx, y + dy) != kClear)
                    return true;
        return false;
    }

    static int drawnPixels(const d3d9test::Image& image)
    {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                count += image.pixel(x, y) != kClear;
        return count;
    }

    Scene2d* scene_ = nullptr;
};

TEST_F(DebugDrawTest, BoxIsDrawnByTheFirstViewRenderOnly)
{
    scene_ = new Scene2d(uint32_t(kWidth), uint32_t(kHeight), "debug draw", true);
    // The line mesh comes from the device's render system.
    const Mesh* lineMesh = scene_->getDebugRenderer()->getMeshInst()->getMesh();
    ASSERT_NE(lineMesh->getPlatformMesh(), nullptr);

    addHiddenBox(40.0f, 30.0f, 200.0f, 150.0f);
    RenderSettings::instance().drawBoundingBoxes = true;
    // The node's transform (and with it the world box) comes before its
    // components' update, so one update queues the box.
    scene_->update(0.0);
    ASSERT_EQ(scene_->getDebugRenderer()->getLines().size(), 12u);

    begin();
    scene_->render();
    const d3d9test::Image first = end("scene_debug_draw_first");
    EXPECT_TRUE(scene_->getDebugRenderer()->getLines().empty());
    EXPECT_EQ(lineMesh->getVertexData().getNumVertices(), 24u);
    // The four edges, and nothing inside the box or outside it.
    EXPECT_TRUE(drawnNear(first, 120, 30)) << "top";
    EXPECT_TRUE(drawnNear(first, 120, 150)) << "bottom";
    EXPECT_TRUE(drawnNear(first, 40, 90)) << "left";
    EXPECT_TRUE(drawnNear(first, 200, 90)) << "right";
    EXPECT_EQ(first.pixel(120, 90), kClear);
    EXPECT_EQ(first.pixel(10, 10), kClear);
    EXPECT_EQ(first.pixel(230, 170), kClear);

    // A second view of the same scene in the same frame has no lines left.
    begin();
    scene_->render();
    const d3d9test::Image second = end("scene_debug_draw_second");
    EXPECT_EQ(drawnPixels(second), 0);
    EXPECT_EQ(lineMesh->getVertexData().getNumVertices(), 0u);
}

}  // namespace
