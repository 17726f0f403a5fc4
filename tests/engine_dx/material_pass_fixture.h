#pragma once
// A Direct3D render system over a small scripted window, the content folder
// mounted, and helpers to build textured quads, draw them through a material
// and read the picture back.

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderable_component.h"
#include "engine/texture.h"
#include "engine/view.h"
#include "engine_dx/material_xml_dx.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "name/name.h"
#include "platform/d3d9/d3d9_test.h"
#include "scripted_display.h"

namespace passtest {

constexpr int kWidth = 256;
constexpr int kHeight = 192;
constexpr uint32_t kClear = 0xFF203040u;

// A managed A8R8G8B8 texture frame filled from 0xAARRGGBB texels, rows top first.
class TestFrame : public TextureFramePlain {
public:
    TestFrame(int width, int height, const std::vector<uint32_t>& texels, UINT levels = 1)
        : TextureFramePlain("test_frame")
    {
        width_ = width;
        height_ = height;
        IDirect3DDevice9* device = RenderSystemDX::instance()->getDevice();
        if (FAILED(device->CreateTexture(UINT(width), UINT(height), levels, 0, D3DFMT_A8R8G8B8,
                                         D3DPOOL_MANAGED, &texture_, nullptr)))
            return;
        D3DLOCKED_RECT locked{};
        if (SUCCEEDED(texture_->LockRect(0, &locked, nullptr, 0))) {
            for (int y = 0; y < height; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                            &texels[size_t(y) * size_t(width)], size_t(width) * 4);
            texture_->UnlockRect(0);
        }
    }
    ~TestFrame() override
    {
        if (texture_)
            texture_->Release();
    }
    void bind(uint32_t stage) override { RenderSystemDX::instance()->getDevice()->SetTexture(stage, texture_); }
    void update(uint32_t) override {}
    void updateRenderTarget(int32_t, int32_t, TextureFormat) override {}
    void createDynamic(int32_t, int32_t) override {}
    void updateFromBuffer(const void*) override {}

private:
    IDirect3DTexture9* texture_ = nullptr;
};

// One mesh drawn as its only subset.
class TestRenderable : public RenderableComponent {
public:
    TestRenderable(Mesh* mesh, MaterialInst* material) : mesh_(mesh), material_(material) {}
    void renderSubset(uint32_t) override
    {
        if (mesh_)
            mesh_->render();
    }
    uint32_t getNumSubsets() const override { return 1; }
    MaterialInst* getSubsetMaterial(uint32_t) const override { return material_.get(); }
    Aabb getWorldAabb() const override { return Aabb(); }
    BoundingSphere getWorldSphere() const override { return BoundingSphere(); }
    SceneNodeComponent* clone() const override { return nullptr; }

    IntrusivePtr<Mesh> mesh_;
    IntrusivePtr<MaterialInst> material_;
};

// A view whose pixel (0, 0) is the top-left corner and z runs -10 .. 10.
class TestView : public View {
public:
    TestView() : View(nullptr)
    {
        setupOrtho(float(kWidth), -float(kHeight), -10.0f, 10.0f,
                   matrixTranslation(Vector3(kWidth / 2.0f, kHeight / 2.0f, 0.0f)), false);
    }
    void render() override {}
    View* clone(SceneCamera*) const override { return nullptr; }
};

struct QuadVertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Four corners in the order top-left, top-right, bottom-right, bottom-left,
// shifted by the texel offset so that the quad covers exactly its pixels.
inline std::vector<QuadVertex> quadCorners(float x, float y, float w, float h, float z,
                                           uint32_t colour)
{
    const float ox = x - 0.5f, oy = y - 0.5f;
    return {{ox, oy, z, colour, 0, 0},
            {ox + w, oy, z, colour, 1, 0},
            {ox + w, oy + h, z, colour, 1, 1},
            {ox, oy + h, z, colour, 0, 1}};
}

// Fills a mesh with quads (two clockwise triangles each, or counter-clockwise).
inline void fillQuads(Mesh* mesh, const std::vector<QuadVertex>& corners, bool clockwise = true)
{
    MeshVertexData* vd = mesh->lockVertices(MLM_Write);
    ASSERT_NE(vd, nullptr);
    const uint32_t n = uint32_t(corners.size());
    vd->setFormat(MVF_Colors, 1);
    vd->setNumVertices(n);
    vd->setTexChannelDimensions(0, 2);
    for (uint32_t i = 0; i < n; ++i) {
        vd->getPositions()[i] = Vector3(corners[i].x, corners[i].y, corners[i].z);
        vd->getColors()[i] = corners[i].colour;
        vd->getTexChannelCoords(0)[2 * i] = corners[i].u;
        vd->getTexChannelCoords(0)[2 * i + 1] = corners[i].v;
    }
    mesh->unlockVertices();
    MeshIndexData* id = mesh->lockIndices(MLM_Write);
    ASSERT_NE(id, nullptr);
    std::vector<uint32_t> indices;
    for (uint32_t q = 0; q < n / 4; ++q) {
        const uint32_t b = q * 4;
        if (clockwise)
            indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
        else
            indices.insert(indices.end(), {b, b + 2, b + 1, b, b + 3, b + 2});
    }
    id->setIndices(indices.data(), uint32_t(indices.size()), 4);
    mesh->unlockIndices();
}

inline uint32_t key(const char* name) { return crc32OfString(name); }

class MaterialPassTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(PHYSFS_init(nullptr), 0);
        const char* source = std::getenv("CORVEL_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
        scriptSingleModeAdapter(1024, 768);
        RenderSystemDX::initialize(L"Material passes", 0, 0, kWidth, kHeight);
        system_ = RenderSystemDX::instance();
        device_ = system_->getDevice();
        ASSERT_NE(device_, nullptr);
    }

