#pragma once
// What the loader fuzz targets share: a PhysicsFS root in a temporary folder
// that every input is written into, and a render system whose texture frames
// take pictures the way an upload does (converted to 32-bit BGRA) without a
// window.  One instance per process, made on the first input.  Targets whose
// files name other files (templates, pictures, materials, faces) also see
// the sample content behind the temporary folder.

#include <physfs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/material.h"
#include "engine/material_xml.h"
#include "engine/render_system.h"
#include "engine/resource_update_listener.h"
#include "engine/texture_man.h"
#include "logger/logger.h"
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
        const std::filesystem::path file = fs_.real(path);
        std::error_code ignored;
        std::filesystem::create_directories(file.parent_path(), ignored);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    void write(const std::string& path, const std::string& text)
    {
        write(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    void remove(const std::string& path) { std::remove(fs_.real(path).c_str()); }
    // Mounts the source tree's content/ behind the temporary folder, once:
    // a file written into the folder hides the sample file of that path.
    void mountContent()
    {
        if (!contentMounted_)
            contentMounted_ = PHYSFS_mount((std::string(FUZZ_SOURCE_DIR) + "/content").c_str(), nullptr, 1) != 0;
    }
    // The sample content mounted, and materials read from their files with
    // the sample default material, as the game has them; files loaded to be
    // watched are registered with a running change listener, as in the game
    // (nothing asks it for changes here).
    void useContentMaterials()
    {
        mountContent();
        if (materialsRead_)
            return;
        materialsRead_ = true;
        if (!ResourceUpdateListener::existing())
            ResourceUpdateListener::initialize();
        MaterialMan* materials = MaterialMan::instance();
        materials->registerLoader("mat", MaterialXml::create, nullptr);
        materials->setDefaultResource(materials->loadResource("engine/materials/default"));
    }
    // The bytes of a file of the source tree ("" when unreadable).
    static std::string readSource(const std::string& path)
    {
        std::ifstream in(std::string(FUZZ_SOURCE_DIR) + "/" + path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    // The real file behind a PhysicsFS path.
    std::string real(const std::string& path) const { return fs_.real(path); }

private:
    explicit FuzzSupport(bool textures)
    {
        // FUZZ_LOG=N prints the log lines up to level N, to see why a
        // reproducer is refused or what it went through.
        if (const char* level = std::getenv("FUZZ_LOG"))
            Logger::instance().addClient(new LoggerClientCout(false), std::atoi(level));
        fs_.write("fuzz/.keep", "");
        if (textures)
            RenderSystem::setInstance(&system_);
    }

    PhysFsSandbox fs_;
    MeshFrameRenderSystem system_;
    bool contentMounted_ = false;
    bool materialsRead_ = false;
};
