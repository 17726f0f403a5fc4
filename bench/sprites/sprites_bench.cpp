// A level's worth of sprites: a full-screen opaque background and 150
// objects (half opaque, half translucent, ten pictures between them) in a
// 1024 x 768 2D scene.  "Engine" draws them as the game does (scene update,
// render queue, materials, Present and the wait for the GPU); "RawGL" draws
// the same quads in their own window with plain OpenGL, as few draw calls as
// the order allows (opaque quads grouped by picture, translucent ones back
// to front), then swaps and waits with glFinish.  Both draw straight into
// their window's back buffer (the device does when the window fits its back
// buffer) and present by swapping, so the ratio of the two frame times is the
// engine's overhead.  Run under xvfb-run.  The level scene with the SDL
// reference and a pixel comparison is bench/level.

#include <GL/gl.h>
#include <IL/il.h>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <physfs.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_support/allocation_count.h"
#include "bench_support/engine_display.h"
#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "bench_support/raw_gl_window.h"
#include "bench_support/scene_bench.h"
#include "engine/animation_man.h"
#include "engine/animation_set_man.h"
#include "engine/material.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine_dx/render_system_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 150;
constexpr int kPictures = 10;

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    bool opaque = true;
    std::vector<uint8_t> rgba;  // rows top first
};

struct SpriteInfo {
    int picture;  // index into pictures()
    float x, y, z;
};

// The pictures: the background, then five opaque and five translucent ones.
const std::vector<Picture>& pictures()
{
    static std::vector<Picture> all = [] {
        std::vector<Picture> list;
        auto make = [&](const std::string& name, int w, int h, bool opaque) {
            Picture p{name, w, h, opaque, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    uint8_t* px = &p.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
                    px[0] = uint8_t(x * 255 / w);
                    px[1] = uint8_t(y * 255 / h);
                    px[2] = uint8_t((x ^ y) & 0xFF);
                    const float d = std::hypot(x - w * 0.5f, y - h * 0.5f) / (std::min(w, h) * 0.5f);
                    px[3] = opaque ? 255 : uint8_t(std::clamp(1.0f - d, 0.0f, 1.0f) * 255.0f);
                }
            list.push_back(std::move(p));
        };
        make("background", kWidth, kHeight, true);
        for (int i = 0; i < kPictures; ++i)
            make("picture" + std::to_string(i), 64 + 16 * (i % 5), 64 + 8 * (i % 4), i < kPictures / 2);
        return list;
    }();
    return all;
}

// Fixed pseudo-random placement, the same for both runs.
const std::vector<SpriteInfo>& layout()
{
    static std::vector<SpriteInfo> all = [] {
        std::vector<SpriteInfo> list;
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        list.push_back({0, 0.0f, 0.0f, 400.0f});
        for (int i = 0; i < kSprites; ++i) {
            const int picture = 1 + (i % kPictures);
            list.push_back({picture, float(next(kWidth - 128)), float(next(kHeight - 128)), float(next(300))});
        }
        return list;
    }();
    return all;
}

