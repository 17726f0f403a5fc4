/*
 * Loads named textures: one path decodes pictures, another reads frame lists that pull in further
 * textures, and a third sets up frames for videos. Picture bytes pass a header check, the decoder
 * and a consistency check before they are uploaded to a frame and shown to the load callbacks. A
 * loader returns null to decline a name. DevIL's bound image and error queue are shared by these
 * steps, so code here rebinds the image around callbacks and empties the queue around a decode.
 * The constructor registers the loaders and sets the decoding origin before it makes the default
 * texture.
 */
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
#include "image_header/image_header.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "video/video_man.h"

namespace {

// DevIL's decoder for a checked format.
ILenum ilTypeOf(ImageHeader::Format format)
{
    switch (format) {
    case ImageHeader::Format::Png:
        return IL_PNG;
    case ImageHeader::Format::Jpeg:
        return IL_JPG;
    case ImageHeader::Format::Dds:
        return IL_DDS;
    case ImageHeader::Format::Tga:
        return IL_TGA;
    case ImageHeader::Format::Bmp:
        return IL_BMP;
    case ImageHeader::Format::Unknown:
        break;
    }
    // Unknown and any value outside the enumeration end here; decodeImage casts its format from a
    // plain int, so the switch alone does not cover every input.
    return IL_TYPE_UNKNOWN;
}

// The extension of a path's last element, without the dot.
std::string extensionOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot before the last slash belongs to a directory: "set.1/wall" gives an empty string,
    // while "set.1/wall.png" gives "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return std::string();
    return path.substr(dot + 1);
}

// DevIL's first pending error; the queue is emptied.
ILenum takeIlError()
{
    ILenum first = IL_NO_ERROR;
    // The bound keeps this loop finite even if DevIL went on reporting errors. The first error is
    // kept because later ones are often consequences of it.
    for (int i = 0; i < 64; ++i) {
        const ILenum error = ilGetError();
        if (error == IL_NO_ERROR)
            break;
        if (first == IL_NO_ERROR)
            first = error;
    }
    return first;
}

// Whether the bound image is what DevIL says it is: its data as long as its
// size, channels and type make it, within the size caps, and every palette
// index within the palette.  Some decoders report success on damaged files
// and leave an image whose description does not match its data; the upload
// and the hit mask read the data by that description.
bool decodedImageConsistent()
{
    const ILint width = ilGetInteger(IL_IMAGE_WIDTH);
    const ILint height = ilGetInteger(IL_IMAGE_HEIGHT);
    const ILint depth = ilGetInteger(IL_IMAGE_DEPTH);
    const ILint bytesPerPixel = ilGetInteger(IL_IMAGE_BYTES_PER_PIXEL);
    const ILint bytesPerChannel = ilGetInteger(IL_IMAGE_BPC);
    const ILint format = ilGetInteger(IL_IMAGE_FORMAT);
    const ILubyte* data = ilGetData();
    // The signs are tested before the casts below: a negative size turned into uint64_t would
    // become a huge number and spoil the products.
    if (!data || width <= 0 || height <= 0 || depth <= 0 || bytesPerChannel <= 0 ||
        !ImageHeader::withinLimits(uint64_t(width), uint64_t(height), uint64_t(depth)))
        return false;
    ILint channels = 0;
    switch (format) {
    case IL_RGB:
    case IL_BGR:
        channels = 3;
        break;
    case IL_RGBA:
    case IL_BGRA:
        channels = 4;
        break;
    case IL_LUMINANCE_ALPHA:
        channels = 2;
        break;
    case IL_LUMINANCE:
    case IL_ALPHA:
    case IL_COLOUR_INDEX:
        channels = 1;
        break;
    default:
        return false;
    }
    // The product is formed in 64 bits, since three int factors could overflow before the
    // comparison. A 2 x 2 RGBA picture with one byte per channel needs 4 * 1 bytes per pixel and 4
    // * 4 = 16 bytes of data.
    const uint64_t pixels = uint64_t(width) * uint64_t(height) * uint64_t(depth);
    if (bytesPerPixel != channels * bytesPerChannel ||
        uint64_t(ilGetInteger(IL_IMAGE_SIZE_OF_DATA)) != pixels * uint64_t(bytesPerPixel))
        return false;
    if (format == IL_COLOUR_INDEX) {
        const ILint colours = ilGetInteger(IL_PALETTE_NUM_COLS);
        // The loop below reads one byte per pixel as an index, which holds only for one-byte
        // channels. With 16 colours, index 15 passes and 16 fails.
        if (bytesPerChannel != 1 || colours <= 0 || !ilGetPalette())
            return false;
        for (uint64_t i = 0; i < pixels; ++i)
            if (data[i] >= colours)
                return false;
    }
    return true;
}

