// The reference level scene: a full-screen 1024 x 768 background drawn from a
// 1024 x 1024 picture, 150 translucent 128 x 128 objects at vertex alpha 230
// and 20 HUD sprites of 64 x 64 on top, placed from a fixed seed, filtered
// linearly and blended with source alpha, drawn three ways in one window and
// alternating frame by frame:
//  - engine: SceneObject2d sprites in a Scene2d, the render queue, the XML
//    material "materials/quad_tex" and the device, one whole game frame
//    (scene update, render stage, Present and the wait for the frame);
//  - raw batch: the same quads as one OpenGL client-array draw per picture
//    run, drawn as a plain GL program draws them (see RawBatch), straight to
//    the window, swapped and finished;
//  - SDL: the same quads through SDL_Renderer, presented and finished.
// Each path is timed as a whole frame including its swap.  The raw batch also
// draws the scene literally, every picture filtered linearly and blended;
// differing_pixels counts the pixels where the engine's picture or the raw
// batch's timed one differs from that.  The last line is
//   level-scene engine_ms=<m> raw_batch_ms=<m> sdl_ms=<m> engine/raw=<r> engine/sdl=<r> differing_pixels=<n>
// with per-path medians.  Run under xvfb-run; --frames N sets the frames per
// path (default 150).

#include <GL/gl.h>
#include <IL/il.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_support/engine_display.h"
#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "bench_support/scene_bench.h"
#include "engine/color_utils.h"
#include "engine/material.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kObjects = 150;
constexpr int kHud = 20;
constexpr int kObjectPictures = 10;
constexpr int kHudPictures = 4;
// Vertex alpha of the objects: the engine truncates alpha * 255.
constexpr float kObjectAlpha = 230.5f / 255.0f;

struct Picture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first
};

struct Quad {
    int picture;
    int x, y, w, h;
    float z;        // larger is farther
    uint8_t alpha;  // vertex alpha
};

std::vector<Picture> makePictures()
{
    std::vector<Picture> list;
    auto make = [&](const std::string& name, int size, int kind) {
        Picture p{name, size, size, std::vector<uint8_t>(size_t(size) * size_t(size) * 4)};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                uint8_t* px = &p.rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
                px[0] = uint8_t((x * 255 / size + kind * 37) & 0xFF);
                px[1] = uint8_t((y * 255 / size + kind * 91) & 0xFF);
                px[2] = uint8_t(((x ^ y) + kind * 13) & 0xFF);
                if (kind == 0) {
                    px[3] = 255;
                } else {
                    const float d = std::hypot(x - size * 0.5f, y - size * 0.5f) / (size * 0.5f);
                    px[3] = uint8_t(std::clamp(1.1f - d, 0.0f, 1.0f) * 255.0f);
                }
            }
        list.push_back(std::move(p));
    };
    make("level_background", 1024, 0);
    for (int i = 0; i < kObjectPictures; ++i)
        make("level_object" + std::to_string(i), 128, 1 + i);
    for (int i = 0; i < kHudPictures; ++i)
        make("level_hud" + std::to_string(i), 64, 20 + i);
    return list;
}

// Back to front: the background, the objects by falling z, the HUD.
std::vector<Quad> makeQuads()
{
    std::vector<Quad> quads;
    uint32_t seed = 20261213;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % range);
    };
    const uint8_t objectAlpha = uint8_t(alphaToByte(kObjectAlpha));
    quads.push_back({0, 0, 0, kWidth, kHeight, 450.0f, 255});
    for (int i = 0; i < kObjects; ++i)
        quads.push_back({1 + i % kObjectPictures, next(kWidth - 128), next(kHeight - 128), 128, 128,
                         400.0f - 2.0f * float(i), objectAlpha});
    for (int i = 0; i < kHud; ++i)
        quads.push_back({1 + kObjectPictures + i % kHudPictures, (i % 10) * 100 + 8,
                         i < 10 ? 8 : kHeight - 72, 64, 64, 50.0f - float(i), 255});
    return quads;
}

