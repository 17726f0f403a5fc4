#pragma once
// The texture resources: textures by name from videos ("ogv"), images decoded
// by DevIL ("png", "jpg", "dds", "tga", "bmp") and IFL frame lists ("ifl"),
// tried in that order; a 128 x 128 checker texture when nothing loads.
//
// Images are read whole through PhysicsFS and checked (format, size caps,
// structure against the file) before DevIL decodes them: the file loader
// decodes by the file's extension, the memory fallback by the file's magic
// bytes, and only PNG, JPEG, DDS, TGA and BMP reach a decoder.
// Every image that becomes a texture frame is shown to the image-load
// callbacks while it is still alive (the hit masks are built that way).
//
// One manager per process, made and destroyed with the render system.
// Main thread only: DevIL's read callbacks and bound image are global state.

#include <cstdint>
#include <string>
#include <vector>

#include "callback/callback.h"
#include "engine/resource_man.h"
#include "engine/texture.h"

// Told about every decoded image right after it became a texture frame.
class TextureManILLoadCallback : public Callback<TextureManILLoadCallback> {
public:
    ~TextureManILLoadCallback() override = default;
    // `image` is a DevIL image name, bound and alive during the call; the
    // callback may read it but does not own it.
    virtual void onImageLoaded(const char* name, uint32_t image) = 0;
};

class TextureMan : public ResourceMan<Texture, TextureMan> {
public:
    TextureMan();
    ~TextureMan() override;

    // The manager, or null when none exists (no debug check).
    static TextureMan* existing() { return resourceMan_; }

    // Attaches at the front: the callback attached last is told first.
    void attachILLoadCallback(TextureManILLoadCallback* callback, bool managed);
    void detachILLoadCallback(TextureManILLoadCallback* callback);

    // A new plain frame named `name` holding the image's pixels; the image
    // callbacks are told.  The caller keeps and deletes the image.  Null when
    // the render system makes no frames or the upload gave no picture (then
    // no callback is told).
    TextureFramePlain* createTextureFrameFromImage(const char* name, uint32_t image);
    // An empty texture stored under the normalised name, never reloaded
    // (font atlases).
    Texture* createTexture(const char* name);
    // The texture of that name when one is held, else a one-frame texture of
    // the image stored under the normalised name.  The caller keeps the image.
    Texture* createTextureFromImage(const char* name, uint32_t image);

    // Loaders (plain functions with the manager's loader signatures).
    static Texture* loadTextureIL(const char* name, const char* path);
    static Texture* loadMemTextureIL(const char* name, const uint8_t* data, uint32_t size);
    static Texture* loadTextureIFL(const char* name, const uint8_t* data, uint32_t size);
    static Texture* loadTextureOGV(const char* name, const char* path);
    static Texture* loadMemTextureOGV(const char* name, const uint8_t* data, uint32_t size);

    // Size of the blank placeholder of a video whose file cannot be played.
    static constexpr int32_t kVideoPlaceholderWidth = 704;
    static constexpr int32_t kVideoPlaceholderHeight = 576;

protected:
    // A texture that leaves the manager takes its video along.
    void onResourceRemoved(const std::string& name) override;

private:
    // The bytes checked as a picture of that format (an ImageHeader::Format)
    // and decoded by DevIL into a one-frame texture; null, logged, when the
    // check or the decoder refuses them.
    static Texture* decodeImage(const char* name, const uint8_t* data, uint32_t size, int format);
    // The decoded, bound image as a one-frame texture, or the logged failure.
    static Texture* finishImageLoad(const char* name, uint32_t image, bool loaded);

    CallbackSystem<TextureManILLoadCallback, CallbackSystemDefaultTag> ilLoadCallbacks_;
    // Frame lists being loaded now, outermost first: a list that reaches
    // itself again is cut there.
    std::vector<std::string> iflLoading_;
};