// Splits the text into lines at any mix of CR and LF, dropping empty ones.
std::vector<std::string> splitLines(const char* text, uint32_t size)
{
    std::vector<std::string> lines;
    std::string line;
    for (uint32_t i = 0; i < size; ++i) {
        const char c = text[i];
        // In "a\r\nb" the CR ends "a" and the LF then finds an empty line, which is dropped, so
        // the result is "a" and "b".
        if (c == '\r' || c == '\n') {
            if (!line.empty())
                lines.push_back(line);
            line.clear();
        } else {
            line.push_back(c);
        }
    }
    // Text that does not end in a line break still has its last line pending here.
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The fields of one frame-list line: the comment cut off, split at runs of
// blanks and tabs.
std::vector<std::string> splitFields(std::string line)
{
    // The comment goes first, so its words never become fields: "fire01.tga 2 ; slow" gives
    // "fire01.tga" and "2", and a line that is only a comment gives no fields.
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
    // A frame list has only a loader from memory, so its file slot stays null.
    registerLoader("ifl", &TextureMan::loadTextureIFL, nullptr);

    // Every format is decoded with its top row first.
    ilEnable(IL_ORIGIN_SET);
    ilOriginFunc(IL_ORIGIN_UPPER_LEFT);

    // The default: a red and translucent-white checker board.
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain("engine.default") : nullptr;
    // Cells are 128 / 8 = 16 pixels wide and high. The colours are 0xAARRGGBB: the red has alpha
    // 0xFF, the white 0x40, about a quarter. The image is made even without a frame, and the
    // single delete below serves both cases.
    const uint32_t image = TextureGenerator::createCheckersImage(128, 128, 8, 8, 0xFFFF0000u, 0x40FFFFFFu);
    if (frame)
        frame->update(image);
    ilDeleteImage(image);
    if (frame) {
        setDefaultResource(new Texture("default", frame, 0.0));
    } else {
        LOG_MESSAGE(3, "TextureMan::TextureMan: the render system gives no texture frames");
        // This default has no frames, which is why loadTextureIFL tests the frame count of what it
        // gets before it takes frame 0.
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
    // A picture the device did not take is no picture: no frame, no mask.
    if (frame->getWidth() <= 0 || frame->getHeight() <= 0) {
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, "the picture did not upload");
        // The temporary reference is dropped at the end of this block, which destroys the frame if
        // nothing else refers to it.
        IntrusivePtr<TextureFramePlain> discarded(frame);
        ilBindImage(image);
        return nullptr;
    }
    ilLoadCallbacks_.forEach([&](TextureManILLoadCallback& callback) {
        // A callback may bind another image, so the binding is renewed before each one; otherwise
        // the next would read the wrong picture.
        ilBindImage(image);
        callback.onImageLoaded(name, image);
    });
    // The caller gets its image back bound, whatever the callbacks left behind.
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
    // A held name wins: the image is then not uploaded here and the callbacks are not told of it.
    if (hasResource(name))
        return loadResource(name);
    TextureFramePlain* frame = createTextureFrameFromImage(name, image);
    if (!frame)
        return nullptr;
    // The name is not null here, because createTextureFrameFromImage returns null for a null name.
    // The texture keeps the name as given, while the manager's key is the normalised one.
    Texture* texture = new Texture(name, frame, 0.0);
    setResource(normalizeResourceName(name), texture);
    return texture;
}

void TextureMan::onResourceRemoved(const std::string& name)
{
    // The name is passed on for every texture that leaves, whether it came from a video or not.
    // Videos are added by loadTextureOGV under the name it was given, so the two names have to
    // agree.
    if (VideoMan* videos = VideoMan::existing())
        videos->unloadVideo(name);
}

// ---------------------------------------------------------------------------
// Image loaders

Texture* TextureMan::finishImageLoad(const char* name, uint32_t image, bool loaded)
{
    // Takes over the image: each path runs on to the delete at the end, and callers must not use
    // the image name afterwards. A frame has its pixels and the callbacks have run by then.
    Texture* result = nullptr;
    if (loaded && !decodedImageConsistent()) {
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, "the decoder gave an inconsistent picture");
    } else if (loaded) {
        if (TextureFramePlain* frame = instance()->createTextureFrameFromImage(name, image))
            result = new Texture(name, frame, 0.0);
    } else {
        // The queue is read before anything else touches DevIL, so the message names the first
        // error of the failed decode.
        const ILenum error = takeIlError();
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, iluErrorString(error));
    }
    // Errors can also be left by a load that succeeded or by the upload; they are dropped so that
    // they are not blamed on a later picture.
    takeIlError();
    ilDeleteImage(image);
    return result;
}

