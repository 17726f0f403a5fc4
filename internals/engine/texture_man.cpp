#include "engine/texture_man.h"

#include <IL/il.h>
#include <IL/ilu.h>
#include <physfs.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <boost/lexical_cast.hpp>

#include "boost_ext/boost_ext.h"
#include "engine/render_system.h"
#include "engine/texture_generator.h"
#include "logger/logger.h"
#include "video/video_man.h"

namespace {

// ---------------------------------------------------------------------------
// DevIL's file reads over PhysicsFS.  The handle is the PhysicsFS file.

ILHANDLE ILAPIENTRY ilOpenRead(ILconst_string fileName)
{
    if (!fileName)
        return nullptr;
    return PHYSFS_openRead(fileName);
}

void ILAPIENTRY ilCloseRead(ILHANDLE handle)
{
    if (handle)
        PHYSFS_close(static_cast<PHYSFS_File*>(handle));
}

ILboolean ILAPIENTRY ilEof(ILHANDLE handle)
{
    return PHYSFS_eof(static_cast<PHYSFS_File*>(handle)) ? IL_TRUE : IL_FALSE;
}

ILint ILAPIENTRY ilGetc(ILHANDLE handle)
{
    unsigned char byte = 0;
    if (PHYSFS_readBytes(static_cast<PHYSFS_File*>(handle), &byte, 1) != 1)
        return -1;
    return byte;
}

ILint ILAPIENTRY ilRead(void* buffer, ILuint size, ILuint count, ILHANDLE handle)
{
    if (size == 0 || count == 0)
        return 0;
    const PHYSFS_sint64 bytes = PHYSFS_readBytes(static_cast<PHYSFS_File*>(handle), buffer,
                                                 PHYSFS_uint64(size) * PHYSFS_uint64(count));
    if (bytes <= 0)
        return 0;
    return ILint(PHYSFS_uint64(bytes) / size);
}

ILint ILAPIENTRY ilSeek(ILHANDLE handle, ILint offset, ILint origin)
{
    PHYSFS_File* file = static_cast<PHYSFS_File*>(handle);
    PHYSFS_sint64 base = 0;
    switch (origin) {
    case IL_SEEK_SET:
        base = 0;
        break;
    case IL_SEEK_CUR:
        base = PHYSFS_tell(file);
        break;
    case IL_SEEK_END:
        base = PHYSFS_fileLength(file);
        break;
    default:
        return 1;
    }
    if (base < 0)
        return 1;
    const PHYSFS_sint64 target = base + offset;
    if (target < 0)
        return 1;
    return PHYSFS_seek(file, PHYSFS_uint64(target)) ? 0 : 1;
}

ILint ILAPIENTRY ilTell(ILHANDLE handle)
{
    return ILint(PHYSFS_tell(static_cast<PHYSFS_File*>(handle)));
}

// DevIL's first pending error; the queue is emptied.
ILenum takeIlError()
{
    ILenum first = IL_NO_ERROR;
    for (int i = 0; i < 64; ++i) {
        const ILenum error = ilGetError();
        if (error == IL_NO_ERROR)
            break;
        if (first == IL_NO_ERROR)
            first = error;
    }
    return first;
}

// Splits the text into lines at any mix of CR and LF, dropping empty ones.
std::vector<std::string> splitLines(const char* text, uint32_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (uint32_t i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The fields of one frame-list line: the comment cut off, split at runs of
// blanks and tabs.
std::vector<std::string> splitFields(std::string line)
{
    const size_t comment = line.find(';');
    if (comment != std::string::npos)
        line.erase(comment);
    std::vector<std::string> fields;
    std::string field;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            if (!field.empty())
                fields.push_back(field);
            field.clear();
        } else {
            field.push_back(c);
        }
    }
    if (!field.empty())
        fields.push_back(field);
    return fields;
}

}  // namespace

// ---------------------------------------------------------------------------
// TextureMan

