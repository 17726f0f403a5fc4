// Frame time of N textured, blended 32 x 32 quads drawn three ways on the
// same device and back buffer:
//  - EngineSprites: one static mesh and material instance per quad, each drawn
//    through "materials/quad_tex" as the render queue draws translucent
//    renderables (begin, individual process, pass, end per quad);
//  - EngineBatch: all quads in one dynamic mesh, rewritten every frame and
//    drawn once through the same material;
//  - RawGL: one OpenGL client-array draw of the same vertices with the same
//    texture, blending and projection;
//  - RawGLPerQuad: the same, one OpenGL draw call per quad.
// Each frame is finished (glFinish) before the clock stops.  After the runs the
// program prints the mean frame times and the ratios to the raw batch.
//
// Runs under X (xvfb-run -a -s "-screen 0 1920x1080x24" bench/render_bench).

#include <benchmark/benchmark.h>
#include <physfs.h>

#include <GL/gl.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "engine/material.h"
#include "engine/mesh.h"
#include "engine/renderable_component.h"
#include "engine/texture.h"
#include "engine/view.h"
#include "engine_dx/render_system_dx.h"
#include "name/name.h"
#include "platform/d3d9/d3d9_test.h"

namespace {

constexpr int kScreenW = 1024;
constexpr int kScreenH = 768;
constexpr int kQuad = 32;

struct Vertex {
    float x, y, z;
    uint32_t colour;
    float u, v;
};

// Quad i: spread over the screen, half transparent vertex colour.
void quadVertices(int i, Vertex out[4])
{
    const float x = float((i * 37) % (kScreenW - kQuad)) - 0.5f;
    const float y = float((i * 53) % (kScreenH - kQuad)) - 0.5f;
    const uint32_t c = 0x80FFFFFFu;
    out[0] = {x, y, 0, c, 0, 0};
    out[1] = {x + kQuad, y, 0, c, 1, 0};
    out[2] = {x + kQuad, y + kQuad, 0, c, 1, 1};
    out[3] = {x, y + kQuad, 0, c, 0, 1};
}

void writeQuads(Mesh* mesh, int first, int count)
{
    MeshVertexData* vd = mesh->lockVertices(MLM_Write);
    vd->setFormat(MVF_Colors, 1);
    vd->setNumVertices(uint32_t(count) * 4);
    vd->setTexChannelDimensions(0, 2);
    std::vector<uint32_t> indices;
    indices.reserve(size_t(count) * 6);
    for (int q = 0; q < count; ++q) {
        Vertex v[4];
        quadVertices(first + q, v);
        for (int k = 0; k < 4; ++k) {
            const uint32_t i = uint32_t(q * 4 + k);
            vd->getPositions()[i] = Vector3(v[k].x, v[k].y, v[k].z);
            vd->getColors()[i] = v[k].colour;
            vd->getTexChannelCoords(0)[2 * i] = v[k].u;
            vd->getTexChannelCoords(0)[2 * i + 1] = v[k].v;
        }
        const uint32_t b = uint32_t(q * 4);
        indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
    }
    mesh->unlockVertices();
    MeshIndexData* id = mesh->lockIndices(MLM_Write);
    id->setIndices(indices.data(), uint32_t(indices.size()), 4);
    mesh->unlockIndices();
}

// A managed texture frame from 0xAARRGGBB texels.
class BenchFrame : public TextureFramePlain {
public:
    BenchFrame(int w, int h, const std::vector<uint32_t>& texels) : TextureFramePlain("bench_frame")
    {
        IDirect3DDevice9* device = RenderSystemDX::instance()->getDevice();
        device->CreateTexture(UINT(w), UINT(h), 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture_, nullptr);
        D3DLOCKED_RECT locked{};
        texture_->LockRect(0, &locked, nullptr, 0);
        for (int y = 0; y < h; ++y)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch),
                        &texels[size_t(y) * size_t(w)], size_t(w) * 4);
        texture_->UnlockRect(0);
    }
    ~BenchFrame() override { texture_->Release(); }
    void bind(uint32_t stage) override { RenderSystemDX::instance()->getDevice()->SetTexture(stage, texture_); }
    void update(uint32_t) override {}
    void updateRenderTarget(int32_t, int32_t, TextureFormat) override {}
    void createDynamic(int32_t, int32_t) override {}
    void updateFromBuffer(const void*) override {}

private:
    IDirect3DTexture9* texture_ = nullptr;
};

class BenchRenderable : public RenderableComponent {
public:
    BenchRenderable(Mesh* mesh, MaterialInst* material) : mesh_(mesh), material_(material) {}
    void renderSubset(uint32_t) override { mesh_->render(); }
    uint32_t getNumSubsets() const override { return 1; }
    MaterialInst* getSubsetMaterial(uint32_t) const override { return material_.get(); }
    Aabb getWorldAabb() const override { return Aabb(); }
    BoundingSphere getWorldSphere() const override { return BoundingSphere(); }
    SceneNodeComponent* clone() const override { return nullptr; }