void Engine(benchmark::State& state)
{
    const bench::MountedFolder folder("gloamwick-sprites-bench", bench::contentFolder("."));
    const bench::EngineDisplay display(L"Sprites through the engine", kWidth, kHeight);
    RenderSystemDX* system = RenderSystemDX::instance();
    for (const Picture& p : pictures())
        bench::writePng((folder.path() / (p.name + ".png")).string(), p.width, p.height, p.rgba.data());

    {
        RenderWnd* window = system->getWindow(0);
        auto* scene = new Scene2d(*window, "bench", true);
        Material* opaque = MaterialMan::instance()->loadResource("materials/sprite_opaque");
        std::vector<IntrusivePtr<TextureInst>> textures;
        for (const Picture& p : pictures())
            textures.emplace_back(TextureMan::instance()->loadResource(p.name.c_str())->createInst());
        int n = 0;
        std::vector<SceneObject2d*> sprites;
        for (const SpriteInfo& s : layout()) {
            SceneObject2d* sprite = SceneObject2d::create(scene, Name<SceneNode>("sprite" + std::to_string(n++)));
            sprite->setTexture(textures[size_t(s.picture)].get());
            if (pictures()[size_t(s.picture)].opaque)
                sprite->setMaterial(opaque);
            sprite->setPosition(s.x, s.y, s.z);
            scene->getRoot()->attachChild(sprite);
            sprites.push_back(sprite);
        }
        // The first state.range(0) translucent objects move and fade every
        // frame, as animated objects of a level do: a new world transform and
        // a rebuilt quad each.
        std::vector<SceneObject2d*> animated;
        for (size_t i = 1; i < sprites.size() && int64_t(animated.size()) < state.range(0); ++i)
            if (!pictures()[size_t(layout()[i].picture)].opaque)
                animated.push_back(sprites[i]);
        double time = 0.0;
        const auto animate = [&] {
            time += 1.0 / 60.0;
            for (size_t i = 0; i < animated.size(); ++i) {
                const SpriteInfo& s = layout()[i];
                const float phase = float(time) * 2.0f + float(i);
                animated[i]->setPosition(s.x + 20.0f * std::sin(phase), s.y, s.z);
                animated[i]->setAlphaBase(0.6f + 0.4f * std::sin(phase));
            }
        };
        window->addRenderStage(new bench::SceneStage(scene));
        // The first frames build the quads and the queue's entries.
        for (int i = 0; i < 3; ++i) {
            animate();
            scene->update(1.0 / 60.0);
            system->update(1.0 / 60.0);
        }
        const long allocationsBefore = bench_support::allocationCount();
        long frames = 0;
        for (auto _ : state) {
            animate();
            scene->update(1.0 / 60.0);
            system->update(1.0 / 60.0);
            ++frames;
        }
        state.counters["allocsPerFrame"] =
            frames ? double(bench_support::allocationCount() - allocationsBefore) / double(frames) : 0.0;
        window->clearRenderStages();
        delete scene;
    }
    state.counters["sprites"] = double(layout().size());
}

// 170 sprites, each driven by an animation set that re-applies every frame
// the values the sprite already holds (its place, its alpha, visible), as a
// level's idle animated objects do, against the same scene without sets.
// Frames alternate between the two scenes.  The counters are per-frame
// medians: the scene update (where the sets run), the render stage's drawing
// calls, the whole frame with Present, and the sets' overhead in ms: the
// difference of update plus drawing, the part of a frame the sets can touch.
constexpr int kSetSprites = 170;

// The stage draws whichever scene is current.
class CurrentSceneStage : public RenderStage {
public:
    explicit CurrentSceneStage(SceneOrtho** scene) : scene_(scene) {}
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
        const bench::Clock::time_point start = bench::Clock::now();
        (*scene_)->render();
        drawMs = bench::millisecondsSince(start);
    }
    double drawMs = 0.0;

private:
    SceneOrtho** scene_;
};

// A set whose members hold one key each: the sprite's own place, alpha and
// visibility.
IntrusivePtr<SceneNodeAnimationSet> unchangingSet(int index, const Vector3& place, float alpha)
{
    char text[1024];
    std::snprintf(text, sizeof(text),
                  "<animation_set looped=\"1\">"
                  "<animation applier=\"position\" priority=\"0\" weight=\"1\" start=\"0\" looped=\"1\" type=\"keys\">"
                  "<keys type=\"vector3\" interp=\"linear\"><vector3><key time=\"0\">%.9g %.9g %.9g</key></vector3></keys>"
                  "</animation>"
                  "<animation applier=\"alpha\" priority=\"0\" weight=\"1\" start=\"0\" looped=\"1\" type=\"keys\">"
                  "<keys type=\"float\" interp=\"linear\"><float><key time=\"0\">%.9g</key></float></keys>"
                  "</animation>"
                  "<animation applier=\"visible\" priority=\"0\" weight=\"1\" start=\"0\" looped=\"1\" type=\"keys\">"
                  "<keys type=\"float\" interp=\"linear\"><float><key time=\"0\">1</key></float></keys>"
                  "</animation>"
                  "</animation_set>",
                  double(place.x), double(place.y), double(place.z), double(alpha));
    const std::string name = "anims/unchanging" + std::to_string(index);
    return IntrusivePtr<SceneNodeAnimationSet>(AnimationSetMan::loadAnimationSetXml(
        name.c_str(), reinterpret_cast<const uint8_t*>(text), uint32_t(std::strlen(text))));
}

