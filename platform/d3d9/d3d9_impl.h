#pragma once
// Internal classes of the device layer.

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"
#include "platform/d3d9/d3d9_test.h"
#include "platform/d3d9/gl_functions.h"
#include "platform/d3d9/gl_modulate_program.h"
#include "platform/d3d9/gl_state_cache.h"

namespace d3d9impl {

class Device;
class VertexBuffer;
class IndexBuffer;
class TextureObject;
struct TextureBinding;

// Global switches of the test hooks.
struct TestSettings {
    std::vector<d3d9test::ScriptedAdapter> adapters;
    bool scripted = false;
    int failCreations = 0;
    bool queriesSupported = true;
    bool queriesNeverReady = false;
    bool presentsUnpaced = false;
    bool throwOnQueryCreation = false;
    int liveDevices = 0;
};
TestSettings& testSettings();

// An adapter as the Direct3D object sees it.
struct Adapter {
    std::string description;
    int sdlDisplay = -1;  // -1: scripted, no SDL display behind it
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{};
};

class Direct3D final : public IDirect3D9 {
public:
    explicit Direct3D(std::vector<Adapter> adapters);

    ULONG AddRef() override;
    ULONG Release() override;
    UINT GetAdapterCount() override;
    HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                 D3DADAPTER_IDENTIFIER9* identifier) override;
    UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) override;
    HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                             D3DDISPLAYMODE* displayMode) override;
    HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) override;
    HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                         DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                         IDirect3DDevice9** returnedDevice) override;

private:
    ~Direct3D() override;
    std::atomic<ULONG> refs_{1};
    std::vector<Adapter> adapters_;
};

// Storage of a surface: a renderbuffer, or one level (and face) of a texture.
struct SurfaceStorage {
    GLuint renderbuffer = 0;
    GLuint texture = 0;
    GLenum textureTarget = 0;  // GL_TEXTURE_2D or a cube face
    GLint level = 0;
};

class Surface final : public IDirect3DSurface9 {
public:
    // deviceOwned: the back buffer and the automatic depth-stencil surface,
    // which the device keeps and deletes itself.
    Surface(Device* device, const D3DSURFACE_DESC& desc, const SurfaceStorage& storage,
            bool deviceOwned, bool countsAsDefaultPool);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    ULONG externalRefs() const { return refs_; }
    const D3DSURFACE_DESC& desc() const { return desc_; }
    const SurfaceStorage& storage() const { return storage_; }
    bool isDepth() const;
    // Deletes a device-owned surface with its GL storage.
    void destroyOwned();

    // Whether a depth surface is known to hold depth `z` everywhere: set by a
    // clear of the whole surface, forgotten by anything that may write depth.
    // Clearing such a surface to `z` again changes nothing.
    bool holdsOnlyDepth(float z) const { return depthKnown_ && depthValue_ == z; }
    void setDepthEverywhere(float z)
    {
        depthKnown_ = true;
        depthValue_ = z;
    }
    void forgetDepth() { depthKnown_ = false; }

private:
    ~Surface() override;
    void freeStorage();

    Device* device_;
    D3DSURFACE_DESC desc_;
    SurfaceStorage storage_;
    bool deviceOwned_;
    bool countsAsDefaultPool_;
    ULONG refs_ = 0;
    bool depthKnown_ = false;  // GL storage starts undefined
    float depthValue_ = 0.0f;
};

class Query final : public IDirect3DQuery9 {
public:
    Query(Device* device, D3DQUERYTYPE type);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice9** device) override;
    D3DQUERYTYPE GetType() override { return type_; }
    DWORD GetDataSize() override { return type_ == D3DQUERYTYPE_EVENT ? sizeof(BOOL) : sizeof(DWORD); }
    HRESULT Issue(DWORD issueFlags) override;
    HRESULT GetData(void* data, DWORD size, DWORD getDataFlags) override;

    // An event query is a GL fence: its end is a point in the command
    // stream, done once the GPU has finished everything before it.
    // The device ends an open query before it deletes its context objects.
    void endIfActive();
    // An open query stops counting in GL at a Present and counts on in a
    // further GL query from the next draw; its result is the sum.
    void suspend();
    void resume();

