/*
 * Checks what components on scene nodes do as a scene updates: world bounds, alpha, weighted
 * sources, cloning and debug lines. The scene tests build meshes with makeMesh, hang them on nodes
 * through addMeshNode and then run update or updateTransforms, because a world box is empty until
 * a transform pass has run. Box lines go further: with the flag in RenderSettings on, an update
 * queues them in the scene's debug renderer, and renderSubset writes them into its line mesh and
 * empties the queue. That flag sits in one shared instance, so state can leak between tests unless
 * it is put back. Two plain tests at the end cover alpha packing and default settings.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/color_utils.h"
#include "engine/debug_renderer_component.h"
#include "engine/mesh_component.h"
#include "engine/render_settings.h"
#include "engine/scene.h"
#include "engine/scene_utils.h"
#include "scene_test_fixture.h"
#include "test_support/log_capture.h"

namespace {

const float kHalfPi = 1.5707963267948966f;

// Positions may be written only between lockVertices and unlockVertices, and the vertex count is
// set first so that the array has room. The tests read the mesh's bounds straight after this with
// no further call. An empty list gives a mesh with no vertices, which the test of unboxed meshes
// relies on.
IntrusivePtr<Mesh> makeMesh(MeshPrimitiveType type, const std::vector<Vector3>& points)
{
    IntrusivePtr<Mesh> mesh(new StaticMesh(type));
    MeshVertexData* vertices = mesh->lockVertices(MLM_Write);
    vertices->setNumVertices(static_cast<uint32_t>(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        vertices->getPositions()[i] = points[i];
    mesh->unlockVertices();
    return mesh;
}

class ComponentTest : public SceneFixture {
protected:
    void SetUp() override
    {
        // The base fixture is set up first and taken down last, so the scene and the material live
        // entirely inside its lifetime.
        SceneFixture::SetUp();
        sceneEvents().clear();
        scene_ = new Scene("component test");
        material_ = new SceneTestMaterial("materials/component test");
    }
    void TearDown() override
    {
        // The settings object outlives the test, so a flag left on would queue boxes in later
        // tests and break the check of the defaults.
        RenderSettings::instance().drawBoundingBoxes = false;
        delete scene_;
        material_.reset();
        SceneFixture::TearDown();
    }

    // A node under the root with a mesh component drawing the mesh.
    MeshComponent* addMeshNode(const char* name, Mesh* mesh, SceneNode* parent = nullptr)
    {
        // The new node belongs to its parent once attached, and the component to the node, so
        // tests delete neither unless they detach it. The local material pointer gives up its
        // reference on return; the mesh instance is what keeps the material instance in use.
        RecordingNode* node = RecordingNode::make(scene_, name);
        (parent ? parent : scene_->getRoot())->attachChild(node);
        IntrusivePtr<MaterialInst> materialInst(material_->createInst());
        auto* component = new MeshComponent(mesh->createInst(materialInst.get()));
        node->attachComponent(component);
        return component;
    }

    Scene* scene_ = nullptr;
    IntrusivePtr<Material> material_;
};

TEST_F(ComponentTest, MeshBoundsFollowTheNodeInWorldSpace)
{
    // Only the last corner is lifted, to z = 4, so the box has depth and a wrong z scale would
    // show.
    IntrusivePtr<Mesh> quad = makeMesh(MPT_TriangleList, {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 4}});
    MeshComponent* component = addMeshNode("bounded", quad.get());
    SceneNode* node = component->getParent();
    EXPECT_FALSE(component->getWorldAabb().isValid()) << "empty until the first transform";

    node->setPosition(10.0f, 0.0f, 0.0f);
    node->setScale(2.0f);
    node->setRotation(glm::angleAxis(kHalfPi, Vector3(0, 0, 1)));
    // A time step of zero is enough: the transform pass depends on the dirty flag, not on elapsed
    // time.
    scene_->update(0.0);

    // x in 0..2 becomes y in 0..4, y in 0..1 becomes x in -2..0, z doubles.
    const Aabb box = component->getWorldAabb();
    // The move comes last: x in -2..0 plus 10 gives 8..10, while y stays 0..4 and z reaches 4 * 2
    // = 8.
    expectNear(box.min, Vector3(8.0f, 0.0f, 0.0f));
    expectNear(box.max, Vector3(10.0f, 4.0f, 8.0f));
    const BoundingSphere sphere = component->getWorldSphere();
    expectNear(sphere.centre, transformPoint(quad->getBoundingSphere().centre, node->getWorldMatrix()));
    EXPECT_FLOAT_EQ(sphere.radius, quad->getBoundingSphere().radius) << "the radius is not scaled";

    // Moved again: the box follows.
    node->setPosition(0.0f, 0.0f, 0.0f);
    // The transform pass alone refreshes the box, without a full update. Rotation and scale are
    // kept, so with the offset of 10 gone the smallest x is -2.
    scene_->updateTransforms();
    expectNear(component->getWorldAabb().min, Vector3(-2.0f, 0.0f, 0.0f));
}

TEST_F(ComponentTest, LinePointAndEmptyMeshesHaveNoWorldBox)
{
    struct Case {
        MeshPrimitiveType type;
        std::vector<Vector3> points;
    };
    // The line and point cases span a full unit cube, so only their primitive type can rule out a
    // box. The triangle cases have the right type and fail for want of points.
    const Case cases[] = {
        {MPT_LineList, {{0, 0, 0}, {1, 1, 1}}},
        {MPT_LineStrip, {{0, 0, 0}, {1, 1, 1}}},
        {MPT_PointList, {{0, 0, 0}, {1, 1, 1}}},
        {MPT_TriangleStrip, {}},
        {MPT_TriangleList, {}},
    };
    // With drawing switched on, the empty queue checked after the loop shows that a component
    // without a valid world box adds no lines.
    RenderSettings::instance().drawBoundingBoxes = true;
    for (const Case& c : cases) {
        IntrusivePtr<Mesh> mesh = makeMesh(c.type, c.points);
        MeshComponent* component = addMeshNode("unboxed", mesh.get());
        scene_->update(0.0);
        EXPECT_FALSE(component->getWorldAabb().isValid()) << "type " << c.type << " points " << c.points.size();
        // An attached node is only marked here and goes in a later update, or with the scene for
        // the last case.
        component->getParent()->destroy();
    }
    EXPECT_TRUE(scene_->getDebugRenderer()->getLines().empty());
}

TEST_F(ComponentTest, BoundingBoxesAreQueuedInBlueAndDrawnOnce)
{
    // Two opposite corners are enough, since just the bounds matter: the box measures 1 by 2 by 3.
    IntrusivePtr<Mesh> cube = makeMesh(MPT_TriangleList, {{0, 0, 0}, {1, 2, 3}});
    addMeshNode("boxed", cube.get());
    scene_->update(0.0);  // world box made
    DebugRendererComponent* debug = scene_->getDebugRenderer();
    EXPECT_TRUE(debug->getLines().empty()) << "switched off";

    RenderSettings::instance().drawBoundingBoxes = true;
    scene_->update(0.0);
    // Taken by value on purpose: renderSubset empties the queue, and the lines are compared with
    // the mesh's vertices afterwards.
    const auto lines = debug->getLines();
    ASSERT_EQ(lines.size(), 12u);
    float length = 0.0f;
    for (const DebugLine& line : lines) {
        EXPECT_EQ(line.color, Vector3(0.0f, 0.0f, 1.0f));
        // An edge may be stored in either direction, so signs are dropped before its length is
        // measured.
        const Vector3 d = glm::abs(line.to - line.from);
        // Each edge runs along one axis.
        EXPECT_EQ((d.x > 0) + (d.y > 0) + (d.z > 0), 1);
        length += d.x + d.y + d.z;
    }
    // A box has four edges along each axis, so the total is 4 * 6 = 24. A doubled or missing edge
    // would change the sum even with the count right.
    EXPECT_FLOAT_EQ(length, 4.0f * (1.0f + 2.0f + 3.0f));

    // The first draw writes the lines into the mesh and empties the queue.
    debug->renderSubset(0);
    EXPECT_TRUE(debug->getLines().empty());
    const Mesh* mesh = debug->getMeshInst()->getMesh();
    const MeshVertexData& vertices = mesh->getVertexData();
    ASSERT_EQ(vertices.getNumVertices(), 24u);
    for (uint32_t i = 0; i < 12; ++i) {
        EXPECT_EQ(vertices.getPositions()[2 * i], lines[i].from);
        EXPECT_EQ(vertices.getPositions()[2 * i + 1], lines[i].to);
    }
    // Colours travel in texture channel 0 as three floats per vertex, so vertex 5 starts at float
    // 15. Both ends of a line carry its colour.
    const float* colours = vertices.getTexChannelCoords(0);
    for (uint32_t v = 0; v < 24; ++v)
        EXPECT_EQ(Vector3(colours[3 * v], colours[3 * v + 1], colours[3 * v + 2]), Vector3(0, 0, 1)) << v;

    // A second view in the same frame draws nothing.
    debug->renderSubset(0);
    // Drawing with an empty queue sets the vertex count to zero, so the 24 vertices of the first
    // draw do not linger in the mesh.
    EXPECT_EQ(mesh->getVertexData().getNumVertices(), 0u);
}

TEST_F(ComponentTest, DebugRendererDrawsQueuedLinesWithTheirColours)
{
    DebugRendererComponent* debug = scene_->getDebugRenderer();
    const Mesh* mesh = debug->getMeshInst()->getMesh();
    EXPECT_EQ(mesh->getPrimitiveType(), static_cast<uint32_t>(MPT_LineList));
    // The mesh has to be a dynamic one because renderSubset rewrites its vertices. The cast is
    // needed as the pointer is held as const here.
    EXPECT_NE(const_cast<Mesh*>(mesh)->asDynamic(), nullptr);
    EXPECT_EQ(mesh->getVertexData().getNumTexChannels(), 1u);
    EXPECT_EQ(mesh->getVertexData().getTexChannelDimensions(0), 3u);
    // No such material file: the manager's default stands in.
    ASSERT_NE(debug->getSubsetMaterial(0), nullptr);
    EXPECT_EQ(debug->getSubsetMaterial(0)->getMaterial(), defaultMaterial_);

    debug->addLine(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(1, 0, 0));
    // These colour values are exact in binary floating point, which lets the checks below compare
    // with plain equality.
    debug->addLine(Vector3(0, 5, 0), Vector3(0, 6, 7), Vector3(0.25f, 0.5f, 0.75f));
    debug->renderSubset(0);
    const MeshVertexData& v = mesh->getVertexData();
    ASSERT_EQ(v.getNumVertices(), 4u);
    // The second line begins at vertex 2, and the colour of its far end, vertex 3, begins at float
    // 9.
    EXPECT_EQ(v.getPositions()[2], Vector3(0, 5, 0));
    EXPECT_EQ(v.getPositions()[3], Vector3(0, 6, 7));
    const float* c = v.getTexChannelCoords(0);
    EXPECT_EQ(Vector3(c[0], c[1], c[2]), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3(c[9], c[10], c[11]), Vector3(0.25f, 0.5f, 0.75f));
    EXPECT_TRUE(mesh->getAabb().isValid());
    // The mesh's own box is valid, so it is the line type that leaves the component without a
    // world box.
    EXPECT_FALSE(debug->getWorldAabb().isValid()) << "a line mesh has no world box";
}

TEST_F(ComponentTest, ClonedMeshComponentSharesItsInstanceUntilMadeUnique)
{
    IntrusivePtr<Mesh> mesh = makeMesh(MPT_TriangleList, {{0, 0, 0}, {1, 1, 0}});
    MeshComponent* component = addMeshNode("sprite", mesh.get());
    component->setAlphaBase(0.5f);
    component->setVisible(false);
    component->getPrimarySources().push_back({this, 1.0f});
    // Gives the original a valid world box before cloning, so the copy's empty one shows that
    // bounds are not carried over.
    scene_->update(0.0);

    SceneNode* copyNode = component->getParent()->clone(scene_);
    scene_->getRoot()->attachChild(copyNode);
    auto* copy = copyNode->getComponent(0)->getMeshComponent();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getMeshInst(), component->getMeshInst());
    EXPECT_FLOAT_EQ(copy->getAlphaBase(), 0.5f);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_TRUE(copy->getPrimarySources().empty());
    EXPECT_FALSE(copy->getWorldAabb().isValid()) << "bounds start empty";

    // Material parameters are shared through the one instance.
    component->getSubsetMaterial(0)->setFloat(7, 2.5f);
    ASSERT_NE(copy->getSubsetMaterial(0)->getFloat(7), nullptr);
    EXPECT_FLOAT_EQ(*copy->getSubsetMaterial(0)->getFloat(7), 2.5f);

    // Splits off a new instance for the copy over the same mesh. The copy's share of the old
    // instance is released, leaving the original component as its single owner.
    copy->makeMeshInstUnique();
    EXPECT_NE(copy->getMeshInst(), component->getMeshInst());
    EXPECT_EQ(copy->getMeshInst()->getMesh(), mesh.get());
    EXPECT_EQ(component->getMeshInst()->getRefCount(), 1);
}

TEST_F(ComponentTest, RenderableAlphaSourcesAndDrawingMatrix)
{
    IntrusivePtr<Mesh> mesh = makeMesh(MPT_TriangleList, {{0, 0, 0}, {1, 1, 0}});
    MeshComponent* parent = addMeshNode("fader", mesh.get());
    MeshComponent* child = addMeshNode("fader child", mesh.get(), parent->getParent());
    parent->getParent()->attachComponent(new RecordingComponent("not drawn"));

    // Base and addition multiply: 0.5 * 0.5 gives an alpha of 0.25. Both calls reach the child
    // node, and the update then returns just the addition to 1, so a fade has to set it again each
    // frame.
    parent->getParent()->setOpacityRecursive(0.5f);
    parent->getParent()->setOpacityAdditionRecursive(0.5f);
    EXPECT_FLOAT_EQ(child->getAlphaBase(), 0.5f);
    EXPECT_FLOAT_EQ(child->getAlpha(), 0.25f);
    scene_->update(0.0);
    EXPECT_FLOAT_EQ(child->getAlphaAddition(), 1.0f) << "reset every frame";
    EXPECT_FLOAT_EQ(child->getAlphaBase(), 0.5f);

    parent->getParent()->setPosition(3.0f, 4.0f, 5.0f);
    scene_->updateTransforms();
    // Compared by address: the node's own matrix is handed out, not a copy. The child has no
    // offset, so its pivot is the parent's position.
    EXPECT_EQ(child->viewSpecificUpdate(nullptr), &child->getParent()->getWorldMatrix());
    EXPECT_EQ(child->getSortingWorldPivot(), Vector3(3.0f, 4.0f, 5.0f));

    int a = 0, b = 0, c = 0;
    child->getPrimarySources() = {{&a, 0.1f}, {&b, 0.9f}, {&c, 0.5f}};
    child->getSecondarySources() = {{&a, 0.2f}, {&b, 0.3f}};
    // Each list is sorted on its own, heaviest first: weights 0.1, 0.9, 0.5 become b, c, a.
    child->sortSources();
    EXPECT_EQ(child->getPrimarySources()[0].handle, &b);
    EXPECT_EQ(child->getPrimarySources()[1].handle, &c);
    EXPECT_EQ(child->getPrimarySources()[2].handle, &a);
    EXPECT_EQ(child->getSecondarySources()[0].handle, &b);
    // Sources last for one frame; the update empties both lists, so they must be filled again
    // before the next sort.
    scene_->update(0.0);
    EXPECT_TRUE(child->getPrimarySources().empty());
    EXPECT_TRUE(child->getSecondarySources().empty());

    // A detached renderable has no matrix to give.
    parent->getParent()->detachComponent(parent);
    {
        LogCapture log;
        EXPECT_EQ(parent->viewSpecificUpdate(nullptr), nullptr);
        EXPECT_TRUE(log.contains("getParent()", 1));
    }
    // Detaching hands ownership back to the caller, so the node no longer deletes this component.
    delete parent;
}

TEST_F(ComponentTest, SubtreeWorldBoxMergesEveryRenderable)
{
    IntrusivePtr<Mesh> unit = makeMesh(MPT_TriangleList, {{0, 0, 0}, {1, 1, 1}});
    MeshComponent* a = addMeshNode("merge a", unit.get());
    MeshComponent* b = addMeshNode("merge b", unit.get(), a->getParent());
    b->getParent()->setPosition(5.0f, 0.0f, 0.0f);
    a->getParent()->setPosition(0.0f, -2.0f, 0.0f);
    // The merge uses stored world boxes, so they must be up to date first. Here a covers x 0..1
    // and b, 5 further along, covers 5..6; both have y in -2..-1, inherited from a's node.
    scene_->update(0.0);

    const Aabb box = SceneUtils::getSubtreeWorldAabb(a->getParent());
    expectNear(box.min, Vector3(0.0f, -2.0f, 0.0f));
    expectNear(box.max, Vector3(6.0f, -1.0f, 1.0f));
    // The root's own debug renderer has no box; the result is the same.
    const Aabb all = SceneUtils::getSubtreeWorldAabb(scene_->getRoot());
    EXPECT_EQ(all.min, box.min);
    EXPECT_EQ(all.max, box.max);

    // With no renderable below it, a node yields an invalid box rather than a point at its
    // position. It was never attached, so the test has to delete it.
    SceneNode* bare = RecordingNode::make(scene_, "bare");
    EXPECT_FALSE(SceneUtils::getSubtreeWorldAabb(bare).isValid());
    delete bare;
}

TEST(ColorUtils, AlphaGoesIntoTheTopByte)
{
    struct Case {
        float alpha;
        uint32_t byte;
    };
    // Alpha is clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127.
    // NaN counts as 0.
    const Case cases[] = {{0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {0.2f, 51}, {-0.5f, 0}, {1.5f, 255}, {NAN, 0}};
    for (const Case& c : cases) {
        // The three helpers differ in the low 24 bits: white, those of the given colour, or those
        // already in the variable. For alpha 0.5 they give 0x7FFFFFFF, 0x7F123456 and 0x7FFF8001.
        // The old top byte, such as 0xAB, is replaced.
        EXPECT_EQ(alphaToColor(c.alpha), (c.byte << 24) | 0xFFFFFFu) << c.alpha;
        EXPECT_EQ(colorWithAlpha(0xAB123456u, c.alpha), (c.byte << 24) | 0x123456u) << c.alpha;
        uint32_t colour = 0x00FF8001u;
        setColorAlpha(colour, c.alpha);
        EXPECT_EQ(colour, (c.byte << 24) | 0xFF8001u) << c.alpha;
    }
}

TEST(RenderSettings, DefaultsAndOneInstance)
{
    EXPECT_EQ(&RenderSettings::instance(), &RenderSettings::instance());
    // Holds in any test order only because the fixture above restores the flag.
    EXPECT_FALSE(RenderSettings::instance().drawBoundingBoxes);
    EXPECT_FLOAT_EQ(RenderSettings::instance().sourceWeightThreshold, 0.01f);
}

}  // namespace