void AnimationSets(benchmark::State& state)
{
    const bench::MountedFolder folder("gloamwick-sets-bench", bench::contentFolder("."));
    const bench::EngineDisplay display(L"Animation sets through the engine", kWidth, kHeight);
    RenderSystemDX* system = RenderSystemDX::instance();
    AnimationMan::initialize();
    AnimationSetMan::initialize();
    for (const Picture& p : pictures())
        bench::writePng((folder.path() / (p.name + ".png")).string(), p.width, p.height, p.rgba.data());
    {
        RenderWnd* window = system->getWindow(0);
        std::vector<IntrusivePtr<TextureInst>> textures;
        for (const Picture& p : pictures())
            textures.emplace_back(TextureMan::instance()->loadResource(p.name.c_str())->createInst());
        std::vector<IntrusivePtr<SceneNodeAnimationSet>> sets;
        SceneOrtho* scenes[2] = {new Scene2d(*window, "plain", true), new Scene2d(*window, "sets", true)};
        bool setsLoaded = true;
        for (int withSets = 0; withSets < 2; ++withSets) {
            uint32_t seed = 4242;
            auto next = [&seed](uint32_t range) {
                seed = seed * 1103515245u + 12345u;
                return (seed >> 8) % range;
            };
            for (int i = 0; i < kSetSprites; ++i) {
                const int picture = 1 + i % kPictures;
                const Vector3 place(float(next(kWidth - 128)), float(next(kHeight - 128)), float(next(300)));
                const float alpha = 0.5f + 0.5f * float(i % 2);
                SceneObject2d* sprite =
                    SceneObject2d::create(scenes[withSets], Name<SceneNode>("sprite" + std::to_string(i)));
                sprite->setTexture(textures[size_t(picture)].get());
                sprite->setPosition(place.x, place.y, place.z);
                sprite->setAlphaBase(alpha);
                scenes[withSets]->getRoot()->attachChild(sprite);
                if (!withSets)
                    continue;
                IntrusivePtr<SceneNodeAnimationSet> set = unchangingSet(i, place, alpha);
                if (!set || set->getNumAnimations() != 3) {
                    setsLoaded = false;
                    continue;
                }
                sprite->getAnimationController().addAnimationSet(set->createInst(nullptr, false), 1.0f);
                sprite->getAnimationController().playAnimationSet(set.get(), std::nullopt, true);
                sets.push_back(set);
            }
        }
        SceneOrtho* current = scenes[0];
        auto* stage = new CurrentSceneStage(&current);
        window->addRenderStage(stage);
        std::vector<double> updateMs[2], drawMs[2], frameMs[2];
        const auto frame = [&](int which, bool record) {
            current = scenes[which];
            const bench::Clock::time_point start = bench::Clock::now();
            scenes[which]->update(1.0 / 60.0);
            const double update = bench::millisecondsSince(start);
            system->update(1.0 / 60.0);
            if (record) {
                updateMs[which].push_back(update);
                drawMs[which].push_back(stage->drawMs);
                frameMs[which].push_back(bench::millisecondsSince(start));
            }
        };
        if (!setsLoaded)
            state.SkipWithError("an animation set did not load");
        for (int i = 0; i < 3 && setsLoaded; ++i) {
            frame(0, false);
            frame(1, false);
        }
        for (auto _ : state) {
            frame(0, true);
            frame(1, true);
        }
        if (setsLoaded) {
            const double plain = bench::median(updateMs[0]) + bench::median(drawMs[0]);
            const double withSets = bench::median(updateMs[1]) + bench::median(drawMs[1]);
            state.counters["update_ms"] = bench::median(updateMs[0]);
            state.counters["update_sets_ms"] = bench::median(updateMs[1]);
            state.counters["draw_ms"] = bench::median(drawMs[0]);
            state.counters["draw_sets_ms"] = bench::median(drawMs[1]);
            state.counters["frame_ms"] = bench::median(frameMs[0]);
            state.counters["frame_sets_ms"] = bench::median(frameMs[1]);
            state.counters["overhead_ms"] = withSets - plain;
            state.counters["sprites"] = kSetSprites;
        }
        window->clearRenderStages();
        delete scenes[0];
        delete scenes[1];
    }
    // The mixers hold the last values mixed; they go before the managers.
    SceneNode::Controller::destroyMixMap();
    AnimationSetMan::shutdown();
    AnimationMan::shutdown();
}