private:
    ~Query() override;
    void beginMeasuring();
    void dropFence();
    void dropSegments();
    bool resultsAvailable() const;
    HRESULT issueEvent(DWORD issueFlags);
    HRESULT getEventData(void* data, DWORD size, DWORD getDataFlags);

    Device* device_;
    D3DQUERYTYPE type_;
    GLuint id_ = 0;  // occlusion queries only
    std::vector<GLuint> segments_;  // the further GL queries after id_
    bool glRunning_ = false;        // one of them (or id_) is begun in GL
    GLsync fence_ = nullptr;  // set when the query ends: waiting on it blocks
    bool active_ = false;
    bool issued_ = false;
    ULONG refs_ = 1;
};

class Device final : public IDirect3DDevice9 {
public:
    // Use create(); the constructor leaves the device without a context.
    static HRESULT create(HWND window, const Adapter& adapter, DWORD behaviorFlags,
                          D3DPRESENT_PARAMETERS* params, Device** result);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT TestCooperativeLevel() override;
    HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) override;
    HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                    const void* dirtyRegion) override;
    HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                          IDirect3DSurface9** surface) override;
    HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) override;
    HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) override;
    HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) override;
    HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) override;
    HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                      D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                      BOOL discard, IDirect3DSurface9** surface,
                                      void* sharedHandle) override;
    HRESULT BeginScene() override;
    HRESULT EndScene() override;
    HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                  DWORD stencil) override;
    HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) override;
    HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) override;
    HRESULT SetViewport(const D3DVIEWPORT9* viewport) override;
    HRESULT GetViewport(D3DVIEWPORT9* viewport) override;
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
    HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                 DWORD value) override;
    HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                 DWORD* value) override;
    HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) override;
    HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) override;
    HRESULT SetFVF(DWORD fvf) override;
    HRESULT GetFVF(DWORD* fvf) override;
    HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount, const void* vertexData,
                            UINT vertexStride) override;
    HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) override;
    HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                          D3DPOOL pool, IDirect3DTexture9** texture, void* sharedHandle) override;
    HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DCubeTexture9** texture,
                              void* sharedHandle) override;
    HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) override;
    // A managed A8R8G8B8 texture of one level made and filled in one upload
    // from tightly packed 8-bit rows, top first, of a GL pixel format
    // (GL_RGBA, GL_BGRA, GL_RGB, GL_BGR, GL_LUMINANCE, GL_LUMINANCE_ALPHA).
    HRESULT CreateFilledTexture(UINT width, UINT height, GLenum pixelFormat, const void* pixels,
                                IDirect3DTexture9** texture);
    HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) override;
    // Buffers and drawing from them (d3d9_buffers.cpp).
    HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                               IDirect3DVertexBuffer9** buffer, void* sharedHandle) override;
    HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                              IDirect3DIndexBuffer9** buffer, void* sharedHandle) override;
    HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                            UINT stride) override;
    HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) override;
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
    HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex, UINT minVertexIndex,
                                 UINT numVertices, UINT startIndex,
                                 UINT primitiveCount) override;
    // A buffer going away unsets itself (d3d9_buffers.cpp).
    void forgetBuffer(const void* buffer);

    // --- used by the device's objects ---------------------------------------
    void makeCurrent();
    const GlFunctions& gl() const { return gl_; }
    GlStateCache& glState() { return cache_; }
    bool isLost() const { return lost_ != LostState::None; }
    void addDefaultPoolObject() { ++defaultPoolObjects_; }
    void removeDefaultPoolObject() { --defaultPoolObjects_; }
    // The tally behind d3d9test::memory: `bytes` more (or, negative, fewer)
    // of the kind the field names.
    void countMemory(size_t d3d9test::DeviceMemory::*kind, ptrdiff_t bytes) { memory_.*kind += size_t(bytes); }
    void addQuery() { ++queries_; }
    void removeQuery() { --queries_; }
    Query*& activeOcclusionQuery() { return activeOcclusionQuery_; }
    // Whether the surface is the current render target or depth surface.
    bool isBound(const Surface* surface) const;

    // --- test hooks ---------------------------------------------------------
    void forceLoss(int lostChecks);
    void failResets(int count, HRESULT result);
    d3d9test::DeviceCounters counters() const { return counters_; }
    d3d9test::DeviceMemory memory() const { return memory_; }
    bool readBackBuffer(d3d9test::Image& image);

