/*
 * Checks the Direct3D 9 buffers behind a mesh: the vertex layout, the size and pool of the
 * buffers, the index width and the pictures drawn from them. The tests write vertices and indices
 * through the mesh's lock and unlock calls, then read the buffer descriptions back from Direct3D
 * or compare pixels of a rendered frame. Vertices go in before indices, because the index width
 * follows the vertex count. The fixture supplies the device, the render system and the begin, draw
 * and end of a frame.
 */
#include <gtest/gtest.h>

#include "engine_dx/platform_mesh_dx.h"
#include "material_pass_fixture.h"
#include "test_support/log_capture.h"

using namespace passtest;

namespace {

// The cast is unchecked, so the mesh must come from the DirectX render system, as the meshes in
// these tests do.
PlatformMeshDX* platformOf(Mesh* mesh) { return static_cast<PlatformMeshDX*>(mesh->getPlatformMesh()); }

// Asks Direct3D and not the mesh, so a check sees what was really allocated, spare room included.
// A mesh without a vertex buffer gives 0.
UINT vertexBytes(Mesh* mesh)
{
    IDirect3DVertexBuffer9* vb = platformOf(mesh)->getVertexBuffer();
    if (!vb)
        return 0;
    D3DVERTEXBUFFER_DESC desc{};
    vb->GetDesc(&desc);
    return desc.Size;
}

// Without an index buffer the description stays zeroed: its size is 0 and its format is neither of
// the two index formats.
D3DINDEXBUFFER_DESC indexDesc(Mesh* mesh)
{
    D3DINDEXBUFFER_DESC desc{};
    if (IDirect3DIndexBuffer9* ib = platformOf(mesh)->getIndexBuffer())
        ib->GetDesc(&desc);
    return desc;
}

// The single texel of the 1x1 textures below. It is opaque white, so multiplying a vertex colour
// by it changes nothing.
std::vector<uint32_t> solid1() { return {0xFFFFFFFFu}; }

// Draws the vertex colours, no depth test, no culling.
const char* const kColourOnlyMaterial =
    "<material><samplers><sampler channel=\"0\"><combine color=\"replace\" alpha=\"replace\"/>"
    "<args><color arg0=\"color\"/><alpha arg0=\"color\"/></args></sampler></samplers>"
    "<ztest enabled=\"0\"/><culling enabled=\"0\"/></material>";

// Positions only, n vertices.
void setVertexCount(Mesh* mesh, uint32_t n)
{
    MeshVertexData* vd = mesh->lockVertices(MLM_Write);
    ASSERT_NE(vd, nullptr);
    // No optional attributes and no texture channels leave the bare position, 12 bytes a vertex.
    // The size checks below multiply by that 12.
    vd->setFormat(0, 0);
    vd->setNumVertices(n);
    // The positions are never written, so this helper suits checks of the buffer and not of a
    // picture. Callers look at the buffer right after this unlock, with no draw in between, so it
    // must exist by then.
    mesh->unlockVertices();
}

void setIndices(Mesh* mesh, const std::vector<uint32_t>& indices)
{
    MeshIndexData* id = mesh->lockIndices(MLM_Write);
    ASSERT_NE(id, nullptr);
    // The list is handed over as 32-bit values whatever the mesh holds. The width of the buffer
    // that results is the mesh's own choice, and that is what the width tests examine.
    id->setIndices(indices.data(), uint32_t(indices.size()), 4);
    mesh->unlockIndices();
}

}  // namespace

using PlatformMeshDXTest = MaterialPassTest;