    void TearDown() override
    {
        renderables_.clear();
        if (system_)
            RenderSystemDX::shutdown();
        d3d9test::clearScriptedAdapters();
        PHYSFS_deinit();
    }

    // A material from file text (null when it fails softly).
    static Material* material(const std::string& xml)
    {
        return MaterialXmlDX::create("test_material", reinterpret_cast<const uint8_t*>(xml.data()),
                                     uint32_t(xml.size()));
    }

    // A texture of one frame per texel list (each frame shown for `duration`).
    static Texture* texture(int w, int h, const std::vector<std::vector<uint32_t>>& frames,
                            double duration = 1.0)
    {
        auto* result = new Texture("test_texture");
        for (const auto& texels : frames)
            result->addFrame(boost::intrusive_ptr<TextureFrame>(new TestFrame(w, h, texels)), duration);
        return result;
    }

    // Starts a frame cleared to kClear with depth 1.
    void begin()
    {
        ASSERT_EQ(device_->BeginScene(), D3D_OK);
        system_->clear(kClearTarget | kClearDepth, kClear, 1.0f);
    }

    // Draws one renderable with its material as the render queue does.
    void draw(TestRenderable& renderable)
    {
        Material* m = renderable.material_->getMaterial();
        const Matrix44 world = matrixIdentity();
        RenderContext context;
        context.view = &view_;
        context.renderable = &renderable;
        context.subset = 0;
        context.params = renderable.material_.get();
        context.world = &world;
        m->beginRender(&view_);
        m->individualProcess(context);
        for (uint32_t pass = 0; pass < m->getNumPasses(); ++pass)
            m->renderPass(pass, context);
        m->endRender(&view_);
    }

    // Ends the frame and reads it back; also writes it to the build folder.
    d3d9test::Image end(const std::string& name)
    {
        EXPECT_EQ(device_->EndScene(), D3D_OK);
        d3d9test::Image image;
        EXPECT_TRUE(d3d9test::readBackBuffer(device_, image));
        if (const char* bin = std::getenv("CORVEL_BINARY_DIR"))
            d3d9test::writePng(std::string(bin) + "/tests/" + name + ".png", image);
        return image;
    }

    // A quad mesh of the render system with one material instance.
    TestRenderable* quad(Material* m, const std::vector<QuadVertex>& corners, bool clockwise = true,
                         bool dynamic = false)
    {
        Mesh* mesh = dynamic ? static_cast<Mesh*>(system_->createDynamicMesh(MPT_TriangleList))
                             : static_cast<Mesh*>(system_->createStaticMesh(MPT_TriangleList));
        fillQuads(mesh, corners, clockwise);
        renderables_.emplace_back(new TestRenderable(mesh, m->createInst()));
        return renderables_.back().get();
    }

    RenderSystemDX* system_ = nullptr;
    IDirect3DDevice9* device_ = nullptr;
    TestView view_;
    std::vector<std::unique_ptr<TestRenderable>> renderables_;
};

}  // namespace passtest