    IntrusivePtr<Mesh> mesh_;
    IntrusivePtr<MaterialInst> material_;
};

class BenchView : public View {
public:
    BenchView() : View(nullptr)
    {
        setupOrtho(float(kScreenW), -float(kScreenH), -10.0f, 10.0f,
                   matrixTranslation(Vector3(kScreenW / 2.0f, kScreenH / 2.0f, 0.0f)), false);
    }
    void render() override {}
    View* clone(SceneCamera*) const override { return nullptr; }
};

std::vector<uint32_t> texels()
{
    std::vector<uint32_t> t;
    for (int y = 0; y < kQuad; ++y)
        for (int x = 0; x < kQuad; ++x)
            t.push_back(0xC0000000u | (uint32_t(x * 8) << 16) | (uint32_t(y * 8) << 8) | 0x40u);
    return t;
}

struct BenchScene {
    IntrusivePtr<Texture> texture;
    IntrusivePtr<TextureInst> textureInst;
    Material* material = nullptr;
    BenchView view;
    GLuint glTexture = 0;
};
BenchScene* gScene = nullptr;
std::map<std::string, std::map<int, double>> gMeans;  // name -> N -> seconds per frame

void beginFrame(IDirect3DDevice9* device)
{
    device->BeginScene();
    RenderSystemDX::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
}

void endFrame(IDirect3DDevice9* device)
{
    device->EndScene();
    glFinish();
}

void drawThroughMaterial(BenchRenderable& r)
{
    static const Matrix44 world = matrixIdentity();
    RenderContext context;
    context.view = &gScene->view;
    context.renderable = &r;
    context.params = r.material_.get();
    context.world = &world;
    gScene->material->beginRender(&gScene->view);
    gScene->material->individualProcess(context);
    gScene->material->renderPass(0, context);
    gScene->material->endRender(&gScene->view);
}

template <class Frame>
void timeFrames(benchmark::State& state, const char* name, Frame frame)
{
    using Clock = std::chrono::steady_clock;
    double total = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(seconds);
        total += seconds;
        ++frames;
    }
    gMeans[name][int(state.range(0))] = frames ? total / double(frames) : 0.0;
    state.counters["quads"] = double(state.range(0));
}

void EngineSprites(benchmark::State& state)
{
    const int n = int(state.range(0));
    RenderSystemDX* system = RenderSystemDX::instance();
    IDirect3DDevice9* device = system->getDevice();
    std::vector<std::unique_ptr<BenchRenderable>> sprites;
    for (int i = 0; i < n; ++i) {
        Mesh* mesh = system->createStaticMesh(MPT_TriangleList);
        writeQuads(mesh, i, 1);
        sprites.emplace_back(new BenchRenderable(mesh, gScene->material->createInst()));
        sprites.back()->material_->setTexture(crc32OfString("textureDiffuse"), gScene->textureInst.get());
    }
    timeFrames(state, "EngineSprites", [&] {
        beginFrame(device);
        for (auto& sprite : sprites)
            drawThroughMaterial(*sprite);
        endFrame(device);
    });
}

void EngineBatch(benchmark::State& state)
{
    const int n = int(state.range(0));
    RenderSystemDX* system = RenderSystemDX::instance();
    IDirect3DDevice9* device = system->getDevice();
    BenchRenderable batch(system->createDynamicMesh(MPT_TriangleList), gScene->material->createInst());
    batch.material_->setTexture(crc32OfString("textureDiffuse"), gScene->textureInst.get());
    timeFrames(state, "EngineBatch", [&] {
        writeQuads(batch.mesh_.get(), 0, n);  // rewritten every frame, as sprites and particles are
        beginFrame(device);
        drawThroughMaterial(batch);
        endFrame(device);
    });
}

// The quads as raw OpenGL on the device's back buffer: one draw call, or one
// per quad.
void drawRaw(const std::vector<Vertex>& vertices, bool perQuad)
{
    glViewport(0, 0, kScreenW, kScreenH);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Rows are stored top first: y down maps to GL's y up on the target.
    glOrtho(0.0, kScreenW, 0.0, kScreenH, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(0.5f, 0.5f, 0.0f);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_LIGHTING);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, gScene->glTexture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(Vertex), &vertices[0].x);
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices[0].colour);
    glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices[0].u);
    if (perQuad) {
        for (GLint first = 0; first < GLint(vertices.size()); first += 6)
            glDrawArrays(GL_TRIANGLES, first, 6);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices.size()));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisable(GL_TEXTURE_2D);
}