// Needs no device or fixture, since the layout is worked out from the vertex data alone.
TEST(PlatformMeshDXLayout, FvfAndStrideFollowTheVertexFormat)
{
    struct Case {
        uint32_t format;
        std::vector<uint32_t> channelDims;
        uint32_t weights;
        DWORD fvf;
        uint32_t stride;
    };
    // Each stride adds up from its parts. Three weights with skinning need XYZB4, because the four
    // bone indices take the last beta as one packed value: 12 + 3 * 4 + 4 = 28. Without skinning,
    // two weights are just two floats: 12 + 8 = 20. A tangent frame travels as three extra 3-float
    // texture sets after the real channel, so one channel gives a count of four and 12 + 12 + 8 +
    // 36 = 68.
    const Case cases[] = {
        {0, {}, 0, D3DFVF_XYZ, 12},
        {MVF_Colors, {2}, 0, D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE2(0), 24},
        {MVF_Normals | MVF_Colors, {3, 1}, 0,
         D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2 | D3DFVF_TEXCOORDSIZE3(0) |
             D3DFVF_TEXCOORDSIZE1(1),
         12 + 12 + 4 + 12 + 4},
        {MVF_Skinning, {}, 0, D3DFVF_XYZB1 | D3DFVF_LASTBETA_UBYTE4, 16},
        {MVF_Skinning, {}, 3, D3DFVF_XYZB4 | D3DFVF_LASTBETA_UBYTE4, 12 + 12 + 4},
        {0, {}, 2, D3DFVF_XYZB2, 20},
        {MVF_Normals | MVF_TangentFrame, {2}, 0,
         D3DFVF_XYZ | D3DFVF_NORMAL | (4u << D3DFVF_TEXCOUNT_SHIFT) | D3DFVF_TEXCOORDSIZE2(0) |
             D3DFVF_TEXCOORDSIZE3(1) | D3DFVF_TEXCOORDSIZE3(2) | D3DFVF_TEXCOORDSIZE3(3),
         12 + 12 + 8 + 36},
    };
    for (const Case& c : cases) {
        MeshVertexData data;
        data.setFormat(c.format, uint32_t(c.channelDims.size()));
        for (uint32_t i = 0; i < c.channelDims.size(); ++i)
            data.setTexChannelDimensions(i, c.channelDims[i]);
        data.setNumBlendWeights(c.weights);
        uint32_t fvf = 0, stride = 0;
        PlatformMeshDX::layoutOf(data, fvf, stride);
        EXPECT_EQ(fvf, c.fvf) << "format " << c.format << " weights " << c.weights;
        EXPECT_EQ(stride, c.stride) << "format " << c.format << " weights " << c.weights;
        // Compares the stride with Direct3D's own reading of the flags. If the two differed, the
        // vertices would be read at wrong offsets.
        EXPECT_EQ(D3D9VertexSizeOfFVF(fvf), stride) << "the device agrees on the size";
    }
    // 400 with 20 percent on top would be 480; the single-precision factor falls just short of 1.2
    // and the product is cut down to 479. A reserve of 0 leaves the count as it is.
    EXPECT_EQ(PlatformMeshDX::reservedCount(400, 20), 479u);
    EXPECT_EQ(PlatformMeshDX::reservedCount(100, 0), 100u);
}

