// A level's pictures loaded two ways in one process, alternating round by
// round: twenty PNG files (four 1024 x 1024 layers and sixteen 256 x 256
// objects) through TextureMan into device textures, each with the hit mask
// the game's mask manager builds as the game loads it, and the reference:
// each file read through PhysicsFS, decoded by DevIL and uploaded with one
// glTexImage2D into a plain OpenGL context on the same window.  Every round
// releases what it loaded.  The last line is
//   level-load texture_man_ms=<m> decode_upload_ms=<m> ratio=<r>
// with per-path medians.  Run under xvfb-run; --rounds N (default 15).

#include <GL/gl.h>
#include <IL/il.h>
#include <SDL.h>
#include <physfs.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_support/engine_display.h"
#include "bench_support/frame_times.h"
#include "bench_support/mounted_folder.h"
#include "bench_support/scene_bench.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/render_wnd_dx.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/win32/win32.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A picture with smooth gradients and some noise, as drawn art compresses.
bool writePicture(const std::string& path, int size, int seed)
{
    std::vector<uint8_t> rgba(size_t(size) * size_t(size) * 4);
    uint32_t state = uint32_t(seed) * 2654435761u + 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            state = state * 1103515245u + 12345u;
            uint8_t* p = &rgba[(size_t(y) * size_t(size) + size_t(x)) * 4];
            p[0] = uint8_t(x * 255 / size + (state >> 28));
            p[1] = uint8_t(y * 255 / size + seed * 17);
            p[2] = uint8_t((x + y) * 127 / size + (state >> 29));
            p[3] = uint8_t(std::min(255, 64 + (x ^ y) % 192));
        }
    return bench::writePng(path, size, size, rgba.data());
}

GLenum glFormatOf(ILint format)
{
    switch (format) {
    case IL_RGB: return GL_RGB;
    case IL_BGR: return GL_BGR;
    case IL_BGRA: return GL_BGRA;
    case IL_LUMINANCE: return GL_LUMINANCE;
    case IL_LUMINANCE_ALPHA: return GL_LUMINANCE_ALPHA;
    default: return GL_RGBA;
    }
}

// The reference: read, decode, upload; false on a failure.
bool decodeAndUpload(SDL_Window* window, SDL_GLContext context, const std::vector<std::string>& files)
{
    SDL_GL_MakeCurrent(window, context);
    std::vector<GLuint> textures(files.size());
    glGenTextures(GLsizei(textures.size()), textures.data());
    bool ok = true;
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < files.size(); ++i) {
        PHYSFS_File* file = PHYSFS_openRead(files[i].c_str());
        if (!file)
            return false;
        bytes.resize(size_t(PHYSFS_fileLength(file)));
        const bool read = PHYSFS_readBytes(file, bytes.data(), bytes.size()) == PHYSFS_sint64(bytes.size());
        PHYSFS_close(file);
        const ILuint image = ilGenImage();
        ilBindImage(image);
        if (!read || !ilLoadL(IL_PNG, bytes.data(), ILuint(bytes.size()))) {
            ilDeleteImage(image);
            ok = false;
            continue;
        }
        glBindTexture(GL_TEXTURE_2D, textures[i]);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, ilGetInteger(IL_IMAGE_WIDTH), ilGetInteger(IL_IMAGE_HEIGHT), 0,
                     glFormatOf(ilGetInteger(IL_IMAGE_FORMAT)), GL_UNSIGNED_BYTE, ilGetData());
        ilDeleteImage(image);
    }
    glFinish();
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    return ok;
}

bool loadThroughTextureMan(const std::vector<std::string>& files)
{
    TextureMan* man = TextureMan::instance();
    std::vector<Texture*> textures;
    for (const std::string& f : files)
        textures.push_back(man->loadResource(f.c_str()));
    bool ok = std::all_of(textures.begin(), textures.end(), [](Texture* t) { return t != nullptr; });
    // Finished as the reference is (the device's context is current).
    glFinish();
    for (const std::string& f : files)
        man->unloadResource(f.c_str());
    return ok;
}

int run(int rounds)
{
    const bench::MountedFolder folder("level-load-bench", "");
    const bench::EngineDisplay display(L"Level load", kWidth, kHeight);
    RenderSystemDX* system = RenderSystemDX::instance();
    RenderWndDX* window = system->getRenderWnd();
    SDL_Window* sdlWindow = platformSdlWindow(window->getHwnd());
    // As the game loads: every decoded picture also gets its hit mask.
    TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);

    int status = 0;
    std::vector<std::string> files;
    for (int i = 0; i < 20; ++i) {
        const std::string name = "load" + std::to_string(i) + ".png";
        if (!writePicture((folder.path() / name).string(), i < 4 ? 1024 : 256, i))
            status = 1;
        files.push_back(name);
    }
    SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
    if (!context)
        status = 1;
    if (status == 0) {
        // Warm both paths up (decoders, driver, caches).
        loadThroughTextureMan(files);
        decodeAndUpload(sdlWindow, context, files);
        std::vector<double> manTimes, referenceTimes;
        for (int r = 0; r < rounds && status == 0; ++r) {
            bench::Clock::time_point start = bench::Clock::now();
            if (!loadThroughTextureMan(files))
                status = 1;
            manTimes.push_back(bench::millisecondsSince(start));
            start = bench::Clock::now();
            if (!decodeAndUpload(sdlWindow, context, files))
                status = 1;
            referenceTimes.push_back(bench::millisecondsSince(start));
        }
        if (status == 0) {
            const double man = bench::median(manTimes);
            const double reference = bench::median(referenceTimes);
            std::printf("TextureMan        median %.3f ms  (%d rounds of %zu files)\n", man, rounds, files.size());
            std::printf("decode + upload   median %.3f ms\n", reference);
            std::printf("level-load texture_man_ms=%.3f decode_upload_ms=%.3f ratio=%.3f\n", man, reference,
                        man / reference);
        } else {
            std::fprintf(stderr, "level_load_bench: a picture did not load\n");
        }
    }
    if (context) {
        SDL_GL_MakeCurrent(sdlWindow, nullptr);
        SDL_GL_DeleteContext(context);
    }
    TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 15;
    // As the game does at start-up.
    platformKeepFrameMemory();
    if (!bench::parseCountOption(argc, argv, "--rounds", rounds))
        return 2;
    return run(rounds);
}
