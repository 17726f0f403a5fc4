#pragma once
// What the loader fuzz targets share: a PhysicsFS root in a temporary folder
// that every input is written into, and a render system whose texture frames
// take pictures the way an upload does (converted to 32-bit BGRA) without a
// window.  One instance per process, made on the first input.

#include <cstdio>
#include <fstream>
#include <string>

#include "engine/render_system.h"
#include "engine/texture_man.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/physfs_sandbox.h"

class FuzzSupport {
public:
    // The one instance; with `textures` a texture manager over fake frames
    // exists too.
    static FuzzSupport& instance(bool textures)
    {
        static FuzzSupport support(textures);
        return support;
    }

    // Writes the bytes to the PhysicsFS path (a real file in the sandbox).
    void write(const std::string& path, const uint8_t* data, size_t size)
    {
        std::ofstream out(fs_.real(path), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    void write(const std::string& path, const std::string& text)
    {
        write(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void remove(const std::string& path) { std::remove(fs_.real(path).c_str()); }
    // The real file behind a PhysicsFS path.
    std::string real(const std::string& path) const { return fs_.real(path); }

private:
    explicit FuzzSupport(bool textures)
    {
        fs_.write("fuzz/.keep", "");
        if (textures)
            RenderSystem::setInstance(&system_);
    }

    PhysFsSandbox fs_;
    FrameRenderSystem system_;
};