TEST_F(PlatformMeshDXTest, DynamicBuffersGrowOnlyWhenTooSmall)
{
    IntrusivePtr<DynamicMesh> mesh(system_->createDynamicMesh(MPT_TriangleList));
    setVertexCount(mesh.get(), 100);
    IDirect3DVertexBuffer9* first = platformOf(mesh.get())->getVertexBuffer();
    ASSERT_NE(first, nullptr);
    // The reserve has not been set here, so the buffer fits the 100 vertices exactly.
    EXPECT_EQ(vertexBytes(mesh.get()), 100u * 12);
    D3DVERTEXBUFFER_DESC desc{};
    first->GetDesc(&desc);
    // The default pool is required for dynamic usage in Direct3D 9, and it means the buffer has to
    // be rebuilt around a device reset.
    EXPECT_EQ(desc.Pool, D3DPOOL_DEFAULT);
    EXPECT_EQ(desc.Usage, DWORD(D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC));

    setVertexCount(mesh.get(), 50);
    EXPECT_EQ(platformOf(mesh.get())->getVertexBuffer(), first) << "shrinking keeps the buffer";
    setVertexCount(mesh.get(), 100);
    EXPECT_EQ(platformOf(mesh.get())->getVertexBuffer(), first) << "and reuses it";
    // The capacity stays at its highest count through the drop to 50, which is why going back to
    // 100 needs no new buffer.
    EXPECT_EQ(mesh->getVertexCapacity(), 100u);
    setVertexCount(mesh.get(), 120);
    EXPECT_EQ(vertexBytes(mesh.get()), 120u * 12) << "recreated for 120";
    EXPECT_EQ(mesh->getVertexCapacity(), 120u);

    // A reserve sizes the new buffer above the capacity.
    IntrusivePtr<DynamicMesh> reserved(system_->createDynamicMesh(MPT_TriangleList));
    reserved->setVertexCapacity(400);
    reserved->setVertexReservePercent(20);
    reserved->setIndexReservePercent(50);
    // Ten vertices are far below the capacity of 400, so the capacity and not the count decides
    // the size: 400 grows by the reserve to 479 vertices, or 5748 bytes.
    setVertexCount(reserved.get(), 10);
    EXPECT_EQ(vertexBytes(reserved.get()), 479u * 12);
    setIndices(reserved.get(), std::vector<uint32_t>(30, 1));
    // 1.5 in the single-precision step is a hair below 1.5: 44, not 45.
    EXPECT_EQ(indexDesc(reserved.get()).Size, 44u * 2);
    // The reserve enlarges the buffer alone. The recorded capacity stays at the 30 indices asked
    // for, so the reserve is not added again on top of itself.
    EXPECT_EQ(reserved->getIndexCapacity(), 30u);
}

TEST_F(PlatformMeshDXTest, StaticBuffersHaveTheExactSize)
{
    IntrusivePtr<StaticMesh> mesh(system_->createStaticMesh(MPT_TriangleList));
    setVertexCount(mesh.get(), 100);
    D3DVERTEXBUFFER_DESC desc{};
    platformOf(mesh.get())->getVertexBuffer()->GetDesc(&desc);
    // Managed buffers keep a system memory copy, and Direct3D restores them after a reset.
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(desc.Size, 1200u);
    // One vertex fewer and one more both change the size, to 1188 and 1212 bytes: a static buffer
    // is neither kept when too big nor given spare room.
    setVertexCount(mesh.get(), 99);
    EXPECT_EQ(vertexBytes(mesh.get()), 99u * 12);
    setVertexCount(mesh.get(), 101);
    EXPECT_EQ(vertexBytes(mesh.get()), 101u * 12);

    setVertexCount(mesh.get(), 0);
    EXPECT_EQ(platformOf(mesh.get())->getVertexBuffer(), nullptr) << "no vertices, no buffer";
    begin();
    mesh->render();  // draws nothing, and nothing breaks
    end("platform_mesh_empty");
}

// The vertex count decides, not the largest index: 65535 would still fit in 16 bits, yet 65536
// vertices already give the wide format. Three indices then take 12 bytes instead of 6.
TEST_F(PlatformMeshDXTest, IndexWidthSwitchesAt65536Vertices)
{
    IntrusivePtr<StaticMesh> mesh(system_->createStaticMesh(MPT_TriangleList));
    setVertexCount(mesh.get(), 65535);
    setIndices(mesh.get(), {0, 1, 65534});
    EXPECT_EQ(indexDesc(mesh.get()).Format, D3DFMT_INDEX16);
    EXPECT_EQ(indexDesc(mesh.get()).Size, 6u);
    setVertexCount(mesh.get(), 65536);
    setIndices(mesh.get(), {0, 1, 65535});
    EXPECT_EQ(indexDesc(mesh.get()).Format, D3DFMT_INDEX32);
    EXPECT_EQ(indexDesc(mesh.get()).Size, 12u);
}

