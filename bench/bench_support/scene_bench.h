#pragma once
// What the drawing benchmarks share: a stage that clears the window and draws
// one orthographic scene, and writing an RGBA picture as a PNG file for the
// texture manager to load.  Main thread only (the render system's thread).

#include <IL/il.h>

#include <cstdint>
#include <string>

#include "engine/render_stage.h"
#include "engine/render_system.h"
#include "engine/scene_ortho.h"

namespace bench {

// Clears colour to opaque black and depth to 1, then renders the scene.
class SceneStage : public RenderStage {
public:
    explicit SceneStage(SceneOrtho* scene) : scene_(scene) {}
    void render() override
    {
        RenderSystem::instance()->clear(kClearTarget | kClearDepth, 0xFF000000u, 1.0f);
        scene_->render();
    }

private:
    SceneOrtho* scene_;
};

// Writes `rgba` (rows top first, width x height pixels) to `path` as a PNG,
// overwriting; false when DevIL could not save it.  DevIL must be initialised.
inline bool writePng(const std::string& path, int width, int height, const uint8_t* rgba)
{
    const ILuint image = ilGenImage();
    ilBindImage(image);
    ilTexImage(ILuint(width), ILuint(height), 1, 4, IL_RGBA, IL_UNSIGNED_BYTE, const_cast<uint8_t*>(rgba));
    ilRegisterOrigin(IL_ORIGIN_UPPER_LEFT);
    ilEnable(IL_FILE_OVERWRITE);
    const bool saved = ilSave(IL_PNG, path.c_str()) == IL_TRUE;
    ilDeleteImage(image);
    while (ilGetError() != IL_NO_ERROR) {
    }
    return saved;
}

}  // namespace bench