TextureMan::TextureMan()
{
    registerLoader("ogv", &TextureMan::loadMemTextureOGV, &TextureMan::loadTextureOGV);
    registerLoader("png", &TextureMan::loadMemTextureIL, &TextureMan::loadTextureIL);
    registerLoader("jpg", &TextureMan::loadMemTextureIL, &TextureMan::loadTextureIL);
    registerLoader("dds", &TextureMan::loadMemTextureIL, &TextureMan::loadTextureIL);
    registerLoader("tga", &TextureMan::loadMemTextureIL, &TextureMan::loadTextureIL);
    registerLoader("bmp", &TextureMan::loadMemTextureIL, &TextureMan::loadTextureIL);
    registerLoader("ifl", &TextureMan::loadTextureIFL, nullptr);

    // Every format is decoded with its top row first.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);

    // The default: a red and translucent-white checker board.
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain("engine.default") : nullptr;
    const uint32_t image = TextureGenerator::createCheckersImage(128, 128, 8, 8, 0xFFFF0000u, 0x40FFFFFFu);
    if (frame)
        frame->update(image);
    ilDeleteImage(image);
    if (frame) {
        setDefaultResource(new Texture("default", frame, 0.0));
    } else {
        LOG_MESSAGE(3, "TextureMan::TextureMan: the render system gives no texture frames");
        setDefaultResource(new Texture("default"));
    }
}

TextureMan::~TextureMan() = default;

void TextureMan::attachILLoadCallback(TextureManILLoadCallback* callback, bool managed)
{
    ilLoadCallbacks_.attach(callback, managed);
}

void TextureMan::detachILLoadCallback(TextureManILLoadCallback* callback)
{
    ilLoadCallbacks_.detach(callback);
}

TextureFramePlain* TextureMan::createTextureFrameFromImage(const char* name, uint32_t image)
{
    DEBUG_CHECK(name);
    if (!name)
        return nullptr;
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain(name) : nullptr;
    if (!frame) {
        LOG_MESSAGE(3, "TextureMan::createTextureFrameFromImage: no frame for \"%s\"", name);
        return nullptr;
    }
    frame->update(image);
    ilLoadCallbacks_.forEach([&](TextureManILLoadCallback& callback) {
        ilBindImage(image);
        callback.onImageLoaded(name, image);
    });
    ilBindImage(image);
    return frame;
}

Texture* TextureMan::createTexture(const char* name)
{
    Texture* texture = new Texture(name ? name : "");
    setResource(normalizeResourceName(name), texture);
    return texture;
}

Texture* TextureMan::createTextureFromImage(const char* name, uint32_t image)
{
    if (hasResource(name))
        return loadResource(name);
    TextureFramePlain* frame = createTextureFrameFromImage(name, image);
    if (!frame)
        return nullptr;
    Texture* texture = new Texture(name, frame, 0.0);
    setResource(normalizeResourceName(name), texture);
    return texture;
}

void TextureMan::onResourceRemoved(const std::string& name)
{
    if (VideoMan* videos = VideoMan::existing())
        videos->unloadVideo(name);
}

// ---------------------------------------------------------------------------
// Image loaders

Texture* TextureMan::finishImageLoad(const char* name, uint32_t image, bool loaded)
{
    Texture* result = nullptr;
    if (loaded) {
        if (TextureFramePlain* frame = instance()->createTextureFrameFromImage(name, image))
            result = new Texture(name, frame, 0.0);
    } else {
        const ILenum error = takeIlError();
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, iluErrorString(error));
    }
    takeIlError();
    ilDeleteImage(image);
    return result;
}

Texture* TextureMan::loadTextureIL(const char* name, const char* path)
{
    if (!PHYSFS_exists(path))
        return nullptr;
    takeIlError();
    ilSetRead(&ilOpenRead, &ilCloseRead, &ilEof, &ilGetc, &ilRead, &ilSeek, &ilTell);
    const ILuint image = ilGenImage();
    ilBindImage(image);
    // Type 0: DevIL picks the decoder from the extension and reads the file
    // through the callbacks above.
    const bool loaded = ilLoad(IL_TYPE_UNKNOWN, path) == IL_TRUE;
    ilResetRead();
    return finishImageLoad(name, image, loaded);
}