// A buffer kept because its bytes still fit must also have the width the
// vertex count asks for: a 32-bit buffer holding 16-bit indices would be
// filled with four bytes per index, past its end.
TEST_F(PlatformMeshDXTest, IndexWidthFollowsTheVertexCountBothWays)
{
    struct Case {
        bool dynamic;
        uint32_t wideVertices, wideIndices, narrowVertices, narrowIndices;
    };
    const Case cases[] = {
        {false, 65536, 3, 6, 6},  // the 12 bytes of 3 wide indices equal those of 6 narrow ones
        {true, 70000, 16, 100, 30},  // 64 bytes are at least the 60 of 30 narrow indices
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dynamic ? "dynamic" : "static");
        IntrusivePtr<Mesh> mesh(c.dynamic ? static_cast<Mesh*>(system_->createDynamicMesh(MPT_TriangleList))
                                          : static_cast<Mesh*>(system_->createStaticMesh(MPT_TriangleList)));
        setVertexCount(mesh.get(), c.wideVertices);
        std::vector<uint32_t> wide(c.wideIndices);
        // Counts down from the last vertex, so the wide indices stay in range and start at the
        // highest one.
        for (uint32_t i = 0; i < c.wideIndices; ++i)
            wide[i] = c.wideVertices - 1 - i;
        setIndices(mesh.get(), wide);
        // Without a wide buffer to begin with, the narrowing below would prove nothing, so the
        // case stops here.
        ASSERT_EQ(indexDesc(mesh.get()).Format, D3DFMT_INDEX32);

        setVertexCount(mesh.get(), c.narrowVertices);
        std::vector<uint32_t> narrow(c.narrowIndices);
        for (uint32_t i = 0; i < c.narrowIndices; ++i)
            narrow[i] = i % c.narrowVertices;
        setIndices(mesh.get(), narrow);
        const D3DINDEXBUFFER_DESC desc = indexDesc(mesh.get());
        EXPECT_EQ(desc.Format, D3DFMT_INDEX16);
        // The dynamic case must end at 60 bytes, not at the 64 of the old buffer. A kept buffer
        // would show up here even if its format were not checked.
        EXPECT_EQ(desc.Size, c.narrowIndices * 2) << "sized for the narrow indices";
    }
}

