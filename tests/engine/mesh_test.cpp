/*
 * Exercises meshes, mesh instances and bounding boxes through their public calls. Vertex and index
 * data are reached by locking one part, editing through the returned pointer and unlocking;
 * releasing a writing lock is what uploads the part and, for vertices, refreshes the bounds. A
 * recording platform half turns each request into a line of text, so the tests can compare both
 * order and content. Failed debug checks are seen through captured log lines, because execution
 * carries on after them.
 */
#include "engine/mesh.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/material.h"
#include "test_support/log_capture.h"

namespace {

// Records what the mesh asks of its platform half, and what the data looked
// like at that moment (the platform mesh reads it through a read-only lock).
struct RecordingPlatformMesh : PlatformMesh {
    // Borrowed from the test, which must declare the vector before the mesh: the destructor below
    // still appends to it while the mesh is going away.
    std::vector<std::string>* calls;
    explicit RecordingPlatformMesh(std::vector<std::string>* c) : calls(c) {}
    ~RecordingPlatformMesh() override { calls->push_back("destroyed"); }
    void render(Mesh*) override { calls->push_back("render"); }
    void updateVertexBuffer(Mesh* mesh) override
    {
        // The mesh has to release its writing lock before calling in here. If it were still held,
        // this lock would return null and the entry would read "vertices locked".
        const MeshVertexData* vd = mesh->lockVertices(MLM_ReadOnly);
        calls->push_back(vd ? "vertices " + std::to_string(vd->getNumVertices()) : "vertices locked");
        // Ends a read-only lock, which uploads nothing, so this call does not lead back into
        // updateVertexBuffer.
        mesh->unlockVertices();
    }
    void updateIndexBuffer(Mesh* mesh) override
    {
        const MeshIndexData* id = mesh->lockIndices(MLM_ReadOnly);
        calls->push_back(id ? "indices " + std::to_string(id->getNumIndices()) : "indices locked");
        mesh->unlockIndices();
    }
};

// Sets only vertices 1 and 2. Vertex 0 relies on new vertices being zeroed, which gives the
// triangle (0,0,0), (2,0,0), (0,2,0) and a box from (0,0,0) to (2,2,0).
void writeTriangle(Mesh& mesh)
{
    MeshVertexData* vd = mesh.lockVertices(MLM_Write);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(vd, nullptr);
    vd->setNumVertices(3);
    vd->getPositions()[1] = Vector3(2, 0, 0);
    vd->getPositions()[2] = Vector3(0, 2, 0);
    mesh.unlockVertices();
}

// One row of input and the expected count. With indices at 0 the polygons are counted from the
// vertices, otherwise from the indices.
struct PolygonCase {
    uint32_t type;
    uint32_t vertices;
    uint32_t indices;
    uint32_t polygons;
};

TEST(Mesh, PolygonCountsByPrimitiveType)
{
    // Lists divide and drop the remainder: 6 / 3 = 2 triangles, 7 / 2 = 3 lines. Strips subtract:
    // 5 - 2 = 3 triangles, 4 - 1 = 3 lines. In the second row 9 indices win over 6 vertices,
    // giving 3. A strip of one vertex must not compute 1 - 2 in unsigned arithmetic, which would
    // give 4294967295.
    const PolygonCase cases[] = {
        {MPT_TriangleList, 6, 0, 2}, {MPT_TriangleList, 6, 9, 3}, {MPT_TriangleStrip, 5, 0, 3},
        {MPT_LineList, 7, 0, 3},     {MPT_LineStrip, 4, 0, 3},    {MPT_PointList, 7, 0, 7},
        {MPT_TriangleStrip, 1, 0, 0}, {MPT_LineStrip, 0, 0, 0},  // too few: none, not a wrap
    };
    for (const PolygonCase& c : cases) {
        Mesh mesh(c.type);
        mesh.lockVertices(MLM_Write)->setNumVertices(c.vertices);
        mesh.unlockVertices();
        mesh.lockIndices(MLM_Write)->setNumIndices(c.indices);
        mesh.unlockIndices();
        EXPECT_EQ(mesh.getNumPolygons(), c.polygons) << "type " << c.type << ", " << c.vertices
                                                     << " vertices, " << c.indices << " indices";
    }
}

TEST(MeshUtils, PolygonSizesAndStepsAndUnknownTypes)
{
    // Both tables are indexed by primitive type. Size is the vertices in one polygon, step the
    // distance between the starts of neighbours: size 3 with step 3 starts triangles at 0, 3, 6,
    // while size 3 with step 1 starts them at 0, 1, 2.
    const uint32_t sizes[] = {3, 3, 2, 2, 1};
    const uint32_t steps[] = {3, 1, 2, 1, 1};
    for (uint32_t t = 0; t < 5; ++t) {
        EXPECT_EQ(MeshUtils::getPolygonSize(t), sizes[t]);
        EXPECT_EQ(MeshUtils::getPolygonIterateStep(t), steps[t]);
    }
    LogCapture log;
    EXPECT_EQ(MeshUtils::getPolygonSize(5), 0u);
    EXPECT_EQ(MeshUtils::getPolygonIterateStep(9), 0u);
    // Construction accepts an unknown type. Its step is 0, so the polygon count must come out as 0
    // without dividing by that step.
    Mesh odd(7);
    EXPECT_EQ(odd.getNumPolygons(), 0u);
    EXPECT_TRUE(log.contains("debug check (noentry) failed", 1));
}

TEST(Mesh, SecondLockIsRefusedUntilUnlocked)
{
    Mesh mesh(MPT_TriangleList);
    EXPECT_NE(mesh.lockVertices(MLM_Write), nullptr);
    // A lock is exclusive whatever the modes are, so even a reader is turned away while a writer
    // holds the part. A refused request leaves the first lock in place, and one unlock is enough
    // to free it.
    EXPECT_EQ(mesh.lockVertices(MLM_Write), nullptr);
    EXPECT_EQ(mesh.lockVertices(MLM_ReadOnly), nullptr);
    // The other part locks independently.
    EXPECT_NE(mesh.lockIndices(MLM_Write), nullptr);
    EXPECT_EQ(mesh.lockIndices(MLM_ReadOnly), nullptr);
    mesh.unlockVertices();
    mesh.unlockIndices();
    EXPECT_NE(mesh.lockVertices(MLM_ReadOnly), nullptr);
    mesh.unlockVertices();
    EXPECT_FALSE(mesh.isVerticesLocked());
    mesh.unlockVertices();  // not locked: nothing happens
}

TEST(Mesh, WritingUnlockUploadsAndRefreshesBounds)
{
    std::vector<std::string> calls;
    Mesh mesh(MPT_TriangleList, new RecordingPlatformMesh(&calls));
    writeTriangle(mesh);

    // A single entry also shows that the read-only lock taken inside the callback did not cause a
    // second upload.
    EXPECT_EQ(calls, (std::vector<std::string>{"vertices 3"}));
    const Aabb& box = mesh.getAabb();
    EXPECT_EQ(box.min, Vector3(0, 0, 0));
    EXPECT_EQ(box.max, Vector3(2, 2, 0));
    // The sphere sits at the middle of the box, and each of the three vertices lies sqrt(1 + 1)
    // away from it.
    EXPECT_EQ(mesh.getBoundingSphere().centre, Vector3(1, 1, 0));
    EXPECT_FLOAT_EQ(mesh.getBoundingSphere().radius, std::sqrt(2.0f));

    const uint32_t indices[3] = {0, 1, 2};
    mesh.lockIndices(MLM_Write)->setIndices(indices, 3, sizeof(uint32_t));
    mesh.unlockIndices();
    EXPECT_EQ(calls.back(), "indices 3");
    EXPECT_EQ(mesh.getAabb().max, Vector3(2, 2, 0));  // indices leave the bounds alone

    // A writing lock always uploads, even when nothing changed.
    mesh.lockIndices(MLM_Write);
    mesh.unlockIndices();
    EXPECT_EQ(calls.back(), "indices 3");
    // One vertex upload and two index uploads. The size is needed because both index entries read
    // "indices 3", so the last entry alone could not show that the second upload happened.
    EXPECT_EQ(calls.size(), 3u);

    mesh.render();
    EXPECT_EQ(calls.back(), "render");
}

TEST(Mesh, ReadOnlyLockUploadsNothingAndKeepsBounds)
{
    std::vector<std::string> calls;
    Mesh mesh(MPT_TriangleList, new RecordingPlatformMesh(&calls));
    writeTriangle(mesh);
    // Drops the upload made by writeTriangle, so an empty list later speaks for the read-only
    // locks alone.
    calls.clear();

    MeshVertexData* vd = mesh.lockVertices(MLM_ReadOnly);
    ASSERT_NE(vd, nullptr);
    vd->getPositions()[0] = Vector3(-5, -5, -5);  // a misbehaving reader
    mesh.unlockVertices();
    mesh.lockIndices(MLM_ReadOnly);
    mesh.unlockIndices();
    EXPECT_TRUE(calls.empty());
    // Vertex 0 now holds (-5,-5,-5), yet the box still starts at the origin: bounds are kept from
    // the last writing unlock, not worked out when asked for.
    EXPECT_EQ(mesh.getAabb().min, Vector3(0, 0, 0));
}

TEST(Mesh, ConstFormsCheckForReadOnlyLocks)
{
    Mesh mesh(MPT_PointList);
    // The const reference selects the const overloads while acting on the same lock state as the
    // mesh itself.
    const Mesh& view = mesh;
    LogCapture log;
    EXPECT_NE(view.lockVertices(MLM_ReadOnly), nullptr);
    view.unlockVertices();
    EXPECT_TRUE(log.lines().empty());

    // A wrong mode is logged but the lock is still granted, so the caller must unlock as usual.
    // The unlock then checks the stored mode and logs a second message before releasing.
    EXPECT_NE(view.lockVertices(MLM_Write), nullptr);
    EXPECT_TRUE(log.contains("debug check (lock == MLM_ReadOnly) failed", 1));
    view.unlockVertices();
    EXPECT_TRUE(log.contains("debug check (verticesLock_ == MLM_ReadOnly) failed", 1));
    EXPECT_FALSE(mesh.isVerticesLocked());

    // The lock check logs the same text for vertices and indices, so the earlier lines have to go
    // before the index half is tested.
    log.clear();
    EXPECT_NE(view.lockIndices(MLM_Write), nullptr);
    view.unlockIndices();
    EXPECT_TRUE(log.contains("debug check (lock == MLM_ReadOnly) failed", 1));
    EXPECT_TRUE(log.contains("debug check (indicesLock_ == MLM_ReadOnly) failed", 1));
}

TEST(Mesh, ClearEmptiesBothPartsAndUploads)
{
    std::vector<std::string> calls;
    {
        // Lives in an inner scope so that its destructor has run before the last expectation reads
        // the calls.
        Mesh mesh(MPT_TriangleList, new RecordingPlatformMesh(&calls));
        writeTriangle(mesh);
        const uint32_t indices[3] = {0, 1, 2};
        mesh.lockIndices(MLM_Write)->setIndices(indices, 3, sizeof(uint32_t));
        mesh.unlockIndices();
        calls.clear();

        mesh.clear();
        // Clearing works through writing locks, vertices first, so each part is uploaded once with
        // a count of zero.
        EXPECT_EQ(calls, (std::vector<std::string>{"vertices 0", "indices 0"}));
        EXPECT_FALSE(mesh.getAabb().isValid());
        EXPECT_EQ(mesh.getBoundingSphere().radius, 0.0f);
        EXPECT_FALSE(mesh.hasIndices());

        // Clearing a locked mesh is reported and leaves the locked part alone.
        LogCapture log;
        // Holding the vertex lock makes the one inside clear() fail, which logs the vd check. The
        // indices are free, so their check stays quiet.
        mesh.lockVertices(MLM_Write);
        mesh.clear();
        EXPECT_TRUE(log.contains("debug check (vd) failed", 1));
        EXPECT_FALSE(log.contains("debug check (id) failed", 1));
        // clear() must not unlock a part it failed to lock, or it would end the lock held by its
        // caller.
        EXPECT_TRUE(mesh.isVerticesLocked());
        mesh.unlockVertices();
    }
    EXPECT_EQ(calls.back(), "destroyed");  // the platform mesh dies with its mesh
}

TEST(Mesh, WithoutPlatformMeshKeepsDataAndBounds)
{
    Mesh mesh(MPT_TriangleList);
    writeTriangle(mesh);
    // Rendering with no platform half does nothing. The bounds below are right all the same,
    // because the mesh computes them itself.
    mesh.render();
    EXPECT_EQ(mesh.getVertexData().getNumVertices(), 3u);
    EXPECT_EQ(mesh.getAabb().max, Vector3(2, 2, 0));
}

TEST(Mesh, CopyHasDataAndBoundsButNoPlatformMeshOrLock)
{
    std::vector<std::string> calls;
    Mesh mesh(MPT_TriangleStrip, new RecordingPlatformMesh(&calls));
    writeTriangle(mesh);
    // Left locked on purpose, so that the copy can be seen to start unlocked and to take the data
    // regardless.
    mesh.lockVertices(MLM_Write);

    Mesh copy(mesh);
    EXPECT_EQ(copy.getPrimitiveType(), uint32_t(MPT_TriangleStrip));
    // A mesh destroys its platform half, so sharing the pointer would destroy it twice.
    EXPECT_EQ(copy.getPlatformMesh(), nullptr);
    EXPECT_FALSE(copy.isVerticesLocked());
    EXPECT_EQ(copy.getVertexData().getNumVertices(), 3u);
    EXPECT_EQ(copy.getAabb().max, Vector3(2, 2, 0));
    EXPECT_FLOAT_EQ(copy.getBoundingSphere().radius, std::sqrt(2.0f));
    EXPECT_EQ(copy.getRefCount(), 0);
    mesh.unlockVertices();
}

// No call to the tangent computation appears here: releasing a writing vertex lock on a triangle
// list runs it. The normals, the tangent bit and texture channel 0 must be in place by then.
TEST(Mesh, TriangleListUnlockComputesTangentFrame)
{
    Mesh mesh(MPT_TriangleList);
    MeshVertexData* vd = mesh.lockVertices(MLM_Write);
    vd->setFormat(MVF_Normals | MVF_TangentFrame, 1);
    vd->setNumVertices(3);
    // Has to come before the coordinates are written. Until the channel has dimensions its stream
    // is null; afterwards it holds 3 x 2 = 6 floats.
    vd->setTexChannelDimensions(0, 2);
    vd->getPositions()[1] = Vector3(1, 0, 0);
    vd->getPositions()[2] = Vector3(0, 1, 0);
    const float uv[6] = {0, 0, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        vd->getTexChannelCoords(0)[i] = uv[i];
    for (int i = 0; i < 3; ++i)
        vd->getNormals()[i] = Vector3(0, 0, 1);
    mesh.unlockVertices();
    // The texture coordinates grow at the same rate as x and y, so the tangent is +x and the
    // binormal +y.
    EXPECT_EQ(mesh.getVertexData().getTangents()[2], Vector3(1, 0, 0));
    EXPECT_EQ(mesh.getVertexData().getBinormals()[2], Vector3(0, 1, 0));
}

TEST(Mesh, KindsAnswerForThemselves)
{
    Mesh plain(MPT_TriangleList);
    StaticMesh fixed(MPT_TriangleList);
    DynamicMesh changing(MPT_TriangleList);
    EXPECT_EQ(plain.asStatic(), nullptr);
    EXPECT_EQ(plain.asDynamic(), nullptr);
    EXPECT_EQ(fixed.asStatic(), &fixed);
    EXPECT_EQ(fixed.asDynamic(), nullptr);
    EXPECT_EQ(changing.asDynamic(), &changing);
    EXPECT_EQ(changing.asStatic(), nullptr);

    EXPECT_EQ(changing.getVertexCapacity(), 0u);
    // Four different values, so a setter that stored into the wrong field would show up below.
    changing.setVertexCapacity(400);
    changing.setVertexReservePercent(20);
    changing.setIndexCapacity(600);
    changing.setIndexReservePercent(10);
    EXPECT_EQ(changing.getVertexCapacity(), 400u);
    EXPECT_EQ(changing.getVertexReservePercent(), 20u);
    EXPECT_EQ(changing.getIndexCapacity(), 600u);
    EXPECT_EQ(changing.getIndexReservePercent(), 10u);
}

// A material that only counts.
struct PlainMaterial : Material {
    PlainMaterial() : Material(Name<Material>("mesh_test_material")) {}
    uint32_t getRenderGroup() const override { return 1; }
    uint32_t getNumPasses() const override { return 1; }
};

TEST(MeshInst, HoldsMeshAndMaterialInstanceAndDrawsTheMesh)
{
    std::vector<std::string> calls;
    IntrusivePtr<Mesh> mesh(new Mesh(MPT_TriangleList, new RecordingPlatformMesh(&calls)));
    IntrusivePtr<Material> material(new PlainMaterial);
    IntrusivePtr<MaterialInst> materialInst(material->createInst());

    IntrusivePtr<MeshInst> inst(mesh->createInst(materialInst.get()));
    EXPECT_EQ(inst->getMesh(), mesh.get());
    EXPECT_EQ(inst->getMaterialInst(), materialInst.get());
    // One reference from the local pointer and one from the instance.
    EXPECT_EQ(mesh->getRefCount(), 2);
    EXPECT_EQ(materialInst->getRefCount(), 2);

    // A clone shares the mesh and material instance instead of copying them, which raises both
    // counts to 3.
    IntrusivePtr<MeshInst> copy(inst->clone());
    EXPECT_EQ(copy->getMesh(), mesh.get());
    EXPECT_EQ(mesh->getRefCount(), 3);
    EXPECT_EQ(materialInst->getRefCount(), 3);

    copy->render();
    EXPECT_EQ(calls, (std::vector<std::string>{"render"}));

    copy.reset();
    inst.reset();
    EXPECT_EQ(mesh->getRefCount(), 1);
    EXPECT_EQ(materialInst->getRefCount(), 1);

    // Either part may be missing.
    MeshInst empty(nullptr, nullptr);
    empty.render();
}

TEST(Aabb, EmptyZeroAndValidity)
{
    Aabb box;
    EXPECT_FALSE(box.isValid());
    // Empty means inside out: min at the largest float and max at its negative. The first extend
    // then needs no special case, since min(FLT_MAX, 1) and max(-FLT_MAX, 1) both give 1.
    EXPECT_EQ(box.min, Vector3(FLT_MAX));
    EXPECT_EQ(box.max, Vector3(-FLT_MAX));
    box.reset(Aabb::RM_Zero);
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.min, Vector3(0.0f));
    box.reset(7);  // unknown mode: unchanged
    EXPECT_EQ(box.max, Vector3(0.0f));
    box.reset();
    EXPECT_FALSE(box.isValid());
    box.extend(Vector3(1, -2, 3));
    EXPECT_TRUE(box.isValid());
    EXPECT_EQ(box.min, Vector3(1, -2, 3));
    EXPECT_EQ(box.max, Vector3(1, -2, 3));
}

TEST(Aabb, MergeIgnoresInvalidBoxes)
{
    const Aabb a(Vector3(0, 0, 0), Vector3(1, 1, 1));
    Aabb box = a;
    box.merge(Aabb());
    EXPECT_EQ(box.min, a.min);
    EXPECT_EQ(box.max, a.max);

    Aabb empty;
    // An invalid target takes over the other box unchanged.
    empty.merge(a);
    EXPECT_EQ(empty.min, a.min);
    EXPECT_EQ(empty.max, a.max);

    // The second box is a single point. Per axis, x spreads to -1..1, y to 0..2, and z stays 0..1
    // because 0.5 already lies within.
    const Aabb u = Aabb::merged(a, Aabb(Vector3(-1, 2, 0.5f)));
    EXPECT_EQ(u.min, Vector3(-1, 0, 0));
    EXPECT_EQ(u.max, Vector3(1, 2, 1));
    const Aabb p = Aabb::merged(a, Vector3(3, 0.5f, -1));
    EXPECT_EQ(p.min, Vector3(0, 0, -1));
    EXPECT_EQ(p.max, Vector3(3, 1, 1));
}

TEST(Aabb, ConstructionMeasuresAndTests)
{
    const Aabb box(Vector3(2, -1, 4), Vector3(0, 1, 0));  // corners in any order
    EXPECT_EQ(box.min, Vector3(0, -1, 0));
    EXPECT_EQ(box.max, Vector3(2, 1, 4));
    // Unlike the two-corner constructor, fromMinMax does not sort its arguments, so swapped
    // corners give an invalid box.
    EXPECT_FALSE(Aabb::fromMinMax(Vector3(1), Vector3(0)).isValid());
    EXPECT_EQ(box.getCentre(), Vector3(1, 0, 2));
    EXPECT_EQ(box.getSize(), Vector3(2, 2, 4));
    // The size is (2, 2, 4): the diagonal is sqrt(4 + 4 + 16) and the volume 2 * 2 * 4 = 16.
    EXPECT_FLOAT_EQ(box.getDiagonalLength(), std::sqrt(24.0f));
    EXPECT_FLOAT_EQ(box.getVolume(), 16.0f);

    EXPECT_TRUE(box.contains(Vector3(2, 1, 4)));  // faces count
    EXPECT_FALSE(box.contains(Vector3(2.01f, 0, 0)));

    // The receiver is the inner box. Its upper y of 1 lies on the outer face, which still counts
    // as inside.
    EXPECT_TRUE(Aabb(Vector3(0.5f), Vector3(1)).isInside(box));
    EXPECT_FALSE(box.isInside(Aabb(Vector3(0.5f), Vector3(1))));

    // Overlap counts an edge of the other box strictly inside on every axis.
    EXPECT_TRUE(box.overlaps(Aabb(Vector3(1, 0, 1), Vector3(3, 3, 5))));
    // The x edges of the other box are 2 and 3, and neither lies strictly between 0 and 2.
    EXPECT_FALSE(box.overlaps(Aabb(Vector3(2, 0, 1), Vector3(3, 3, 5))));  // touching on x
    EXPECT_FALSE(box.overlaps(Aabb(Vector3(-1, -2, -1), Vector3(3, 2, 5))));  // encloses it
}

TEST(Aabb, TransformEnclosesTheMovedCorners)
{
    const Aabb local(Vector3(0, 0, 0), Vector3(2, 1, 0));
    // Rotate 90 degrees about z (x goes to y), then move by (10, 0, 0).
    Matrix44 m = mul(matrixRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1))),
                     matrixTranslation(Vector3(10, 0, 0)));
    Aabb world;
    // The matrix product applies its left factor first. Corner (2,1,0) turns to (-1,2,0) and moves
    // to (9,2,0), while the origin goes to (10,0,0). Moving only min and max would leave x running
    // from 10 down to 9, so the box is rebuilt around the moved corners.
    world.transform(m, local);
    EXPECT_NEAR(world.min.x, 9.0f, 1e-5f);
    EXPECT_NEAR(world.max.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.min.y, 0.0f, 1e-5f);
    EXPECT_NEAR(world.max.y, 2.0f, 1e-5f);
}

}  // namespace