std::vector<Vertex> rawVertices(int n)
{
    std::vector<Vertex> vertices;
    for (int q = 0; q < n; ++q) {
        Vertex v[4];
        quadVertices(q, v);
        for (int k : {0, 1, 2, 0, 2, 3})
            vertices.push_back(v[k]);
    }
    return vertices;
}

void RawGL(benchmark::State& state)
{
    IDirect3DDevice9* device = RenderSystemDX::instance()->getDevice();
    const std::vector<Vertex> vertices = rawVertices(int(state.range(0)));
    timeFrames(state, "RawGL", [&] {
        beginFrame(device);  // the device binds its back buffer and clears it
        drawRaw(vertices, false);
        endFrame(device);
    });
}

// The same quads, one raw OpenGL draw call each: what the driver alone costs
// per call, to set the engine's per-sprite path against.
void RawGLPerQuad(benchmark::State& state)
{
    IDirect3DDevice9* device = RenderSystemDX::instance()->getDevice();
    const std::vector<Vertex> vertices = rawVertices(int(state.range(0)));
    timeFrames(state, "RawGLPerQuad", [&] {
        beginFrame(device);
        drawRaw(vertices, true);
        endFrame(device);
    });
}

// Draws 1000 quads once through the engine (one batch) and once as raw
// OpenGL, writes both pictures and says how many pixels differ by more than
// one step: the two paths must draw the same picture.
void comparePictures()
{
    const int n = 1000;
    RenderSystemDX* system = RenderSystemDX::instance();
    IDirect3DDevice9* device = system->getDevice();
    BenchRenderable batch(system->createDynamicMesh(MPT_TriangleList), gScene->material->createInst());
    batch.material_->setTexture(crc32OfString("textureDiffuse"), gScene->textureInst.get());
    writeQuads(batch.mesh_.get(), 0, n);
    beginFrame(device);
    drawThroughMaterial(batch);
    endFrame(device);
    d3d9test::Image engine, raw;
    d3d9test::readBackBuffer(device, engine);
    beginFrame(device);
    drawRaw(rawVertices(n), false);
    endFrame(device);
    d3d9test::readBackBuffer(device, raw);
    d3d9test::writePng("render_bench_engine.png", engine);
    d3d9test::writePng("render_bench_raw.png", raw);
    size_t differing = 0;
    for (size_t i = 0; i < engine.rgba.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            if (std::abs(int(engine.rgba[i + c]) - int(raw.rgba[i + c])) > 1) {
                ++differing;
                break;
            }
    std::printf("\nPictures of %d quads (render_bench_engine.png, render_bench_raw.png): %zu of %zu "
                "pixels differ\n",
                n, differing, engine.rgba.size() / 4);
}

BENCHMARK(EngineSprites)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(EngineBatch)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawGL)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(RawGLPerQuad)->Arg(1000)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    PHYSFS_init(argv[0]);
    PHYSFS_mount(CORVEL_SOURCE_DIR "/content", nullptr, 1);
    // A frame's own work is timed, not the wait for the refresh rate.
    d3d9test::setPresentsUnpaced(true);
    RenderSystemDX::initialize(L"render bench", 0, 0, kScreenW, kScreenH);
    {
        BenchScene scene;
        gScene = &scene;
        scene.material = MaterialMan::instance()->loadResource("materials/quad_tex");
        const auto pixels = texels();
        scene.texture = new Texture("bench_texture");
        scene.texture->addFrame(boost::intrusive_ptr<TextureFrame>(new BenchFrame(kQuad, kQuad, pixels)), 1.0);
        scene.textureInst = scene.texture->createInst();
        glGenTextures(1, &scene.glTexture);
        glBindTexture(GL_TEXTURE_2D, scene.glTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kQuad, kQuad, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);

        benchmark::RunSpecifiedBenchmarks();

        comparePictures();
        std::printf("\nMean frame time (ms) and ratio to one raw OpenGL batch:\n");
        for (int n : {1000, 10000}) {
            const double raw = gMeans["RawGL"][n];
            if (raw <= 0.0)
                continue;  // not run (filtered out)
            std::printf("  N = %5d: raw GL %8.3f", n, raw * 1e3);
            for (const char* name : {"EngineBatch", "EngineSprites", "RawGLPerQuad"}) {
                const double t = gMeans[name][n];
                std::printf(" | %s %8.3f (x%.2f)", name, t * 1e3, raw > 0 ? t / raw : 0.0);
            }
            std::printf("\n");
        }
        glDeleteTextures(1, &scene.glTexture);
        gScene = nullptr;
    }
    RenderSystemDX::shutdown();
    PHYSFS_deinit();
    benchmark::Shutdown();
    return 0;
}