private:
    enum class LostState { None, Lost, NotReset };

    Device(HWND window, const Adapter& adapter);
    ~Device() override;

    HRESULT validateParameters(D3DPRESENT_PARAMETERS* params) const;
    // Puts the window in the mode of the parameters.  In full screen the
    // back buffer then takes the window's real size, which differs from the
    // asked one when the desktop cannot switch to that mode.
    bool applyWindowMode(D3DPRESENT_PARAMETERS& params);
    bool createSwapChain();
    void destroySwapChain();
    void installDefaultStates();
    void setTargets(Surface* colour, Surface* depth);
    // Binds the framebuffer of the targets: the window's own back buffer when
    // the back buffer lives there this frame, else the device's framebuffer
    // object.
    void bindTargets();
    // Whether drawing goes to the window, whose rows run bottom up.
    bool drawsToWindow() const { return renderTarget_ && renderTarget_ == backBuffer_ && backBufferInWindow_; }
    // Whether this frame's back buffer can be the window's: a window of the
    // back buffer's size with matching colour, depth and stencil.
    bool windowCanHoldBackBuffer() const;
    // Copies the window's picture into the back buffer's renderbuffer, where
    // the rest of the frame is drawn.
    void moveBackBufferToFbo();
    // Copies the back buffer's colour and the automatic depth surface's
    // depth and stencil between the window and their renderbuffers.
    void copyWindow(bool toWindow, bool colour, bool depth);
    // Binds the device's framebuffer object with the targets attached.
    void attachTargets();
    void applyViewport();
    void applyTransforms();
    void loadProjection();
    void applyRenderStates();
    void applyTextureStages();
    // Everything a draw call sets up before it hands GL its vertices: the
    // context, the targets, the viewport, the transforms and the states.
    // `vertices` (count of them, stride apart, in client memory) are the ones
    // the draw may read; they decide whether blending can be left off.
    // `drawn` is how many vertices GL is handed when the device moves them
    // itself (the index count of an indexed draw).  Returns whether it does:
    // the caller then draws with drawMoved, under the identity modelview
    // loaded here.
    bool prepareDraw(const uint8_t* vertices, UINT stride, UINT count, UINT drawn);
    // Whether this draw's positions are moved here rather than by GL: small
    // draws of untransformed positions, where a new modelview per draw costs
    // GL more than moving a few vertices costs here.
    bool transformsOnCpu(UINT stride, UINT drawn);
    // Whether every vertex of a moved draw lands on a pixel corner with stage
    // 0's coordinates on a texel corner, the texture mapped one texel to one
    // pixel along the screen's axes.  Each pixel then samples a texel at its
    // centre, where linear filtering returns the texel itself, so the draw
    // can sample the nearest texel for the same picture at less cost.
    bool drawsTexelPerPixel(const uint8_t* vertices, UINT stride, UINT count);
    // Draws `count` vertices, stride apart, with their positions multiplied
    // by world x view here, from client memory and without indices.
    // With `indices` (indexSize bytes each), vertex i drawn is
    // vertices[indices[i]], so the draw gives what the indexed one gives.
    void drawMoved(D3DPRIMITIVETYPE type, const uint8_t* vertices, UINT stride, UINT count,
                   const uint8_t* indices = nullptr, UINT indexSize = 0);
    // World x view, formed again after either changes.
    const D3DMATRIX& worldView();
    // Whether blending the draw would give exactly what drawing it unblended
    // gives: alpha-weighted blending of fragments whose alpha is 1, that is
    // stage 0 alone modulating an opaque texture by opaque vertex colours.
    // Unblended drawing skips reading the target (d3d9_states.cpp).
    bool drawsOpaque(const uint8_t* vertices, UINT stride, UINT count) const;
    // The GL side of the stage's texture; all empty without one (d3d9_texture.cpp).
    TextureBinding stageBinding(DWORD stage) const;
    // Waits, for a swap interval of one, until a refresh period has passed
    // since the last swap (less a little, for a driver that waits itself).
    void paceSwap();
    // Drops every stage's texture (d3d9_texture.cpp).
    void releaseStageTextures();
    // The running stages: textures bound and enabled, their sampler states,
    // colour and alpha operations as texture combiners; later units off
    // (d3d9_states.cpp).
    void applyStageCombiners();
    // Vertex arrays of the current FVF from base (client memory or a bound
    // buffer's offset); the second turns them off again (d3d9_states.cpp).
    void enableVertexArrays(const uint8_t* base, UINT stride);
    D3DCOLOR textureFactor() const { return renderStates_[D3DRS_TEXTUREFACTOR]; }

    ULONG refs_ = 1;
    HWND window_;
    SDL_Window* sdlWindow_;
    SDL_GLContext context_ = nullptr;
    GlFunctions gl_;
    GlStateCache cache_;
    GlModulateProgram modulateProgram_;
    Adapter adapter_;
    D3DPRESENT_PARAMETERS params_{};

    GLuint drawFbo_ = 0;
    GLuint readFbo_ = 0;
    Surface* backBuffer_ = nullptr;
    Surface* autoDepth_ = nullptr;
    Surface* renderTarget_ = nullptr;  // a reference is held when not device-owned
    Surface* depthStencil_ = nullptr;
    bool targetsDirty_ = true;
    // The window's default framebuffer: the buffer drawn to, and whether its
    // colour, depth and stencil match the swap chain's formats.
    GLenum windowBuffer_ = GL_BACK;
    bool windowFormatFits_ = false;
    // Where the back buffer's picture is: the window's back buffer or the
    // renderbuffer; decided when a frame first draws to it.
    bool backBufferInWindow_ = false;
    bool autoDepthInWindow_ = false;  // where the automatic depth surface's content is
    bool frameStarted_ = false;
    // When the last swap returned: a swap interval of one or more shows at
    // most one frame per refresh even where the driver does not wait for it.
    std::chrono::steady_clock::time_point lastSwap_{};
    std::chrono::steady_clock::duration swapPeriod_{};  // zero: swaps are not paced
    // The transforms as last loaded: for screen positions or not, flipped.
    bool transformsRhw_ = false;
    bool transformsFlipped_ = false;
    int runningStages_ = 0;
    // Stage 0 alone runs and modulates a 2D texture by the vertex colour in
    // both halves: the modulate program can stand in for the combiner.
    bool modulateOnly_ = false;

    D3DVIEWPORT9 viewport_{};
    D3DMATRIX world_{};
    D3DMATRIX view_{};
    D3DMATRIX projection_{};
    std::array<D3DMATRIX, 8> textureTransforms_{};
    bool transformsDirty_ = true;  // the projection, the viewport or the target
    // What GL's modelview holds: nothing known yet, the identity (screen
    // positions, or positions moved here), or view x world.
    enum class Modelview { Unknown, Identity, ViewWorld };
    Modelview modelview_ = Modelview::Unknown;
    bool modelviewDirty_ = true;  // the world or the view changed since GL's view x world
    bool worldViewDirty_ = true;  // the world or the view changed since worldView_
    bool cpuTransform_ = false;   // the current draw's positions are moved here
    bool texelPerPixel_ = false;  // and its stage 0 samples nearest for linear
    D3DMATRIX worldView_{};
    std::vector<uint8_t> movedVertices_;
    std::array<DWORD, D3D9_RENDER_STATE_COUNT> renderStates_{};
    std::array<std::array<DWORD, D3D9_TEXTURE_STAGE_STATE_COUNT>, D3D9_MAX_TEXTURE_STAGES>
        stageStates_{};
    std::array<std::array<DWORD, D3D9_SAMPLER_STATE_COUNT>, D3D9_MAX_SAMPLERS> samplerStates_{};
    DWORD fvf_ = 0;
    bool inScene_ = false;

    int defaultPoolObjects_ = 0;
    int queries_ = 0;
    Query* activeOcclusionQuery_ = nullptr;
    std::array<IDirect3DBaseTexture9*, D3D9_MAX_TEXTURE_STAGES> textures_{};
    std::array<TextureObject*, D3D9_MAX_TEXTURE_STAGES> stageObjects_{};  // textures_ as this layer's objects
    // Stream 0 and the indices (no references held), and the texture that
    // stands in for a missing one on a stage that combines without it.
    VertexBuffer* streamSource_ = nullptr;
    UINT streamOffset_ = 0;
    UINT streamStride_ = 0;
    IndexBuffer* indices_ = nullptr;
    GLuint standInTexture_ = 0;

    LostState lost_ = LostState::None;
    int lostChecks_ = 0;
    int failResets_ = 0;
    HRESULT failResetResult_ = D3DERR_DEVICELOST;
    d3d9test::DeviceCounters counters_;
    d3d9test::DeviceMemory memory_;
};