// A dynamic mesh keeps its index buffer when its indices drop to none; what
// is drawn then is its vertices alone, not the old indices over them.
TEST_F(PlatformMeshDXTest, ADynamicMeshWithoutIndicesDrawsItsVerticesAlone)
{
    IntrusivePtr<Material> m(material(kColourOnlyMaterial));
    ASSERT_NE(m, nullptr);
    auto* mesh = system_->createDynamicMesh(MPT_TriangleList);
    renderables_.emplace_back(new TestRenderable(mesh, m->createInst()));
    TestRenderable* r = renderables_.back().get();
    auto corners = quadCorners(0, 0, 8, 8, 0, 0xFFFF0000u);
    const auto second = quadCorners(40, 0, 8, 8, 0, 0xFFFF0000u);
    corners.insert(corners.end(), second.begin(), second.end());
    fillQuads(mesh, corners);
    // There must be an index buffer before the indices are dropped; otherwise the draw could not
    // pick up old ones.
    ASSERT_NE(platformOf(mesh)->getIndexBuffer(), nullptr);

    // The quad at (20, 20) as two triangles of their own vertices, no indices.
    const auto q = quadCorners(20, 20, 8, 8, 0, 0xFF00FF00u);
    const QuadVertex triangles[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
    {
        MeshVertexData* vd = mesh->lockVertices(MLM_Write);
        vd->setFormat(MVF_Colors, 0);
        vd->setNumVertices(6);
        for (uint32_t i = 0; i < 6; ++i) {
            vd->getPositions()[i] = Vector3(triangles[i].x, triangles[i].y, triangles[i].z);
            vd->getColors()[i] = triangles[i].colour;
        }
        mesh->unlockVertices();
    }
    setIndices(mesh, {});
    // With no indices the count comes from the vertices: 6 / 3 = 2 triangles.
    EXPECT_EQ(mesh->getNumPolygons(), 2u);

    begin();
    draw(*r);
    const auto image = end("platform_mesh_indices_dropped");
    // The four corner pixels of the 8x8 quad, 20 to 27 both ways, so that both triangles have to
    // be drawn.
    for (auto [x, y] : {std::pair{20, 20}, {27, 20}, {20, 27}, {27, 27}})
        EXPECT_EQ(image.pixel(x, y), 0xFF00FF00u) << x << "," << y;
    // The two red quads stood at x 0 and x 40. Neither may leave a trace once the vertices are
    // replaced.
    EXPECT_EQ(image.pixel(1, 1), kClear);
    EXPECT_EQ(image.pixel(41, 1), kClear);
}

// A dynamic mesh whose 16-bit index buffer is big enough in bytes must still
// move to 32-bit indices once it has 65536 vertices or more.
TEST_F(PlatformMeshDXTest, GrowingPast65535VerticesGetsWideIndices)
{
    Material* m = MaterialMan::instance()->loadResource("materials/quad_tex");
    IntrusivePtr<Texture> tex(texture(1, 1, {solid1()}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    auto* mesh = system_->createDynamicMesh(MPT_TriangleList);
    renderables_.emplace_back(new TestRenderable(mesh, m->createInst()));
    TestRenderable* r = renderables_.back().get();
    r->material_->setTexture(key("textureDiffuse"), inst.get());
    mesh->setIndexCapacity(200);  // room for the six indices in either width

    fillQuads(mesh, quadCorners(0, 0, 4, 4, 0, 0xFFFF0000u));
    EXPECT_EQ(indexDesc(mesh).Format, D3DFMT_INDEX16);

    // 70000 vertices; the quad drawn lies at the top.
    std::vector<QuadVertex> corners(70000, QuadVertex{-10, -10, 0, 0, 0, 0});
    const auto top = quadCorners(20, 0, 4, 4, 0, 0xFF00FF00u);
    std::copy(top.begin(), top.end(), corners.begin() + 69996);
    // Where indices cut to 16 bits would land (69996 & 0xFFFF = 4460): red.
    const auto trap = quadCorners(40, 0, 4, 4, 0, 0xFFFF0000u);
    std::copy(trap.begin(), trap.end(), corners.begin() + 4460);
    {
        MeshVertexData* vd = mesh->lockVertices(MLM_Write);
        vd->setFormat(MVF_Colors, 1);
        vd->setNumVertices(70000);
        vd->setTexChannelDimensions(0, 2);
        for (uint32_t i = 0; i < 70000; ++i) {
            vd->getPositions()[i] = Vector3(corners[i].x, corners[i].y, corners[i].z);
            vd->getColors()[i] = corners[i].colour;
            vd->getTexChannelCoords(0)[2 * i] = corners[i].u;
            vd->getTexChannelCoords(0)[2 * i + 1] = corners[i].v;
        }
        mesh->unlockVertices();
    }
    // The vertices are already at 70000 when the indices arrive. Six wide indices need 24 bytes,
    // well inside a buffer made for 200 narrow ones, so a test of the bytes alone would keep the
    // old buffer.
    setIndices(mesh, {69996, 69997, 69998, 69996, 69998, 69999});
    EXPECT_EQ(indexDesc(mesh).Format, D3DFMT_INDEX32);
    begin();
    draw(*r);
    const auto image = end("platform_mesh_wide_indices");
    EXPECT_EQ(image.pixel(21, 1), 0xFF00FF00u);
    EXPECT_EQ(image.pixel(41, 1), kClear) << "no truncated index drew elsewhere";
    EXPECT_EQ(image.pixel(1, 1), kClear);
}

// The static mesh has managed buffers and the dynamic one has buffers in the default pool, so the
// two meshes take different ways through the reset and both must draw the same picture afterwards.
TEST_F(PlatformMeshDXTest, BuffersComeBackAfterADeviceReset)
{
    Material* m = MaterialMan::instance()->loadResource("materials/quad_tex");
    IntrusivePtr<Texture> tex(texture(1, 1, {solid1()}));
    IntrusivePtr<TextureInst> inst(tex->createInst());
    TestRenderable* staticQuad = quad(m, quadCorners(0, 0, 8, 8, 0, 0xFFFF0000u), true, false);
    TestRenderable* dynamicQuad = quad(m, quadCorners(10, 0, 8, 8, 0, 0xFF0000FFu), true, true);
    staticQuad->material_->setTexture(key("textureDiffuse"), inst.get());
    dynamicQuad->material_->setTexture(key("textureDiffuse"), inst.get());
    begin();
    draw(*staticQuad);
    draw(*dynamicQuad);
    const auto before = end("platform_mesh_before_reset");

    d3d9test::forceDeviceLoss(device_, 1);
    // This check uses up the single forced loss. The reset that follows would otherwise still meet
    // a lost device.
    EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
    ASSERT_TRUE(system_->getRenderWnd()->resetDevice(ScreenSize{kWidth, kHeight}, false));
    EXPECT_NE(platformOf(staticQuad->mesh_.get())->getVertexBuffer(), nullptr);
    EXPECT_NE(platformOf(dynamicQuad->mesh_.get())->getIndexBuffer(), nullptr);

    begin();
    draw(*staticQuad);
    draw(*dynamicQuad);
    const auto after = end("platform_mesh_after_reset");
    EXPECT_EQ(after.pixel(3, 3), 0xFFFF0000u);
    EXPECT_EQ(after.pixel(13, 3), 0xFF0000FFu);
    // Comparing the whole image also catches changes outside the two quads.
    EXPECT_EQ(before.rgba, after.rgba);
}

TEST_F(PlatformMeshDXTest, PrimitiveTypesAndDrawsWithoutIndices)
{
    IntrusivePtr<Material> m(material(kColourOnlyMaterial));
    ASSERT_NE(m, nullptr);
    // A strip of four vertices, no indices: two triangles.
    auto* strip = system_->createStaticMesh(MPT_TriangleStrip);
    renderables_.emplace_back(new TestRenderable(strip, m->createInst()));
    TestRenderable* r = renderables_.back().get();
    {
        MeshVertexData* vd = strip->lockVertices(MLM_Write);
        vd->setFormat(MVF_Colors, 0);
        vd->setNumVertices(4);
        // A strip takes its corners in zigzag order. Direct3D 9 has pixel centres at whole
        // coordinates, so edges at 29.5 and 39.5 cover the pixels 30 to 39 and leave 40 clear.
        const Vector3 p[4] = {{29.5f, 9.5f, 0}, {39.5f, 9.5f, 0}, {29.5f, 19.5f, 0}, {39.5f, 19.5f, 0}};
        for (int i = 0; i < 4; ++i) {
            vd->getPositions()[i] = p[i];
            vd->getColors()[i] = 0xFFFFFF00u;
        }
        strip->unlockVertices();
    }
    // A strip of n vertices holds n - 2 triangles, here 4 - 2 = 2; counted as a list, four
    // vertices would give one.
    EXPECT_EQ(strip->getNumPolygons(), 2u);
    EXPECT_EQ(platformOf(strip)->getIndexBuffer(), nullptr);
    begin();
    draw(*r);
    const auto image = end("platform_mesh_strip");
    EXPECT_EQ(image.pixel(30, 10), 0xFFFFFF00u);
    EXPECT_EQ(image.pixel(39, 19), 0xFFFFFF00u);
    EXPECT_EQ(image.pixel(40, 19), kClear);
}