// The raw side: its own context on the engine's window, textures and one
// vertex array for every quad, drawn in runs of one picture the way a plain
// GL program draws this scene: a picture every quad shows at its own size
// (texel centres on pixel centres) is sampled nearest, which gives the
// linear filter's pixels without its cost; a run of opaque texels under
// opaque vertex colours is drawn without blending, which gives the blend's
// pixels without reading the target; and only colour is cleared, as nothing
// here tests depth.  frame() can also draw the scene literally (every
// picture filtered linearly and blended) to show the shortcuts change no
// pixel.
class RawBatch {
public:
    RawBatch(SDL_Window* window, const std::vector<Picture>& pictures, const std::vector<Quad>& quads)
        : window_(window)
    {
        context_ = SDL_GL_CreateContext(window);
        if (!context_)
            return;
        SDL_GL_MakeCurrent(window_, context_);
        std::vector<bool> texelForPixel(pictures.size(), true);
        std::vector<bool> opaquePicture(pictures.size());
        for (const Quad& q : quads) {
            const Picture& p = pictures[size_t(q.picture)];
            if (q.w != p.width || q.h != p.height)
                texelForPixel[size_t(q.picture)] = false;
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            const std::vector<uint8_t>& rgba = pictures[i].rgba;
            opaquePicture[i] = true;
            for (size_t k = 3; k < rgba.size() && opaquePicture[i]; k += 4)
                opaquePicture[i] = rgba[k] == 255;
        }
        textures_.resize(pictures.size());
        filters_.resize(pictures.size());
        glGenTextures(GLsizei(textures_.size()), textures_.data());
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Picture& p = pictures[i];
            filters_[i] = texelForPixel[i] ? GL_NEAREST : GL_LINEAR;
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filters_[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filters_[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, p.width, p.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         p.rgba.data());
        }
        for (const Quad& q : quads) {
            const float x0 = float(q.x), y0 = float(q.y), x1 = float(q.x + q.w), y1 = float(q.y + q.h);
            vertices_.push_back({x0, y0, 0, 0, 255, 255, 255, q.alpha});
            vertices_.push_back({x1, y0, 1, 0, 255, 255, 255, q.alpha});
            vertices_.push_back({x1, y1, 1, 1, 255, 255, 255, q.alpha});
            vertices_.push_back({x0, y1, 0, 1, 255, 255, 255, q.alpha});
            const bool blend = !opaquePicture[size_t(q.picture)] || q.alpha != 255;
            if (runs_.empty() || runs_.back().picture != q.picture || runs_.back().blend != blend)
                runs_.push_back({q.picture, 0, blend});
            runs_.back().vertices += 4;
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, kWidth, kHeight, 0, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glEnable(GL_TEXTURE_2D);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDisable(GL_DITHER);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
        glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].u);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Vertex), &vertices_[0].r);
        SDL_GL_SetSwapInterval(0);
    }
    ~RawBatch()
    {
        if (!context_)
            return;
        SDL_GL_MakeCurrent(window_, context_);
        glDeleteTextures(GLsizei(textures_.size()), textures_.data());
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    bool ok() const { return context_ != nullptr; }

    // Draws the scene into the back buffer; `read` gets its pixels (RGB, rows
    // top first) before the swap when given.  `literal` draws every picture
    // filtered linearly and blended.
    void frame(std::vector<uint8_t>* read, bool literal = false)
    {
        SDL_GL_MakeCurrent(window_, context_);
        if (literal)
            setFilters(false);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        GLint first = 0;
        bool blending = false;
        for (const Run& run : runs_) {
            const bool blend = literal || run.blend;
            if (blend != blending) {
                if (blend)
                    glEnable(GL_BLEND);
                else
                    glDisable(GL_BLEND);
                blending = blend;
            }
            glBindTexture(GL_TEXTURE_2D, textures_[size_t(run.picture)]);
            glDrawArrays(GL_QUADS, first, run.vertices);
            first += run.vertices;
        }
        glDisable(GL_BLEND);
        if (literal)
            setFilters(true);
        if (read)
            readWindow(*read);
        SDL_GL_SwapWindow(window_);
        glFinish();
    }

    size_t drawCalls() const { return runs_.size(); }

    static void readWindow(std::vector<uint8_t>& rgb)
    {
        std::vector<uint8_t> rows(size_t(kWidth) * kHeight * 3);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rows.data());
        rgb.resize(rows.size());
        const size_t stride = size_t(kWidth) * 3;
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(&rgb[size_t(y) * stride], &rows[size_t(kHeight - 1 - y) * stride], stride);
    }

private:
    struct Vertex {
        float x, y;
        float u, v;
        uint8_t r, g, b, a;
    };
    struct Run {
        int picture;
        GLsizei vertices;
        bool blend;
    };

    // Each picture's own filter, or linear for all.
    void setFilters(bool own)
    {
        for (size_t i = 0; i < textures_.size(); ++i) {
            if (filters_[i] == GL_LINEAR)
                continue;
            const GLint filter = own ? filters_[i] : GL_LINEAR;
            glBindTexture(GL_TEXTURE_2D, textures_[i]);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        }
    }

    SDL_Window* window_;
    SDL_GLContext context_ = nullptr;
    std::vector<GLuint> textures_;
    std::vector<GLint> filters_;
    std::vector<Vertex> vertices_;
    std::vector<Run> runs_;
};

// The SDL side: SDL_Renderer on the same window.
class SdlScene {
public:
    SdlScene(SDL_Window* window, const std::vector<Picture>& pictures, const std::vector<Quad>& quads)
        : quads_(quads)
    {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_)
            return;
        for (const Picture& p : pictures) {
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                               p.width, p.height);
            SDL_UpdateTexture(t, nullptr, p.rgba.data(), p.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            textures_.push_back(t);
        }
    }
    ~SdlScene()
    {
        for (SDL_Texture* t : textures_)
            SDL_DestroyTexture(t);
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
    }
    bool ok() const { return renderer_ != nullptr; }

    void frame()
    {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Quad& q : quads_) {
            SDL_Texture* t = textures_[size_t(q.picture)];
            SDL_SetTextureAlphaMod(t, q.alpha);
            const SDL_Rect target{q.x, q.y, q.w, q.h};
            SDL_RenderCopy(renderer_, t, nullptr, &target);
        }
        SDL_RenderPresent(renderer_);
        glFinish();
    }