// The sampler parameters last set on a texture object (texture parameters
// belong to the object, not to the stage).
struct SamplerParams {
    GLint wrap[3] = {GL_REPEAT, GL_REPEAT, GL_REPEAT};
    GLint mag = GL_NEAREST;
    GLint min = GL_NEAREST;
    GLfloat border[4] = {0, 0, 0, 0};
};

// What a stage needs of a device texture (d3d9_texture.cpp).
struct TextureBinding {
    GLuint name = 0;
    GLenum target = 0;
    DWORD levels = 0;
    SamplerParams* applied = nullptr;
    bool opaque = false;  // every texel of every level samples with alpha 1
    UINT width = 0;       // of level 0
    UINT height = 0;
};

// Where the parts of a vertex of an FVF lie, in bytes from its start.
struct VertexLayout {
    size_t normal = 0;  // when the FVF has normals
    size_t colour = 0;  // the diffuse colour, when the FVF has one
    DWORD sets = 0;     // texture coordinate sets
    std::array<size_t, 8> setOffset{};
    std::array<int, 8> setSize{};  // floats in each set
};
VertexLayout vertexLayoutOf(DWORD fvf);

// Whether `count` items, `stride` bytes apart from `items`, all hold 0xFF in
// their byte `alpha`: texels or vertex colours that are opaque.  Gives up at
// the first block holding another value.
inline bool alphaAllFF(const uint8_t* items, size_t count, size_t stride, size_t alpha)
{
    constexpr size_t kBlock = 4096;
    for (size_t start = 0; start < count; start += kBlock) {
        const size_t end = std::min(count, start + kBlock);
        if (stride == 4 && alpha == 3) {
            // Whole little-endian words, alpha on top: the loop vectorises.
            uint32_t all = ~0u;
            for (size_t i = start; i < end; ++i) {
                uint32_t word;
                std::memcpy(&word, items + 4 * i, 4);
                all &= word;
            }
            if ((all >> 24) != 0xFF)
                return false;
        } else {
            uint8_t all = 0xFF;
            for (size_t i = start; i < end; ++i)
                all &= items[i * stride + alpha];
            if (all != 0xFF)
                return false;
        }
    }
    return true;
}

// How many vertices a count of primitives of a type takes (0 for an
// unknown type), and the GL primitive that draws them.
inline UINT verticesOf(D3DPRIMITIVETYPE type, UINT primitives)
{
    switch (type) {
    case D3DPT_POINTLIST: return primitives;
    case D3DPT_LINELIST: return primitives * 2;
    case D3DPT_LINESTRIP: return primitives + 1;
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    }
    return 0;
}

inline GLenum glPrimitiveOf(D3DPRIMITIVETYPE type)
{
    switch (type) {
    case D3DPT_POINTLIST: return GL_POINTS;
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
    }
}

}  // namespace d3d9impl
