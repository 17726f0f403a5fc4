// Textures of the device: GL texture objects whose level rows are stored top
// row first, CPU lock buffers with a padded pitch, and level surfaces that the
// device can render into.

#include "platform/d3d9/d3d9_texture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/d3d9/d3d9_impl.h"

namespace d3d9impl {

namespace {

// Creates, locks, binds and frees 2D and cube textures on top of OpenGL. A creation call validates
// the request, picks the GL format and builds an object whose shared base allocates the storage. A
// lock hands out a CPU copy of one level, and the unlock uploads it. Lifetime rests on two counts,
// references and stage bindings, and the object is deleted once both are zero. One bit per level
// tracks whether its alpha is all 255, which the draw code reads through the stage binding to
// leave out blending.
constexpr UINT kMaxTextureSize = 16384;
// Lock pitches are padded to this many bytes, as drivers do.
constexpr UINT kPitchAlignment = 64;

// How one Direct3D format is stored and transferred. format and type describe the bytes in a lock
// buffer, so bytesPerPixel must agree with them: the pitch, the row length given to GL and the
// memory count are computed from it.
struct GlFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
    UINT bytesPerPixel;
    GLint swizzle[4];  // what sampling returns for red, green, blue, alpha
};

// Returns false for a format without an entry and leaves out untouched; checkCreation turns that
// into D3DERR_INVALIDCALL. BGRA with unsigned bytes matches the blue, green, red, alpha memory
// order of a D3DCOLOR, so locked bytes need no swapping.
bool glFormatOf(D3DFORMAT format, GlFormat& out)
{
    switch (format) {
    case D3DFMT_L8:
        out = {GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_X8R8G8B8:
        // Kept as RGBA so the unused byte survives a lock; sampled as opaque.
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, {GL_RED, GL_GREEN, GL_BLUE, GL_ONE}};
        return true;
    case D3DFMT_A8R8G8B8:
        out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_R16F:
        // Channels the format lacks sample as 1, where GL by itself would return 0 for green and
        // blue.
        out = {GL_R16F, GL_RED, GL_HALF_FLOAT, 2, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_A16B16G16R16F:
        out = {GL_RGBA16F, GL_RGBA, GL_HALF_FLOAT, 8, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    case D3DFMT_R32F:
        out = {GL_R32F, GL_RED, GL_FLOAT, 4, {GL_RED, GL_ONE, GL_ONE, GL_ONE}};
        return true;
    case D3DFMT_A32B32G32R32F:
        out = {GL_RGBA32F, GL_RGBA, GL_FLOAT, 16, {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA}};
        return true;
    default:
        return false;
    }
}

// Halves per level but never falls below 1: a 256x16 texture has an 8x1 level 5, since 16 >> 5 is
// 0 and is raised to 1.
UINT levelSize(UINT size, UINT level) { return std::max<UINT>(1, size >> level); }

// Counts levels down to 1x1, led by the longer side: 256x64 halves eight times to reach 1, which
// makes 9 levels.
UINT fullChain(UINT width, UINT height)
{
    UINT levels = 1;
    for (UINT s = std::max(width, height); s > 1; s >>= 1)
        ++levels;
    return levels;
}

// Whether sampling the format reads alpha 1 whatever the texels hold.
bool samplesOpaqueAlpha(const GlFormat& gl)
{
    // A luminance texture has no alpha channel and GL samples its alpha as 1, so it counts as
    // opaque although its swizzle names GL_ALPHA.
    return gl.swizzle[3] == GL_ONE || gl.internalFormat == GL_LUMINANCE8;
}

// Whether every pixel of tightly packed rows in the GL upload format `format`
// has alpha 255 (formats without alpha are filled with 1).
bool uploadIsOpaque(GLenum format, const void* pixels, UINT width, UINT height)
{
    const size_t count = size_t(width) * height;
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    switch (format) {
    case GL_RGB:
    case GL_BGR:
    case GL_LUMINANCE: return true;
    case GL_RGBA:
    case GL_BGRA: return alphaAllFF(bytes, count, 4, 3);
    case GL_LUMINANCE_ALPHA: return alphaAllFF(bytes, count, 2, 1);
    // An unlisted format is reported as not opaque; the cost is only that blending stays on.
    default: return false;
    }
}

// Empties GL's queue of pending errors, so that the glGetError at the end of allocate reports that
// allocation and not an earlier call.
void drainGlErrors()
{
    while (glGetError() != GL_NO_ERROR) {
    }
}

}  // namespace

// What 2D and cube textures share: the GL object, the counts and the level
// surfaces.
class TextureObject {
public:
    // The object owns a GL name, surfaces and its share of the device's counts; a copy would give
    // them back twice.
    TextureObject(const TextureObject&) = delete;
    TextureObject& operator=(const TextureObject&) = delete;

    GLuint glName() const { return id_; }
    GLenum glTarget() const { return target_; }

    // A stage binding keeps the texture alive without a reference.
    void bind() { ++bindings_; }
    // Can delete the object when the last stage lets go after the last reference has gone, so the
    // caller must not touch it afterwards.
    void unbind()
    {
        if (--bindings_ == 0 && refs_ == 0)
            delete this;
    }

protected:
    TextureObject(Device* device, GLenum target, UINT faces, UINT width, UINT height,
                  UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool, const GlFormat& gl)
        : device_(device), target_(target), faces_(faces), width_(width), height_(height),
          levels_(levels), usage_(usage), format_(format), pool_(pool), gl_(gl),
          surfaces_(size_t(faces) * levels, nullptr)
    {
        // Counted from members that stay fixed for the object's life, so the destructor subtracts
        // exactly what was added here. This happens before any GL storage exists; a failed
        // allocate is balanced by the Release that follows it.
        device_->countMemory(memoryKind(), ptrdiff_t(bytes()));
        if (pool_ == D3DPOOL_DEFAULT) {
            device_->addDefaultPoolObject();
            countsAsDefaultPool_ = true;
        }
    }

    virtual ~TextureObject()
    {
        // The destructor can run from any Release or unbind, when another context may be current,
        // and the GL deletion below needs this device's.
        device_->makeCurrent();
        for (Surface* surface : surfaces_)
            if (surface)
                surface->Release();
        // The name is still 0 if allocate never ran.
        if (id_) {
            glDeleteTextures(1, &id_);
            // GL may hand a deleted name out again. If the cache still believed it bound, binding
            // the new texture of that name would be skipped.
            device_->glState().forgetTexture(id_);
        }
        // False when release() has already taken the object off the count, which keeps it from
        // being subtracted twice.
        if (countsAsDefaultPool_)
            device_->removeDefaultPoolObject();
        device_->countMemory(memoryKind(), -ptrdiff_t(bytes()));
    }

    // The bytes of every level of every face.
    size_t bytes() const
    {
        // A 4x4 texture of 4-byte pixels with 3 levels holds 16 + 4 + 1 = 21 texels, or 84 bytes;
        // a cube of that edge takes 6 times that, 504.
        size_t total = 0;
        for (UINT level = 0; level < levels_; ++level)
            total += size_t(levelSize(width_, level)) * levelSize(height_, level) * gl_.bytesPerPixel;
        return total * faces_;
    }
    // Returns a pointer to member, naming the counter that countMemory adjusts. The render-target
    // test comes first because such textures are in the default pool too and would otherwise count
    // as dynamic.
    size_t d3d9test::DeviceMemory::*memoryKind() const
    {
        if (usage_ & D3DUSAGE_RENDERTARGET)
            return &d3d9test::DeviceMemory::renderTargets;
        return pool_ == D3DPOOL_DEFAULT ? &d3d9test::DeviceMemory::dynamicTextures
                                        : &d3d9test::DeviceMemory::managedTextures;
    }

    // Allocates every level of every face, level 0 of a 2D texture filled
    // from `pixels` (tightly packed rows, top first, of `pixelFormat` bytes)
    // when given; false when GL refused.
    bool allocate(const void* pixels = nullptr, GLenum pixelFormat = 0)
    {
        device_->makeCurrent();
        drainGlErrors();
        glGenTextures(1, &id_);
        // Binding goes through the state cache so that its record of unit 0 stays true.
        device_->glState().bindTexture(0, target_, id_);
        if (pixels)
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (UINT face = 0; face < faces_; ++face) {
            const GLenum faceTarget =
                target_ == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target_;
            for (UINT level = 0; level < levels_; ++level) {
                // Only level 0 of a 2D texture takes the pixels. The remaining levels get storage
                // with undefined contents until something is uploaded or drawn into them.
                const bool fill = pixels && level == 0 && target_ == GL_TEXTURE_2D;
                glTexImage2D(faceTarget, GLint(level), gl_.internalFormat,
                             GLsizei(levelSize(width_, level)), GLsizei(levelSize(height_, level)),
                             0, fill ? pixelFormat : gl_.format, fill ? GL_UNSIGNED_BYTE : gl_.type,
                             fill ? pixels : nullptr);
            }
        }
        // Back to GL's default of 4. The alignment of 1 was needed because rows are tightly
        // packed: 5 RGB pixels take 15 bytes, and GL would otherwise step 16 to the next row.
        if (pixels)
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Marks level 0 alone; binding() reports opacity from these bits only when the bit of
        // every level is set.
        if (pixels && target_ == GL_TEXTURE_2D && uploadIsOpaque(pixelFormat, pixels, width_, height_))
            opaqueLevels_ = 1;
        glTexParameteri(target_, GL_TEXTURE_BASE_LEVEL, 0);
        // GL's default maximum level is 1000, so a chain that stops short of 1x1 would be
        // incomplete for mipmapped sampling without this limit.
        glTexParameteri(target_, GL_TEXTURE_MAX_LEVEL, GLint(levels_ - 1));
        // applyStageCombiners sends only parameters that differ from applied_, so the filters set
        // here must agree with what a fresh applied_ holds.
        glTexParameteri(target_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(target_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteriv(target_, GL_TEXTURE_SWIZZLE_RGBA, gl_.swizzle);
        return glGetError() == GL_NO_ERROR;
    }

public:
    TextureBinding binding()
    {
        // One bit per level: 3 levels give (1 << 3) - 1 = 0b111. The 32 case avoids shifting by
        // the full width of the type, which is undefined.
        const uint32_t everyLevel = levels_ >= 32 ? ~0u : (1u << levels_) - 1u;
        // Either the format itself samples alpha as 1, or each level was seen to be opaque. The
        // bits don't tell faces apart, so they are trusted only for single-face textures.
        const bool opaque = samplesOpaqueAlpha(gl_) || (faces_ == 1 && opaqueLevels_ == everyLevel);
        // Passes the address of applied_, not a copy: the stage code compares against it and
        // writes the new parameters back. The pointer is good only while this object lives.
        return {id_, target_, levels_, &applied_, opaque, width_, height_};
    }

protected:

    // The first reference also takes one on the device, so the device outlives a texture the
    // application still holds. release() gives it back when the count returns to 0.
    ULONG addRef()
    {
        if (refs_++ == 0)
            device_->AddRef();
        return refs_;
    }

    ULONG release()
    {
        // A texture kept alive only by a stage has no references left; another Release must not
        // wrap the unsigned count.
        if (refs_ == 0)
            return 0;
        const ULONG left = --refs_;
        if (left == 0) {
            // Released by its owner: no longer in the way of a Reset, even
            // while a stage still shows it.
            if (countsAsDefaultPool_) {
                device_->removeDefaultPoolObject();
                // Cleared so that the destructor, which may run much later on unbind, doesn't
                // lower the count again.
                countsAsDefaultPool_ = false;
            }
            // Copied out because `delete this` ends the life of the member. The device is released
            // last, since the destructor still calls it and this may be its final reference.
            Device* device = device_;
            if (bindings_ == 0)
                delete this;
            device->Release();
        }
        return left;
    }

    HRESULT getDevice(IDirect3DDevice9** device)
    {
        if (!device)
            return D3DERR_INVALIDCALL;
        // The caller receives a reference of its own and must release it.
        device_->AddRef();
        *device = device_;
        return D3D_OK;
    }

    HRESULT levelDesc(UINT level, D3DSURFACE_DESC* desc) const
    {
        if (!desc || level >= levels_)
            return D3DERR_INVALIDCALL;
        *desc = D3DSURFACE_DESC{};
        desc->Format = format_;
        desc->Type = D3DRTYPE_SURFACE;
        desc->Usage = usage_;
        desc->Pool = pool_;
        desc->MultiSampleType = D3DMULTISAMPLE_NONE;
        desc->Width = levelSize(width_, level);
        desc->Height = levelSize(height_, level);
        return D3D_OK;
    }

    // Creates a level's surface on first request and returns the same one afterwards. The slot is
    // face * levels + level: face 2, level 1 of a 3-level cube is slot 7. After the first call the
    // surface carries the texture's reference and the caller's.
    HRESULT surface(UINT face, UINT level, IDirect3DSurface9** result)
    {
        if (!result || face >= faces_ || level >= levels_)
            return D3DERR_INVALIDCALL;
        Surface*& slot = surfaces_[size_t(face) * levels_ + level];
        // The level can now be drawn into or copied over unseen.
        opaqueLevels_ &= ~(1u << level);
        if (!slot) {
            D3DSURFACE_DESC desc;
            levelDesc(level, &desc);
            SurfaceStorage storage;
            storage.texture = id_;
            storage.textureTarget =
                target_ == GL_TEXTURE_CUBE_MAP ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : target_;
            storage.level = GLint(level);
            slot = new Surface(device_, desc, storage, false, false);
            slot->AddRef();  // the texture's own, given back in its destructor
        }
        slot->AddRef();
        *result = slot;
        return D3D_OK;
    }

    Device* device_;
    GLuint id_ = 0;
    GLenum target_;
    UINT faces_;
    UINT width_;
    UINT height_;
    UINT levels_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    GlFormat gl_;
    std::vector<Surface*> surfaces_;
    // The sampler parameters the GL object currently has. They belong to the texture and not to
    // the unit, so they stay valid when it moves between stages.
    SamplerParams applied_;
    // References held by callers. Creation starts at 0, so a creator must call AddRef before
    // anything that might Release.
    ULONG refs_ = 0;
    // Stages showing the texture. These don't count as references, so Release can return 0 while
    // the object lives on.
    int bindings_ = 0;
    bool countsAsDefaultPool_ = false;
    // Bit n: level n's texels, as last uploaded from memory, all have alpha
    // 255.  Only uploads this layer has read set a bit.
    uint32_t opaqueLevels_ = 0;
};

// Joins the public interface to the shared base: reference counting, descriptions and level
// surfaces are forwarded, and only locking is implemented here.
class Texture2D final : public IDirect3DTexture9, public TextureObject {
public:
    Texture2D(Device* device, UINT width, UINT height, UINT levels, DWORD usage,
              D3DFORMAT format, D3DPOOL pool, const GlFormat& gl)
        : TextureObject(device, GL_TEXTURE_2D, 1, width, height, levels, usage, format, pool, gl),
          locks_(levels)
    {
    }

    using TextureObject::allocate;

    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels_; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override
    {
        return levelDesc(level, desc);
    }
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface9** result) override
    {
        return surface(0, level, result);
    }

    // Hands out a pointer into a CPU copy of the whole level, even when a rectangle is given. A
    // level can be locked once at a time, but different levels can be locked together.
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override
    {
        if (!locked || level >= levels_ || locks_[level].locked)
            return D3DERR_INVALIDCALL;
        if (pool_ == D3DPOOL_DEFAULT && !(usage_ & D3DUSAGE_DYNAMIC))
            return D3DERR_INVALIDCALL;  // render targets are not lockable
        const UINT w = levelSize(width_, level);
        const UINT h = levelSize(height_, level);
        // Empty and inverted rectangles are refused. The checks for negative left and top come
        // first, so right and bottom are known to be positive when they are cast to unsigned.
        if (rect && (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
                     rect->top >= rect->bottom || UINT(rect->right) > w ||
                     UINT(rect->bottom) > h))
            return D3DERR_INVALIDCALL;

        Lock& lock = locks_[level];
        // Rounds up to a multiple of 64: 100 pixels of 4 bytes are 400, (400 + 63) / 64 = 7, and 7
        // * 64 = 448.
        lock.pitch = (w * gl_.bytesPerPixel + kPitchAlignment - 1) / kPitchAlignment *
                     kPitchAlignment;
        // A dynamic texture keeps its buffer between locks: a discarding lock
        // then costs nothing (its bytes are the last ones written).
        const size_t bytes = size_t(lock.pitch) * h;
        // A level's size never changes, so this fills a buffer only when it is empty: on the first
        // lock, or after an unlock that freed it.
        if (lock.bytes.size() != bytes)
            lock.bytes.assign(bytes, 0);
        // The unlock uploads the complete level, so the present texels are read back first; bytes
        // the caller leaves alone then return unchanged.
        if (!(flags & D3DLOCK_DISCARD)) {
            device_->makeCurrent();
            device_->glState().bindTexture(0, GL_TEXTURE_2D, id_);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // GL counts row length in pixels. The division is exact because each supported pixel
            // size (1, 2, 4, 8 or 16 bytes) divides 64: a pitch of 448 gives 112 pixels.
            glPixelStorei(GL_PACK_ROW_LENGTH, GLint(lock.pitch / gl_.bytesPerPixel));
            glGetTexImage(GL_TEXTURE_2D, GLint(level), gl_.format, gl_.type, lock.bytes.data());
            // Pixel-store settings are global to the context, so they go back to GL's defaults for
            // other transfers.
            glPixelStorei(GL_PACK_ROW_LENGTH, 0);
            glPixelStorei(GL_PACK_ALIGNMENT, 4);
        }
        lock.locked = true;
        lock.readOnly = (flags & D3DLOCK_READONLY) != 0;
        size_t offset = 0;
        // With that 448-byte pitch, a rectangle starting at left 10, top 2 begins at 2 * 448 + 10
        // * 4 = 936.
        if (rect)
            offset = size_t(rect->top) * lock.pitch + size_t(rect->left) * gl_.bytesPerPixel;
        locked->Pitch = INT(lock.pitch);
        locked->pBits = lock.bytes.data() + offset;
        return D3D_OK;
    }

    HRESULT UnlockRect(UINT level) override
    {
        if (level >= levels_ || !locks_[level].locked)
            return D3DERR_INVALIDCALL;
        Lock& lock = locks_[level];
        // A read-only lock uploads nothing, so the level's opacity bit stays as it was.
        if (!lock.readOnly) {
            device_->makeCurrent();
            device_->glState().bindTexture(0, GL_TEXTURE_2D, id_);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, GLint(lock.pitch / gl_.bytesPerPixel));
            glTexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(levelSize(width_, level)),
                            GLsizei(levelSize(height_, level)), gl_.format, gl_.type,
                            lock.bytes.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
            // A managed level is written once in a while: worth reading its
            // alpha.  A dynamic one changes every frame and stays unknown.
            bool opaque = format_ == D3DFMT_A8R8G8B8 && !(usage_ & D3DUSAGE_DYNAMIC);
            // Goes row by row to skip the padding: of a 448-byte row, only the first 400 bytes are
            // texels. It stops at the first row with an alpha other than 255.
            for (UINT y = 0; opaque && y < levelSize(height_, level); ++y)
                opaque = alphaAllFF(lock.bytes.data() + size_t(y) * lock.pitch, levelSize(width_, level), 4, 3);
            if (opaque)
                opaqueLevels_ |= 1u << level;
            else
                opaqueLevels_ &= ~(1u << level);
        }
        lock.locked = false;
        // Only dynamic textures keep the copy between locks. For the others, clear() alone would
        // leave the memory allocated, hence the shrink.
        if (!(usage_ & D3DUSAGE_DYNAMIC)) {
            lock.bytes.clear();
            lock.bytes.shrink_to_fit();
        }
        return D3D_OK;
    }

private:
    // Private, so the object can't live on the stack or be deleted from outside; it goes through
    // release() or unbind().
    ~Texture2D() override = default;

    // The state of one level's lock, carried from LockRect to UnlockRect. The pitch must be the
    // one the caller was given, as the upload reads the rows with it.
    struct Lock {
        std::vector<uint8_t> bytes;
        UINT pitch = 0;
        bool locked = false;
        bool readOnly = false;
    };
    std::vector<Lock> locks_;
};

// Six square faces behind one GL name. It has no lock, so pixels get in through the surfaces of
// its faces.
class CubeTexture final : public IDirect3DCubeTexture9, public TextureObject {
public:
    CubeTexture(Device* device, UINT edge, UINT levels, DWORD usage, D3DFORMAT format,
                D3DPOOL pool, const GlFormat& gl)
        : TextureObject(device, GL_TEXTURE_CUBE_MAP, 6, edge, edge, levels, usage, format, pool,
                        gl)
    {
    }

    using TextureObject::allocate;

    ULONG AddRef() override { return addRef(); }
    ULONG Release() override { return release(); }
    HRESULT GetDevice(IDirect3DDevice9** device) override { return getDevice(device); }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_CUBETEXTURE; }
    DWORD GetLevelCount() override { return levels_; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override
    {
        return levelDesc(level, desc);
    }
    HRESULT GetCubeMapSurface(D3DCUBEMAP_FACES face, UINT level,
                              IDirect3DSurface9** result) override
    {
        // Face numbers follow the same order as GL's cube targets (+X, -X, +Y, -Y, +Z, -Z), so
        // they are added straight to the first one. A negative value turns huge in the cast and is
        // refused by the range check.
        return surface(UINT(face), level, result);
    }

private:
    ~CubeTexture() override = default;
};

namespace {

// A cross-cast between two unrelated bases of one object, which needs dynamic_cast. It gives null
// for a texture that isn't built on TextureObject.
TextureObject* objectOf(IDirect3DBaseTexture9* texture)
{
    return texture ? dynamic_cast<TextureObject*>(texture) : nullptr;
}

}  // namespace

// The stage isn't range-checked here, so callers must pass a valid one. An empty stage yields a
// default binding.
TextureBinding Device::stageBinding(DWORD stage) const
{
    TextureObject* object = stageObjects_[stage];
    return object ? object->binding() : TextureBinding{};
}

namespace {

// Shared validation for the creation calls, to run before an object is built. On success gl is
// filled, and levels is replaced by the full chain if it came in as 0.
HRESULT checkCreation(UINT width, UINT height, UINT& levels, DWORD usage, D3DFORMAT format,
                      D3DPOOL pool, GlFormat& gl)
{
    if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize)
        return D3DERR_INVALIDCALL;
    if (!glFormatOf(format, gl))
        return D3DERR_INVALIDCALL;
    if (pool != D3DPOOL_DEFAULT && pool != D3DPOOL_MANAGED)
        return D3DERR_INVALIDCALL;
    // Render targets and dynamic textures live in the default pool only.
    if ((usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DYNAMIC)) && pool != D3DPOOL_DEFAULT)
        return D3DERR_INVALIDCALL;
    if ((usage & D3DUSAGE_RENDERTARGET) && (usage & D3DUSAGE_DYNAMIC))
        return D3DERR_INVALIDCALL;
    if (format == D3DFMT_L8 && (usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;  // luminance is not renderable here
    const UINT chain = fullChain(width, height);
    if (levels == 0)
        levels = chain;
    // A 16x16 texture has 5 levels at most (16, 8, 4, 2, 1); asking for 6 fails.
    if (levels > chain)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

}  // namespace

// ---------------------------------------------------------------------------
// Device: creation and stage bindings

HRESULT Device::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                              D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                              void*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    GlFormat gl{};
    HRESULT hr = checkCreation(width, height, levels, usage, format, pool, gl);
    if (FAILED(hr))
        return hr;
    auto* result = new Texture2D(this, width, height, levels, usage, format, pool, gl);
    result->AddRef();
    if (!result->allocate()) {
        // Drops the only reference, which deletes the half-made texture and takes its memory and
        // default-pool counts back. The caller's pointer stays null.
        result->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = result;
    return D3D_OK;
}

// Makes a one-level managed texture straight from packed pixels, without a lock and its extra
// copy. GL converts pixelFormat to the stored format and reads the pixels during the call, so the
// caller keeps ownership of them.
HRESULT Device::CreateFilledTexture(UINT width, UINT height, GLenum pixelFormat,
                                    const void* pixels, IDirect3DTexture9** texture)
{
    if (!texture || !pixels)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    GlFormat gl{};
    UINT levels = 1;
    HRESULT hr = checkCreation(width, height, levels, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, gl);
    if (FAILED(hr))
        return hr;
    auto* result = new Texture2D(this, width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, gl);
    result->AddRef();
    if (!result->allocate(pixels, pixelFormat)) {
        result->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = result;
    return D3D_OK;
}

HRESULT Device::CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                                  D3DPOOL pool, IDirect3DCubeTexture9** texture, void*)
{
    if (!texture)
        return D3DERR_INVALIDCALL;
    *texture = nullptr;
    GlFormat gl{};
    // Refused here because checkCreation accepts dynamic textures in the default pool, which suits
    // only the lockable 2D kind.
    if (usage & D3DUSAGE_DYNAMIC)
        return D3DERR_INVALIDCALL;
    HRESULT hr = checkCreation(edgeLength, edgeLength, levels, usage, format, pool, gl);
    if (FAILED(hr))
        return hr;
    auto* result = new CubeTexture(this, edgeLength, levels, usage, format, pool, gl);
    result->AddRef();
    if (!result->allocate()) {
        result->Release();
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    *texture = result;
    return D3D_OK;
}

HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture9* texture)
{
    if (stage >= D3D9_MAX_TEXTURE_STAGES)
        return D3DERR_INVALIDCALL;
    // Setting the same texture again must leave the binding count alone.
    if (textures_[stage] == texture)
        return D3D_OK;
    // Resolved before any state changes, so a texture of another implementation is refused with
    // the stage left as it was.
    TextureObject* next = objectOf(texture);
    if (texture && !next)
        return D3DERR_INVALIDCALL;
    TextureObject* old = stageObjects_[stage];
    if (next)
        next->bind();
    // Both arrays point at the same object through different bases and must change together. The
    // old texture is unbound last, because that may delete it and the stage must no longer name it
    // by then.
    textures_[stage] = texture;
    stageObjects_[stage] = next;
    if (old)
        old->unbind();
    return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture9** texture)
{
    if (stage >= D3D9_MAX_TEXTURE_STAGES || !texture)
        return D3DERR_INVALIDCALL;
    *texture = textures_[stage];
    // The caller gets its own reference and must release it; an empty stage returns null with
    // success.
    if (*texture)
        (*texture)->AddRef();
    return D3D_OK;
}

void Device::releaseStageTextures()
{
    // These pointers hold no reference or binding, so they can simply be cleared; the bindings are
    // given back through stageObjects_ below.
    textures_.fill(nullptr);
    for (auto& object : stageObjects_) {
        TextureObject* old = object;
        // The slot is emptied before unbind, which may run the texture's destructor and call back
        // into this device.
        object = nullptr;
        if (old)
            old->unbind();
    }
}

}  // namespace d3d9impl
