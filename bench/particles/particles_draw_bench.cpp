// 10,000 particles drawn every frame.  "ComponentDraw" draws them as the game
// does: a particle-mesh component in a 1024 x 768 2D scene rebuilds its quads
// through the five mesh modifiers, the render queue draws them with the
// additive particle material, then Present and the wait for the GPU.
// "RawGLDraw" draws the same quads (positions, texture, colours, additive
// blending) from a prepared array in one plain OpenGL call, then swaps and
// waits with glFinish.  Run under xvfb-run; the ratio of the frame times is
// the component's overhead.

#include <GL/gl.h>
#include <IL/il.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <physfs.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_support/engine_display.h"
#include "bench_support/mounted_folder.h"
#include "bench_support/raw_gl_window.h"
#include "bench_support/scene_bench.h"
#include "distribution/distribution_box.h"
#include "engine/material.h"
#include "engine/render_stage.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine_dx/render_system_dx.h"
#include "particle/particle_mesh_modifiers.h"
#include "particle/particle_parameter_typed.h"
#include "platform/d3d9/d3d9_test.h"

namespace {

// Both windows, the scattering box and the plain OpenGL projection take their size from these two,
// so a change here reaches both runs alike.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// places() makes exactly this many positions, and both runs take their particle count from it.
constexpr uint32_t kParticles = 10000;
constexpr float kSize = 8.0f;
const Vector3 kColour(1.0f, 0.5f, 0.2f);
constexpr float kAlpha = 0.8f;

// The same scattering for both runs.
const std::vector<Vector3>& places()
{
    // The list is built once, on the first call, and kept while the benchmark library calls the
    // functions again. Seeding inside the initialiser makes it independent of which benchmark runs
    // first.
    static const std::vector<Vector3> all = [] {
        randomSeed(2024);
        const DistributionBox screen(Vector3(0.0f, 0.0f, 10.0f), Vector3(float(kWidth), float(kHeight), 10.0f));
        std::vector<Vector3> list;
        for (uint32_t i = 0; i < kParticles; ++i)
            list.push_back(screen.getValue());
        return list;
    }();
    return all;
}

// T is deduced from the value, so the literal picks the channel type: 0.0f makes a float channel,
// while 0.0 would make a double one. The returned pointer lets the caller hand the same channel to
// several modifiers.
template <class T>
ParticleParameterTypedSimple<T>* addChannel(ParticleEmitter& emitter, const T& value)
{
    auto* channel =
        new ParticleParameterTypedSimple<T>(IntrusivePtr<Distribution<T>>(new DistributionFixed<T>(value)), false);
    emitter.addParameter(channel);
    return channel;
}

void ComponentDraw(benchmark::State& state)
{
    // Declared before the display, so it is destroyed after it and the content stays mounted for
    // the engine's whole life.
    const bench::MountedFolder folder("particles-bench", CORVEL_SOURCE_DIR "/content");
    std::unique_ptr<bench::EngineDisplay> display;
    try {
        display = std::make_unique<bench::EngineDisplay>(L"Particles through the engine", kWidth, kHeight);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    RenderSystemDX* system = RenderSystemDX::instance();
    {
        RenderWnd* window = system->getWindow(0);
        auto* scene = new Scene2d(*window, "bench", true);
        auto* emitter = new ParticleEmitter(100);
        auto* position = addChannel(*emitter, Vector3(0.0f));
        auto* rotation = addChannel(*emitter, quaternionIdentity());
        auto* range = addChannel(*emitter, ParticleMesh::IndexRange());
        auto* slice = addChannel(*emitter, ParticleMesh::TextureLayoutPos());
        auto* size = addChannel(*emitter, kSize);
        auto* colour = addChannel(*emitter, kColour);
        auto* alpha = addChannel(*emitter, kAlpha);
        auto* angle = addChannel(*emitter, 0.0f);
        emitter->burstParticles(kParticles);
        // The burst comes first because the iterator visits only existing particles. Particle n
        // takes place n, and the index is unchecked, so there must be no more live particles than
        // places.
        size_t n = 0;
        for (ParticleIterator it(*emitter); it.isValid(); ++it)
            position->setValue(it, places()[n++]);
        // The block's own references to the material and the texture end with the block, before
        // the display is destroyed.
        IntrusivePtr<MaterialInst> material(
            MaterialMan::instance()->loadResource("materials/particle_add")->createInst());
        IntrusivePtr<TextureInst> spark(TextureMan::instance()->loadResource("particles/spark.png")->createInst());
        material->setTexture(crc32OfString("textureDiffuse"), spark.get());
        auto* component = new ParticleMesh::Component(emitter, material.get());
        // The modifiers are linked through shared channels: rotation goes to the first, second and
        // fifth, range to the last four.
        component->addModifier(new ParticleMesh::ModifierComputeBillboardRotation(position, rotation));
        component->addModifier(new ParticleMesh::ModifierQuadBuilder(position, rotation, size, range));
        component->addModifier(new ParticleMesh::ModifierTexChannelQuadMapper(0, 1, 1, range, slice));
        component->addModifier(new ParticleMesh::ModifierColorApplier(range, colour, alpha));
        component->addModifier(new ParticleMesh::ModifierRotateAboutLocalZ(range, position, rotation, angle));
        SceneNode* node = SceneNode::create(scene, Name<SceneNode>("effect"));
        node->attachComponent(component);
        scene->getRoot()->attachChild(node);
        window->addRenderStage(new bench::SceneStage(scene));
        // These frames run before the timed loop, so work done only in the first frames stays out
        // of the result.
        for (int i = 0; i < 3; ++i) {
            scene->update(1.0 / 60.0);
            system->update(1.0 / 60.0);
        }
        // The step is fixed at 1/60 s, so the simulated time per frame does not depend on how fast
        // the frames run.
        for (auto _ : state) {
            scene->update(1.0 / 60.0);
            system->update(1.0 / 60.0);
        }
        // The stage was built on the scene's raw pointer, so the stages go before the scene is
        // deleted.
        window->clearRenderStages();
        delete scene;
    }
    state.counters["particles"] = kParticles;
}

// Interleaved layout: 20 bytes of floats, then 4 colour bytes, giving a 24-byte stride. The
// pointer calls below rely on these types and counts.
struct RawVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

void RawGLDraw(benchmark::State& state)
{
    // Declared first, so the context outlives every OpenGL call below, including the texture's
    // deletion.
    const bench::RawGlWindow window("Particles with plain OpenGL", kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }

    // The same picture, decoded with the engine's image library.
    ilInit();
    const ILuint image = ilGenImage();
    ilBindImage(image);
    // The origin has to be set before loading; the first row of the data is then the top of the
    // image.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);
    const std::string path = CORVEL_SOURCE_DIR "/content/particles/spark.png";
    // Conversion gives four bytes per texel, matching the format passed to glTexImage2D.
    if (!ilLoadImage(path.c_str()) || !ilConvertImage(IL_RGBA, IL_UNSIGNED_BYTE)) {
        state.SkipWithError("spark.png does not load");
        ilDeleteImage(image);
        return;
    }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps and would leave the
    // texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // OpenGL copies the texels during this call, so the image can be deleted straight after.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, ilGetData());
    ilDeleteImage(image);

    // The casts truncate: 0.5 * 255 = 127.5 becomes 127, so the colour is 255, 127, 51 and the
    // alpha 204.
    const uint8_t r = uint8_t(kColour.x * 255.0f), g = uint8_t(kColour.y * 255.0f), b = uint8_t(kColour.z * 255.0f);
    const uint8_t a = uint8_t(kAlpha * 255.0f);
    const float h = kSize * 0.5f;
    std::vector<RawVertex> vertices;
    for (const Vector3& p : places()) {
        // The corners go round the edge, as GL_QUADS needs. A centre of (100, 50) with h = 4 gives
        // (96, 46), (96, 54), (104, 54), (104, 46).
        vertices.push_back({p.x - h, p.y - h, p.z, 0, 1, r, g, b, a});
        vertices.push_back({p.x - h, p.y + h, p.z, 0, 0, r, g, b, a});
        vertices.push_back({p.x + h, p.y + h, p.z, 1, 0, r, g, b, a});
        vertices.push_back({p.x + h, p.y - h, p.z, 1, 1, r, g, b, a});
    }
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Bottom is kHeight and top is 0, so y grows downwards and one unit is one pixel. The depth
    // range easily holds the particles' z of 10.
    glOrtho(0, kWidth, kHeight, 0, -1000, 1000);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    // The source is scaled by its alpha and added to the target, so the drawing order of the quads
    // does not matter.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    // OpenGL keeps these addresses and reads the array at each draw, so the vector must not grow
    // or go away before the loop ends.
    glVertexPointer(3, GL_FLOAT, sizeof(RawVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(RawVertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RawVertex), &vertices[0].r);
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_QUADS, 0, GLsizei(vertices.size()));
        SDL_GL_SwapWindow(window.window());
        glFinish();
    }
    glDeleteTextures(1, &texture);
    state.counters["particles"] = kParticles;
}

}  // namespace

// Real time is used because waiting for the GPU may take little CPU time, which would understate a
// frame.
BENCHMARK(ComponentDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(RawGLDraw)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