Texture* TextureMan::decodeImage(const char* name, const uint8_t* data, uint32_t size, int format)
{
    // Decoders trust the sizes a file declares: only checked bytes reach them.
    const ImageHeader::Format checked = ImageHeader::Format(format);
    const std::string problem = ImageHeader::check(checked, data, size);
    if (!problem.empty()) {
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, problem.c_str());
        return nullptr;
    }
    // Leftovers from earlier DevIL calls go first, or finishImageLoad would report one of them as
    // the reason for this failure.
    takeIlError();
    const ILuint image = ilGenImage();
    ilBindImage(image);
    // Failure is not handled here: finishImageLoad needs the result to choose between message and
    // frame, and it deletes the image in both cases.
    const bool loaded = ilLoadL(ilTypeOf(checked), data, size) == IL_TRUE;
    return finishImageLoad(name, image, loaded);
}

Texture* TextureMan::loadTextureIL(const char* name, const char* path)
{
    // A missing file is no error: null is returned without a message.
    if (!PhysFsExt::exists(path))
        return nullptr;
    uint32_t size = 0;
    // The buffer has to outlive decodeImage, which reads it in place; it is freed on return.
    std::unique_ptr<uint8_t[]> data(PhysFsExt::bufferFromFile(path, size));
    if (!data)
        return nullptr;
    // The decoder of the file's extension, as for a file read in place.
    return decodeImage(name, data.get(), size, int(ImageHeader::fromExtension(extensionOf(path))));
}

// Tells the format from the bytes alone, so a picture whose name carries the wrong extension can
// still load here.
Texture* TextureMan::loadMemTextureIL(const char* name, const uint8_t* data, uint32_t size)
{
    DEBUG_CHECK(name);
    DEBUG_CHECK(data);
    if (!name || !data)
        return nullptr;
    // Only the formats this manager serves, recognised by their own bytes;
    // other decoders never see a texture file.
    const ImageHeader::Format format = ImageHeader::sniff(data, size);
    if (format == ImageHeader::Format::Unknown) {
        LOG_MESSAGE(2, "Error while loading texture \"%s\": \"%s\"", name, "not a PNG, JPEG, DDS, TGA or BMP picture");
        return nullptr;
    }
    return decodeImage(name, data, size, int(format));
}

// ---------------------------------------------------------------------------
// Frame lists