private:
    std::vector<Quad> quads_;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
};

int run(int frames)
{
    const std::vector<Picture> pictures = makePictures();
    const std::vector<Quad> quads = makeQuads();
    const bench::MountedFolder folder("level-bench", bench::contentFolder(CORVEL_SOURCE_DIR));
    const bench::EngineDisplay display(L"Level scene", kWidth, kHeight);
    RenderSystemDX* system = RenderSystemDX::instance();
    RenderWndDX* window = system->getRenderWnd();
    SDL_Window* sdlWindow = platformSdlWindow(window->getHwnd());

    int status = 0;
    for (const Picture& p : pictures)
        if (!bench::writePng((folder.path() / (p.name + ".png")).string(), p.width, p.height, p.rgba.data())) {
            std::fprintf(stderr, "level_bench: can't write %s\n", p.name.c_str());
            status = 1;
        }
    if (status == 0) {
        auto* scene = new Scene2d(*window, "level", true);
        std::vector<IntrusivePtr<TextureInst>> textures;
        for (const Picture& p : pictures)
            textures.emplace_back(TextureMan::instance()->loadResource(p.name.c_str())->createInst());
        int n = 0;
        for (const Quad& q : quads) {
            SceneObject2d* sprite = SceneObject2d::create(scene, Name<SceneNode>("sprite" + std::to_string(n++)));
            sprite->setTexture(textures[size_t(q.picture)].get());
            sprite->setWidth(float(q.w));
            sprite->setHeight(float(q.h));
            sprite->setAlphaBase(q.alpha == 255 ? 1.0f : kObjectAlpha);
            sprite->setPosition(float(q.x), float(q.y), q.z);
            scene->getRoot()->attachChild(sprite);
        }
        window->addRenderStage(new bench::SceneStage(scene));
        const auto engineFrame = [&] {
            scene->update(1.0 / 60.0);
            system->update(1.0 / 60.0);
        };

        RawBatch raw(sdlWindow, pictures, quads);
        SdlScene sdl(sdlWindow, pictures, quads);
        if (!raw.ok() || !sdl.ok()) {
            std::fprintf(stderr, "level_bench: no raw OpenGL context or SDL renderer: %s\n", SDL_GetError());
            status = 1;
        } else {
            for (int i = 0; i < 5; ++i) {
                engineFrame();
                raw.frame(nullptr);
                sdl.frame();
            }
            std::vector<double> times[3];
            for (int i = 0; i < frames; ++i) {
                bench::Clock::time_point start = bench::Clock::now();
                engineFrame();
                times[0].push_back(bench::millisecondsSince(start));
                start = bench::Clock::now();
                raw.frame(nullptr);
                times[1].push_back(bench::millisecondsSince(start));
                start = bench::Clock::now();
                sdl.frame();
                times[2].push_back(bench::millisecondsSince(start));
            }

            // The pictures: the engine's presented frame, then the raw batch's.
            engineFrame();
            d3d9test::Image image;
            const bool readEngine = d3d9test::readBackBuffer(window->getDevice(), image) &&
                                    image.width == kWidth && image.height == kHeight;
            std::vector<uint8_t> rawPixels;
            std::vector<uint8_t> literalPixels;
            raw.frame(&rawPixels);
            raw.frame(&literalPixels, true);
            long differing = 0;
            for (size_t i = 0; i < size_t(kWidth) * kHeight; ++i) {
                const uint8_t* e = readEngine ? &image.rgba[i * 4] : nullptr;
                const uint8_t* r = &rawPixels[i * 3];
                const uint8_t* l = &literalPixels[i * 3];
                if (!e || std::memcmp(e, l, 3) != 0 || std::memcmp(r, l, 3) != 0)
                    ++differing;
            }

            const double engine = bench::median(times[0]);
            const double rawMs = bench::median(times[1]);
            const double sdlMs = bench::median(times[2]);
            std::printf("engine     median %.3f ms  (%d frames, %zu sprites)\n", engine, frames, quads.size());
            std::printf("raw batch  median %.3f ms  (%zu draw calls)\n", rawMs, raw.drawCalls());
            std::printf("SDL        median %.3f ms\n", sdlMs);
            std::printf("level-scene engine_ms=%.3f raw_batch_ms=%.3f sdl_ms=%.3f engine/raw=%.3f "
                        "engine/sdl=%.3f differing_pixels=%ld\n",
                        engine, rawMs, sdlMs, engine / rawMs, engine / sdlMs, differing);
        }
        window->clearRenderStages();
        delete scene;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    int frames = 150;
    // As the game does at start-up.
    platformKeepFrameMemory();
    if (!bench::parseCountOption(argc, argv, "--frames", frames))
        return 2;
    return run(frames);
}