struct RawVertex {
    float x, y;
    float u, v;
    uint8_t r, g, b, a;
};

void RawGL(benchmark::State& state)
{
    const bench::RawGlWindow window("Sprites with plain OpenGL", kWidth, kHeight);
    if (!window.ok()) {
        state.SkipWithError("no OpenGL context");
        return;
    }

    std::vector<GLuint> textures(pictures().size());
    glGenTextures(GLsizei(textures.size()), textures.data());
    for (size_t i = 0; i < pictures().size(); ++i) {
        const Picture& p = pictures()[i];
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, p.rgba.data());
    }

    // Opaque quads grouped by picture, then translucent ones farthest first.
    std::vector<SpriteInfo> opaque, translucent;
    for (const SpriteInfo& s : layout())
        (pictures()[size_t(s.picture)].opaque ? opaque : translucent).push_back(s);
    std::stable_sort(opaque.begin(), opaque.end(),
                     [](const SpriteInfo& a, const SpriteInfo& b) { return a.picture < b.picture; });
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const SpriteInfo& a, const SpriteInfo& b) { return a.z > b.z; });
    std::vector<RawVertex> vertices;
    std::vector<std::pair<int, GLsizei>> runs[2];  // (picture, quads) per pass
    for (int pass = 0; pass < 2; ++pass)
        for (const SpriteInfo& s : pass == 0 ? opaque : translucent) {
            const Picture& p = pictures()[size_t(s.picture)];
            const float x0 = s.x, y0 = s.y, x1 = s.x + float(p.width), y1 = s.y + float(p.height);
            vertices.push_back({x0, y0, 0, 0, 255, 255, 255, 255});
            vertices.push_back({x1, y0, 1, 0, 255, 255, 255, 255});
            vertices.push_back({x1, y1, 1, 1, 255, 255, 255, 255});
            vertices.push_back({x0, y1, 0, 1, 255, 255, 255, 255});
            if (runs[pass].empty() || runs[pass].back().first != s.picture)
                runs[pass].emplace_back(s.picture, 0);
            ++runs[pass].back().second;
        }

    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, kHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, sizeof(RawVertex), &vertices[0].x);
    glTexCoordPointer(2, GL_FLOAT, sizeof(RawVertex), &vertices[0].u);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(RawVertex), &vertices[0].r);
    int drawCalls = 0;
    for (auto _ : state) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        GLint first = 0;
        drawCalls = 0;
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            } else {
                glDisable(GL_BLEND);
            }
            for (const auto& run : runs[pass]) {
                glBindTexture(GL_TEXTURE_2D, textures[size_t(run.first)]);
                glDrawArrays(GL_QUADS, first, run.second * 4);
                first += run.second * 4;
                ++drawCalls;
            }
        }
        SDL_GL_SwapWindow(window.window());
        glFinish();
    }
    state.counters["drawCalls"] = drawCalls;
    glDeleteTextures(GLsizei(textures.size()), textures.data());
}

}  // namespace

BENCHMARK(Engine)->Arg(0)->Arg(30)->ArgName("animated")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(AnimationSets)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(RawGL)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char** argv)
{
    // As the game does at start-up.
    platformKeepFrameMemory();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