Texture* TextureMan::loadTextureIFL(const char* name, const uint8_t* data, uint32_t size)
{
    // Builds one texture from the first frames of the textures the list names. A bad line is
    // skipped rather than failing the list; the list fails only if no frame is left at the end.
    TextureMan* man = instance();
    if (!man || !name)
        return nullptr;
    // The manager hands over the normalised name: the list is known by it.
    const std::string listName = name;
    // Not referenced until the manager takes it; deleted here on failure.
    std::unique_ptr<Texture> texture(new Texture(name));

    // Marks the list as being loaded for as long as its frames load.
    struct LoadingMark {
        std::vector<std::string>& loading;
        LoadingMark(std::vector<std::string>& list, const std::string& entry) : loading(list) { loading.push_back(entry); }
        // Removing the last entry is right because loads nest: a list loaded from within this one
        // has pushed and popped its own entry by now. As a destructor it also runs on early
        // returns and exceptions.
        ~LoadingMark() { loading.pop_back(); }
        // A copy would pop a second time and remove the mark of an outer list.
        LoadingMark(const LoadingMark&) = delete;
        LoadingMark& operator=(const LoadingMark&) = delete;
    } mark(man->iflLoading_, listName);
    // Null data counts as an empty list, which ends as one without frames.
    const std::vector<std::string> lines =
        splitLines(reinterpret_cast<const char*>(data), data ? size : 0);
    for (const std::string& line : lines) {
        const std::vector<std::string> fields = splitFields(line);
        if (fields.empty())
            continue;

        // A line without a time lasts one unit, the same as a line with the time 1.
        double duration = 0.04;
        if (fields.size() > 1) {
            float units = 0.0f;
            bool ok = true;
            try {
                units = boost::lexical_cast<float>(fields[1]);
            } catch (const boost::bad_lexical_cast&) {
                ok = false;
            }
            // The cast refuses trailing text such as "2x" but accepts "nan" and "inf", so those
            // are caught here. Zero is allowed.
            if (!ok || !std::isfinite(units) || units < 0.0f) {
                LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\": bad frame time \"%s\" in line \"%s\"",
                            name, fields[1].c_str(), line.c_str());
                continue;
            }
            // A time of 3 gives 3 * 0.04 = 0.12. Fields after the second are ignored.
            duration = double(units * 0.04f);
        }

        // One normalisation drops the extension; the name is then loaded as
        // it is, so the cycle check sees the name that actually loads.
        const std::string framePath = BoostExt::resolvePath(name, fields[0].c_str());
        const std::string frameName = normalizeResourceName(framePath.c_str());
        Texture* frameTex = nullptr;
        if (std::find(man->iflLoading_.begin(), man->iflLoading_.end(), frameName) != man->iflLoading_.end()) {
            LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\" lists \"%s\", which is being loaded",
                        name, frameName.c_str());
            // If list a names list b and b names a, the marks are a, b when b reaches a. The
            // default's frame takes that place, so the recursion stops and b still finishes.
            frameTex = man->getDefaultResource();
        } else {
            frameTex = man->loadNormalizedResource(frameName);
        }
        DEBUG_CHECK(frameTex && frameTex->getNumFrames());
        if (!frameTex || !frameTex->getNumFrames())
            continue;
        // Only frame 0 is taken, so a nested list adds a single picture however many it has. A
        // name listed twice adds two frames, each with its own duration.
        texture->addFrame(&frameTex->getFrame(0), duration);
    }

    // Ownership passes to the caller; on the failing path the unique_ptr deletes the texture.
    if (texture->getNumFrames())
        return texture.release();
    LOG_MESSAGE(2, "TextureMan::loadTextureIFL: ifl texture \"%s\" has no frames", name);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Videos

Texture* TextureMan::loadTextureOGV(const char* name, const char* path)
{
    if (!PhysFsExt::exists(path))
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
    // Owned here until everything has worked, so the early return below deletes it.
    std::unique_ptr<Texture> texture(new Texture(name, frame, 0.0));
    // The frame has no picture yet: its size is known only once the video has been added, so
    // createDynamic has to come after this call. A zero width or height is taken as failure.
    const VideoSize size = videos->addVideo(name, texture.get(), path);
    if (size.width == 0 || size.height == 0)
        return nullptr;
    frame->createDynamic(int32_t(size.width), int32_t(size.height));
    return texture.release();
}

// Ignores the bytes, hence the unnamed parameters. It gives the name a texture of fixed size
// instead of null, so users of the texture still get a frame.
Texture* TextureMan::loadMemTextureOGV(const char* name, const uint8_t*, uint32_t)
{
    RenderSystem* renderSystem = RenderSystem::instance();
    TextureFramePlain* frame = renderSystem ? renderSystem->createTextureFramePlain(name) : nullptr;
    if (!frame)
        return nullptr;
    LOG_MESSAGE(2, "TextureMan: video \"%s\" does not play, a blank picture stands in", name);
    frame->createDynamic(kVideoPlaceholderWidth, kVideoPlaceholderHeight);
    return new Texture(name, frame, 0.0);
}