Texture* TextureMan::loadMemTextureIL(const char* name, const uint8_t* data, uint32_t size)
{
    DEBUG_CHECK(name);
    DEBUG_CHECK(data);
    if (!name || !data)
        return nullptr;
    takeIlError();
    const ILuint image = ilGenImage();
    ilBindImage(image);
    const bool loaded = ilLoadL(IL_TYPE_UNKNOWN, data, size) == IL_TRUE;
    return finishImageLoad(name, image, loaded);
}

// ---------------------------------------------------------------------------
// Frame lists

Texture* TextureMan::loadTextureIFL(const char* name, const uint8_t* data, uint32_t size)
{
    TextureMan* man = instance();
    if (!man || !name)
        return nullptr;
    const std::string listName = normalizeResourceName(name);
    // Not referenced until the manager takes it; deleted here on failure.
    std::unique_ptr<Texture> texture(new Texture(name));

    // Marks the list as being loaded for as long as its frames load.
    struct LoadingMark {
        std::vector<std::string>& loading;
        LoadingMark(std::vector<std::string>& list, const std::string& entry) : loading(list) { loading.push_back(entry); }
        ~LoadingMark() { loading.pop_back(); }
        LoadingMark(const LoadingMark&) = delete;
        LoadingMark& operator=(const LoadingMark&) = delete;
    } mark(man->iflLoading_, listName);
    const std::vector<std::string> lines =
        splitLines(reinterpret_cast<const char*>(data), data ? size : 0);
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = splitFields(line);
        if (fields.empty())
            continue;

        double duration = 0.04;
        if (fields.size() > 1) {
            float units = 0.0f;
            bool ok = true;
            try {
                units = boost::lexical_cast<float>(fields[1]);
            } catch (const boost::bad_lexical_cast&) {
                ok = false;
            }
            if (!ok || !std::isfinite(units) || units < 0.0f) {
                LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\": bad frame time \"%s\" in line \"%s\"",
                            name, fields[1].c_str(), line.c_str());
                continue;
            }
            duration = double(units * 0.04f);
        }

        const std::string framePath = BoostExt::resolvePath(name, fields[0].c_str());
        const std::string frameName = normalizeResourceName(framePath.c_str());
        Texture* frameTex = nullptr;
        if (std::find(man->iflLoading_.begin(), man->iflLoading_.end(), frameName) != man->iflLoading_.end()) {
            LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\" lists \"%s\", which is being loaded",
                        name, frameName.c_str());
            frameTex = man->getDefaultResource();
        } else {
            frameTex = man->loadResource(frameName.c_str());
        }
        DEBUG_CHECK(frameTex && frameTex->getNumFrames());
        if (!frameTex || !frameTex->getNumFrames())
            continue;
        texture->addFrame(&frameTex->getFrame(0), duration);
    }

    if (texture->getNumFrames())
        return texture.release();
    LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\" has no frames", name);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Videos

Texture* TextureMan::loadTextureOGV(const char* name, const char* path)
{
    if (!PHYSFS_exists(path))
        return nullptr;
    VideoMan* videos = VideoMan::existing();
    if (!videos) {
        LOG_MESSAGE(3, "TextureMan::loadTextureOGV: no video manager for \"%s\"", path);
        return nullptr;
    }
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain(name) : nullptr;
    if (!frame)
        return nullptr;
    std::unique_ptr<Texture> texture(new Texture(name, frame, 0.0));
    const VideoSize size = videos->addVideo(name, texture.get(), path);
    if (size.width == 0 || size.height == 0)
        return nullptr;
    frame->createDynamic(int32_t(size.width), int32_t(size.height));
    return texture.release();
}

Texture* TextureMan::loadMemTextureOGV(const char* name, const uint8_t*, uint32_t)
{
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain(name) : nullptr;
    if (!frame)
        return nullptr;
    frame->createDynamic(kVideoPlaceholderWidth, kVideoPlaceholderHeight);
    return new Texture(name, frame, 0.0);
}
