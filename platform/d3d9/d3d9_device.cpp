// The device: an OpenGL context on the SDL window.  The back buffer is the
// window's own when the window fits it (its size and formats), so Present
// only swaps; otherwise it is a renderbuffer that Present stretches onto the
// window.  The window's rows run bottom up and the renderbuffer's top down:
// the viewport, the scissor and the projection's fix-up flip for the window.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "platform/d3d9/d3d9_impl.h"

namespace d3d9impl {

namespace {

// Turns Direct3D 9 style calls into OpenGL: state setters record values, and prepareDraw converts
// them into GL state just before a draw. create and Reset share one sequence: validateParameters,
// applyWindowMode, createSwapChain, installDefaultStates. After a Present, the first bindTargets
// with the back buffer as render target decides whether the frame goes straight into the window or
// into the renderbuffer; drawsToWindow then steers the flips of y in viewport, scissor, projection
// and winding. Surfaces and queries work in the device's context and are counted by it, because
// Reset refuses to run while default-pool objects or queries exist. Code that changes targets,
// matrices or the viewport must set the matching dirty flag, or the next draw keeps the old GL
// state.
D3DMATRIX identityMatrix()
{
    D3DMATRIX m{};
    for (int i = 0; i < 4; ++i)
        m.m[i][i] = 1.0f;
    return m;
}

// A value outside the D3DCMP range, such as a zeroed state, becomes GL_ALWAYS, so GL is not handed
// an enum it would reject and the test lets the pixel through.
GLenum glCompare(DWORD f)
{
    switch (f) {
    case D3DCMP_NEVER: return GL_NEVER;
    case D3DCMP_LESS: return GL_LESS;
    case D3DCMP_EQUAL: return GL_EQUAL;
    case D3DCMP_LESSEQUAL: return GL_LEQUAL;
    case D3DCMP_GREATER: return GL_GREATER;
    case D3DCMP_NOTEQUAL: return GL_NOTEQUAL;
    case D3DCMP_GREATEREQUAL: return GL_GEQUAL;
    default: return GL_ALWAYS;
    }
}

// Source and destination factors share this table. An unlisted value falls back to GL_ONE, which
// means the colour enters the blend unscaled instead of raising a GL error.
GLenum glBlendFactor(DWORD b)
{
    switch (b) {
    case D3DBLEND_ZERO: return GL_ZERO;
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
    case D3DBLEND_BLENDFACTOR: return GL_CONSTANT_COLOR;
    case D3DBLEND_INVBLENDFACTOR: return GL_ONE_MINUS_CONSTANT_COLOR;
    default: return GL_ONE;
    }
}

// The operand order is the same in both APIs: SUBTRACT is source minus destination and REVSUBTRACT
// destination minus source, so nothing is swapped. Unlisted values, zero included, add.
GLenum glBlendOp(DWORD op)
{
    switch (op) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
    default: return GL_FUNC_ADD;
    }
}

// Longest sleep of one flushing GetData on a query that is not done yet.
constexpr GLuint64 kFenceWaitNanoseconds = 4'000'000;

// Splits a packed 0xAARRGGBB value into the red, green, blue, alpha order GL takes. For example
// 0x80FF4000 gives 255/255 = 1.0, 64/255 = 0.251, 0 and 128/255 = 0.502.
void colourOf(D3DCOLOR c, float out[4])
{
    out[0] = ((c >> 16) & 0xff) / 255.0f;
    out[1] = ((c >> 8) & 0xff) / 255.0f;
    out[2] = (c & 0xff) / 255.0f;
    out[3] = ((c >> 24) & 0xff) / 255.0f;
}

// A format added here also needs GL storage in createSwapChain and CreateDepthStencilSurface,
// where everything but D16 is stored as packed 24-bit depth with 8-bit stencil, and an attachment
// point in attachTargets.
bool isDepthFormat(D3DFORMAT f) { return f == D3DFMT_D16 || f == D3DFMT_D24S8 || f == D3DFMT_D24X8; }

}  // namespace

// ---------------------------------------------------------------------------
// Surface

Surface::Surface(Device* device, const D3DSURFACE_DESC& desc, const SurfaceStorage& storage,
                 bool deviceOwned, bool countsAsDefaultPool)
    : device_(device), desc_(desc), storage_(storage), deviceOwned_(deviceOwned),
      countsAsDefaultPool_(countsAsDefaultPool)
{
    // While a counted surface lives, Reset fails. The swap chain's own surfaces pass false here,
    // since Reset destroys and rebuilds those itself.
    if (countsAsDefaultPool_)
        device_->addDefaultPoolObject();
}

Surface::~Surface()
{
    freeStorage();
    if (countsAsDefaultPool_)
        device_->removeDefaultPoolObject();
}

// Deletes a renderbuffer but leaves a texture named in the storage alone, so that texture needs
// another owner. The context is made current first because GL deletes names in whichever context
// is current; zeroing the name turns a second call into a no-op.
void Surface::freeStorage()
{
    if (storage_.renderbuffer) {
        device_->makeCurrent();
        device_->gl().DeleteRenderbuffers(1, &storage_.renderbuffer);
        storage_.renderbuffer = 0;
    }
}

// Deletes whatever the reference count is, so the check belongs to the caller: setTargets looks at
// externalRefs, and Reset does the same before it calls destroySwapChain.
void Surface::destroyOwned() { delete this; }

bool Surface::isDepth() const { return isDepthFormat(desc_.Format); }

// The surface references its device only from the first outside reference to the last. A surface
// held merely by the device's bindings has a count of zero and takes no device reference, which
// avoids a cycle that would keep both alive. GetRenderTarget can bring such a surface back from 0
// to 1.
ULONG Surface::AddRef()
{
    if (refs_++ == 0)
        device_->AddRef();
    return refs_;
}

// The last release may end both objects, so the order matters. The device pointer is copied before
// the surface is deleted, and the device is released last because the surface's destructor still
// uses it. The returned count is a local, since the surface may be gone by then.
ULONG Surface::Release()
{
    if (refs_ == 0)
        return 0;
    const ULONG left = --refs_;
    if (left == 0) {
        Device* device = device_;
        // A surface that is still bound outlives its last reference and is deleted by setTargets
        // when it is unbound; one owned by the device goes with the swap chain.
        if (!deviceOwned_ && !device->isBound(this))
            delete this;
        device->Release();
    }
    return left;
}

HRESULT Surface::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    // The caller receives a counted reference and has to release it, or the device never reaches
    // zero.
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc)
{
    if (!desc)
        return D3DERR_INVALIDCALL;
    *desc = desc_;
    return D3D_OK;
}

HRESULT Surface::LockRect(D3DLOCKED_RECT*, const RECT*, DWORD)
{
    return D3DERR_INVALIDCALL;  // render targets and depth surfaces are not lockable
}

HRESULT Surface::UnlockRect() { return D3DERR_INVALIDCALL; }

// ---------------------------------------------------------------------------
// Query

Query::Query(Device* device, D3DQUERYTYPE type) : device_(device), type_(type)
{
    // A query holds its device reference for its whole life, unlike a surface, and Release gives
    // it back. addQuery raises the count that makes Reset fail until the query is destroyed.
    device_->AddRef();
    device_->addQuery();
    device_->makeCurrent();
    // An event query needs no GL query object; its fence is created when its end is issued.
    if (type_ == D3DQUERYTYPE_OCCLUSION)
        device_->gl().GenQueries(1, &id_);
}

// Measuring stops before the GL names are deleted. endIfActive also clears the device's pointer to
// this query, which EndScene, Present and prepareDraw would otherwise follow after the object is
// gone.
Query::~Query()
{
    device_->makeCurrent();
    endIfActive();
    dropFence();
    dropSegments();
    if (id_)
        device_->gl().DeleteQueries(1, &id_);
    device_->removeQuery();
}

// active_ says the caller's interval is open, glRunning_ that GL is counting right now. A
// suspended query is active but not running, and ending it in GL again would be an error, so the
// two are tested separately.
void Query::endIfActive()
{
    if (active_) {
        if (glRunning_)
            device_->gl().EndQuery(GL_SAMPLES_PASSED);
        glRunning_ = false;
        active_ = false;
        if (device_->activeOcclusionQuery() == this)
            device_->activeOcclusionQuery() = nullptr;
    }
}

// Stops GL's counting but leaves active_ set, which is how resume knows that the interval is still
// open.
void Query::suspend()
{
    if (glRunning_) {
        device_->gl().EndQuery(GL_SAMPLES_PASSED);
        glRunning_ = false;
    }
}

// Beginning a GL query again restarts its count, so counting continues in a fresh query object and
// GetData adds the parts. If 100 samples pass before EndScene and 50 in the next scene, id_ holds
// 100, one segment holds 50 and the result is 150. While GL is already counting, the call does
// nothing, so prepareDraw can make it for each draw.
void Query::resume()
{
    if (active_ && !glRunning_) {
        GLuint more = 0;
        device_->gl().GenQueries(1, &more);
        segments_.push_back(more);
        device_->gl().BeginQuery(GL_SAMPLES_PASSED, more);
        glRunning_ = true;
    }
}

// Starts a new interval in id_. The segments of the previous interval go first, or GetData would
// add their samples to the new result. GL runs one query per target at a time, so the begin branch
// of Issue ends the device's current query before coming here.
void Query::beginMeasuring()
{
    dropSegments();
    device_->gl().BeginQuery(GL_SAMPLES_PASSED, id_);
    glRunning_ = true;
    active_ = true;
}

void Query::dropSegments()
{
    if (!segments_.empty()) {
        device_->gl().DeleteQueries(GLsizei(segments_.size()), segments_.data());
        segments_.clear();
    }
}

// Clearing the pointer matters as much as deleting: a null fence_ tells GetData that there is
// nothing left to wait on.
void Query::dropFence()
{
    if (fence_) {
        device_->gl().DeleteSync(fence_);
        fence_ = nullptr;
    }
}

// The interval is finished when id_ and each segment are, so the loop stops at the first part that
// is not. This only polls and does not flush; GetData reads the counts after it returns true and
// therefore does not stall on them.
bool Query::resultsAvailable() const
{
    GLuint available = 0;
    device_->gl().GetQueryObjectuiv(id_, GL_QUERY_RESULT_AVAILABLE, &available);
    for (GLuint segment : segments_) {
        if (!available)
            break;
        device_->gl().GetQueryObjectuiv(segment, GL_QUERY_RESULT_AVAILABLE, &available);
    }
    return available != 0;
}

ULONG Query::AddRef() { return ++refs_; }

// The destructor still works through the device, so the device is released after the delete, using
// a pointer saved beforehand.
ULONG Query::Release()
{
    if (refs_ == 0)
        return 0;
    const ULONG left = --refs_;
    if (left == 0) {
        Device* device = device_;
        delete this;
        device->Release();
    }
    return left;
}

HRESULT Query::GetDevice(IDirect3DDevice9** device)
{
    if (!device)
        return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT Query::issueEvent(DWORD flags)
{
    // An event has no interval: only its end can be issued.
    if (flags & D3DISSUE_BEGIN)
        return D3DERR_INVALIDCALL;
    if (flags & D3DISSUE_END) {
        device_->makeCurrent();
        // Issuing again replaces an unfinished fence, so the event reports the latest end. Flags
        // with neither bit set succeed without changing anything.
        dropFence();
        fence_ = device_->gl().FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        issued_ = true;
    }
    return D3D_OK;
}

// A size of zero just asks whether the event has passed; a nonzero size too small for a BOOL is
// refused. An event that was never issued has no fence to wait for and reports TRUE at once.
HRESULT Query::getEventData(void* data, DWORD size, DWORD flags)
{
    if (size != 0 && size < sizeof(BOOL))
        return D3DERR_INVALIDCALL;
    if (issued_ && testSettings().queriesNeverReady)
        return S_FALSE;
    if (issued_ && fence_) {
        device_->makeCurrent();
        // Flushing, the caller sleeps on the fence a few milliseconds at
        // most instead of spinning; without it this only looks.
        const bool flush = (flags & D3DGETDATA_FLUSH) != 0;
        const GLenum state = device_->gl().ClientWaitSync(
            fence_, flush ? GL_SYNC_FLUSH_COMMANDS_BIT : 0, flush ? kFenceWaitNanoseconds : 0);
        // A timeout and a failed wait both count as not ready yet, and the fence stays for the
        // next call.
        if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED)
            return S_FALSE;
        // Once signalled the fence is dropped, so later calls answer from issued_ alone without
        // asking GL.
        dropFence();
    }
    if (data && size)
        *static_cast<BOOL*>(data) = TRUE;
    return S_OK;
}

HRESULT Query::Issue(DWORD flags)
{
    if (type_ == D3DQUERYTYPE_EVENT)
        return issueEvent(flags);
    device_->makeCurrent();
    // The two flags are tested separately and begin comes first, so a call with both opens an
    // interval and closes it again.
    if (flags & D3DISSUE_BEGIN) {
        // Beginning while an interval is open abandons it. The device tracks a single occlusion
        // query, so one belonging to another object is ended too; endIfActive empties the device's
        // slot, which current refers to, before this query takes it.
        endIfActive();
        Query*& current = device_->activeOcclusionQuery();
        if (current)
            current->endIfActive();
        beginMeasuring();
        // With issued_ false and active_ true, GetData answers S_FALSE until the end is issued, so
        // a result of the earlier interval cannot be read as the new one.
        issued_ = false;
        dropFence();
        current = this;
    }
    if (flags & D3DISSUE_END) {
        // An end without a begin measures an empty interval.
        if (!active_)
            beginMeasuring();
        // Ended by a Present with nothing drawn since, everything measured
        // is finished once the swap is: no fence, nothing more to wait for.
        const bool endsNow = glRunning_;
        // endIfActive clears glRunning_, which is why the flag was copied first. The end becomes
        // visible to GetData through issued_.
        endIfActive();
        issued_ = true;
        dropFence();
        if (endsNow)
            fence_ = device_->gl().FenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    }
    return D3D_OK;
}

// Answers are settled in order: a lost device, the event type, a buffer that is too small, an
// interval that was not ended, and only then the GL results. S_FALSE means try again later, and
// nothing is written to data in that case.
HRESULT Query::GetData(void* data, DWORD size, DWORD flags)
{
    if (device_->isLost())
        return D3DERR_DEVICELOST;
    if (type_ == D3DQUERYTYPE_EVENT)
        return getEventData(data, size, flags);
    if (size != 0 && size < sizeof(DWORD))
        return D3DERR_INVALIDCALL;
    // Without an issued end there is no GL result to read. An open interval is still pending,
    // while a query that was never used reports zero samples immediately.
    if (!issued_) {
        if (active_)
            return S_FALSE;
        if (data && size)
            *static_cast<DWORD*>(data) = 0;
        return S_OK;
    }
    if (testSettings().queriesNeverReady)
        return S_FALSE;
    device_->makeCurrent();
    bool available = resultsAvailable();
    if (!available && (flags & D3DGETDATA_FLUSH)) {
        // Flushing and sleeping on the fence behind the query, a few
        // milliseconds at most, instead of letting the caller spin.
        if (fence_)
            device_->gl().ClientWaitSync(fence_, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNanoseconds);
        else
            glFlush();
        available = resultsAvailable();
    }
    if (!available)
        return S_FALSE;
    // The availability check covered these same objects, so reading them does not wait. The total
    // is gathered even when the caller passes no buffer and only wants the status.
    GLuint samples = 0;
    device_->gl().GetQueryObjectuiv(id_, GL_QUERY_RESULT, &samples);
    for (GLuint segment : segments_) {
        GLuint more = 0;
        device_->gl().GetQueryObjectuiv(segment, GL_QUERY_RESULT, &more);
        samples += more;
    }
    if (data && size)
        *static_cast<DWORD*>(data) = samples;
    return S_OK;
}

// ---------------------------------------------------------------------------
// Device: creation and lifetime

Device::Device(HWND window, const Adapter& adapter)
    : window_(window), sdlWindow_(platformSdlWindow(window)), adapter_(adapter)
{
    // The destructor takes this back, and the failure paths of create delete the device, so a
    // failed creation leaves the count as it was.
    ++testSettings().liveDevices;
}

HRESULT Device::create(HWND window, const Adapter& adapter, DWORD, D3DPRESENT_PARAMETERS* params,
                       Device** result)
{
    *result = nullptr;
    SDL_Window* sdl = platformSdlWindow(window);
    // A GL context can be made only for a window that was created with SDL's OpenGL flag, so
    // another window is refused before anything is allocated.
    if (!sdl || !(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL))
        return D3DERR_INVALIDCALL;

    auto* device = new Device(window, adapter);
    // Validation comes before the context is created, so bad parameters cost no GL work. It fills
    // defaults straight into the caller's structure, for instance the window's size in place of a
    // zero width.
    HRESULT hr = device->validateParameters(params);
    if (FAILED(hr)) {
        delete device;
        return hr;
    }
    // SDL reads these attributes when the context is created, so they have to be set first. The
    // device depends on fixed-function calls such as glMatrixMode and glMaterialfv, which version
    // 2.1 still has and a core profile does not.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    device->context_ = SDL_GL_CreateContext(sdl);
    const char* missing = nullptr;
    // SDL makes the new context current, which the loading of entry points and the GL calls
    // further down rely on.
    if (!device->context_ || !device->gl_.load(&missing)) {
        delete device;
        return D3DERR_NOTAVAILABLE;
    }
    // The state cache is connected to the loaded functions before any other code goes through it;
    // createSwapChain already does.
    device->cache_.reset(&device->gl_);
    // Without GLSL every draw uses fixed function.
    device->modulateProgram_.create(device->gl_);
    device->gl_.GenFramebuffers(1, &device->drawFbo_);
    device->gl_.GenFramebuffers(1, &device->readFbo_);
    // Fixed for the context's life: no fog, no dithering.
    glDisable(GL_FOG);
    glDisable(GL_DITHER);
    // A window without double buffering has no back buffer to name, so the buffer is chosen once
    // here and used by Present, copyWindow and readBackBuffer.
    GLboolean doubleBuffered = GL_TRUE;
    glGetBooleanv(GL_DOUBLEBUFFER, &doubleBuffered);
    device->windowBuffer_ = doubleBuffered ? GL_BACK : GL_FRONT;
    // applyWindowMode may change the back buffer's size to what the window really got. It works on
    // the device's copy, which is handed back to the caller only after the swap chain exists.
    device->params_ = *params;
    if (!device->applyWindowMode(device->params_) || !device->createSwapChain()) {
        delete device;
        return D3DERR_NOTAVAILABLE;
    }
    *params = device->params_;
    // Comes after the swap chain because the viewport and the initial depth test follow from the
    // final parameters.
    device->installDefaultStates();
    *result = device;
    return D3D_OK;
}

// GL objects can be deleted only while their context lives, so the context goes last. Unbinding
// the targets first also destroys a user surface that was kept alive by its binding alone.
Device::~Device()
{
    --testSettings().liveDevices;
    if (context_) {
        makeCurrent();
        if (activeOcclusionQuery_)
            activeOcclusionQuery_->endIfActive();
        releaseStageTextures();
        setTargets(nullptr, nullptr);
        destroySwapChain();
        if (drawFbo_)
            gl_.DeleteFramebuffers(1, &drawFbo_);
        if (readFbo_)
            gl_.DeleteFramebuffers(1, &readFbo_);
        cache_.useProgram(0);
        modulateProgram_.destroy(gl_);
        // Leaving full screen gives the desktop its own display mode back.
        if (sdlWindow_ && (SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FULLSCREEN))
            SDL_SetWindowFullscreen(sdlWindow_, 0);
        SDL_GL_MakeCurrent(sdlWindow_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
}

// The caller's references, referenced surfaces and living queries all use this one count, so the
// device outlives them even when the application releases it first.
ULONG Device::AddRef() { return ++refs_; }

ULONG Device::Release()
{
    if (refs_ == 0)
        return 0;
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

// Another GL context may have become current between calls, so the methods that issue GL commands
// begin here. Comparing first avoids a needless and costly switch.
void Device::makeCurrent()
{
    if (SDL_GL_GetCurrentContext() != context_)
        SDL_GL_MakeCurrent(sdlWindow_, context_);
}

// Checks the parameters and also completes them in place. Reset passes a copy, so a rejected Reset
// leaves the caller's structure unchanged.
HRESULT Device::validateParameters(D3DPRESENT_PARAMETERS* params) const
{
    if (!params || !sdlWindow_)
        return D3DERR_INVALIDCALL;
    if (params->MultiSampleType != D3DMULTISAMPLE_NONE)
        return D3DERR_NOTAVAILABLE;
    // Up to three back buffers are accepted and zero is read as one, but a single surface is
    // created; GetBackBuffer returns it for each valid index.
    if (params->BackBufferCount > 3)
        return D3DERR_INVALIDCALL;
    if (params->BackBufferCount == 0)
        params->BackBufferCount = 1;
    if (params->EnableAutoDepthStencil && !isDepthFormat(params->AutoDepthStencilFormat))
        return D3DERR_INVALIDCALL;
    if (params->Windowed) {
        // Each zero dimension is replaced separately: in an 800 by 600 window, a request of 0 by
        // 300 becomes 800 by 300. The minimum of 1 keeps a window that reports no size from
        // producing an empty back buffer.
        if (params->BackBufferWidth == 0 || params->BackBufferHeight == 0) {
            int w = 0, h = 0;
            SDL_GetWindowSize(sdlWindow_, &w, &h);
            if (params->BackBufferWidth == 0)
                params->BackBufferWidth = static_cast<UINT>(std::max(w, 1));
            if (params->BackBufferHeight == 0)
                params->BackBufferHeight = static_cast<UINT>(std::max(h, 1));
        }
        if (params->BackBufferFormat == D3DFMT_UNKNOWN)
            params->BackBufferFormat = D3DFMT_X8R8G8B8;
    } else {
        if (params->BackBufferFormat != D3DFMT_X8R8G8B8 &&
            params->BackBufferFormat != D3DFMT_A8R8G8B8)
            return D3DERR_INVALIDCALL;
        // A full-screen size has to match one of the adapter's modes exactly. Zero is not filled
        // in here, so it fails unless such a mode is listed.
        bool found = false;
        for (const auto& m : adapter_.modes)
            found = found || (m.Width == params->BackBufferWidth &&
                              m.Height == params->BackBufferHeight);
        if (!found)
            return D3DERR_INVALIDCALL;
    }
    // The full-screen branch has checked this already; for a windowed device it is the first check
    // of the format, after D3DFMT_UNKNOWN was replaced.
    if (params->BackBufferFormat != D3DFMT_X8R8G8B8 && params->BackBufferFormat != D3DFMT_A8R8G8B8)
        return D3DERR_INVALIDCALL;
    if (params->BackBufferWidth > 16384 || params->BackBufferHeight > 16384)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Fails only when the window cannot leave full screen. A full-screen request that the desktop does
// not honour still succeeds, with params rewritten to the size obtained, so callers must read the
// size back from params before they create surfaces.
bool Device::applyWindowMode(D3DPRESENT_PARAMETERS& params)
{
    const bool isFull = (SDL_GetWindowFlags(sdlWindow_) & SDL_WINDOW_FULLSCREEN) != 0;
    if (params.Windowed) {
        if (isFull && SDL_SetWindowFullscreen(sdlWindow_, 0) != 0)
            return false;
    } else {
        // A full-screen back buffer covers the whole window, as the display
        // mode does on a desktop that switches modes: the window takes its
        // size first (a window manager's full-screen state alone may never
        // resize it, and there may be no window manager at all).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(sdlWindow_, &ww, &wh);
        if (!isFull && (UINT(ww) != params.BackBufferWidth || UINT(wh) != params.BackBufferHeight)) {
            SDL_SetWindowPosition(sdlWindow_, 0, 0);
            SDL_SetWindowSize(sdlWindow_, int(params.BackBufferWidth), int(params.BackBufferHeight));
        }
        // Full screen needs a display mode of the back buffer's size; a
        // scripted mode SDL does not have leaves the window as it is, and so
        // does a switch the desktop refuses.
        const int display = std::max(SDL_GetWindowDisplayIndex(sdlWindow_), 0);
        // SDL reports an error as a negative count, which skips the loop and leaves the window as
        // it is.
        const int n = SDL_GetNumDisplayModes(display);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            if (SDL_GetDisplayMode(display, i, &m) != 0)
                continue;
            if (static_cast<UINT>(m.w) == params.BackBufferWidth &&
                static_cast<UINT>(m.h) == params.BackBufferHeight) {
                if (SDL_SetWindowDisplayMode(sdlWindow_, &m) == 0)
                    SDL_SetWindowFullscreen(sdlWindow_, SDL_WINDOW_FULLSCREEN);
                break;
            }
        }
        // The back buffer is what the window shows: a window that did not
        // take the mode's size keeps its own, and the picture, its viewport
        // and the pointer's mapping follow from the back buffer's size.
        int dw = 0, dh = 0;
        // The drawable size is in pixels, which on a high-density display differs from the window
        // size in screen units. The back buffer has to match the pixels for
        // windowCanHoldBackBuffer to agree.
        SDL_GL_GetDrawableSize(sdlWindow_, &dw, &dh);
        if (dw > 0 && dh > 0) {
            params.BackBufferWidth = UINT(dw);
            params.BackBufferHeight = UINT(dh);
        }
    }
    // Every interval other than IMMEDIATE, the default included, is treated as one swap per
    // retrace.
    const bool paced = params.PresentationInterval != D3DPRESENT_INTERVAL_IMMEDIATE;
    SDL_GL_SetSwapInterval(paced ? 1 : 0);
    // A driver without a vertical retrace to wait for (a virtual X server)
    // swaps at once; the device keeps to the refresh rate itself.
    SDL_DisplayMode mode{};
    int hz = 0;
    if (SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(sdlWindow_)), &mode) == 0)
        hz = mode.refresh_rate;
    // SDL gives a refresh rate of 0 when it does not know it, and dividing by that would break the
    // period below.
    if (hz <= 0)
        hz = 60;
    // At 60 Hz the period is about 16.67 ms. A zero period is the signal for paceSwap not to wait
    // at all.
    swapPeriod_ = paced ? std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(1.0 / hz))
                        : std::chrono::steady_clock::duration::zero();
    return true;
}

// Expects params_ in its final form and no swap chain left over, because backBuffer_ and
// autoDepth_ are overwritten without being freed. On failure the pieces made so far stay in those
// members for destroySwapChain to release.
bool Device::createSwapChain()
{
    makeCurrent();
    const UINT w = params_.BackBufferWidth;
    const UINT h = params_.BackBufferHeight;

    SurfaceStorage colour;
    // The renderbuffer is made even if the window could hold the back buffer, since a frame can
    // fall back to it when the window is resized or the depth surface changes.
    gl_.GenRenderbuffers(1, &colour.renderbuffer);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, colour.renderbuffer);
    // The format without alpha gets GL_RGB8 storage, which reads back as alpha 1 and so matches
    // the unused byte of X8R8G8B8.
    gl_.RenderbufferStorage(GL_RENDERBUFFER,
                            params_.BackBufferFormat == D3DFMT_A8R8G8B8 ? GL_RGBA8 : GL_RGB8,
                            static_cast<GLsizei>(w), static_cast<GLsizei>(h));
    D3DSURFACE_DESC desc{};
    desc.Format = params_.BackBufferFormat;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_RENDERTARGET;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = w;
    desc.Height = h;
    // Owned by the device and left out of the default-pool count: an outside release does not
    // delete it, and its existence does not block Reset. References still held by the caller do,
    // through externalRefs.
    backBuffer_ = new Surface(this, desc, colour, true, false);

    if (params_.EnableAutoDepthStencil) {
        SurfaceStorage depth;
        gl_.GenRenderbuffers(1, &depth.renderbuffer);
        gl_.BindRenderbuffer(GL_RENDERBUFFER, depth.renderbuffer);
        gl_.RenderbufferStorage(GL_RENDERBUFFER,
                                params_.AutoDepthStencilFormat == D3DFMT_D16
                                    ? GL_DEPTH_COMPONENT16
                                    : GL_DEPTH24_STENCIL8,
                                static_cast<GLsizei>(w), static_cast<GLsizei>(h));
        desc.Format = params_.AutoDepthStencilFormat;
        desc.Usage = D3DUSAGE_DEPTHSTENCIL;
        autoDepth_ = new Surface(this, desc, depth, true, false);
    }
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);

    // The back buffer stays attached to readFbo_ as long as the swap chain lives, so Present and
    // readBackBuffer only need to bind that framebuffer and find the read buffer already chosen.
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
    gl_.FramebufferRenderbuffer(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                colour.renderbuffer);
    glReadBuffer(GL_COLOR_ATTACHMENT0);
    const bool complete =
        gl_.CheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);

    // The window holds the back buffer only with the same colour, depth and
    // stencil: the unused byte of X8R8G8B8 must read as opaque, and depth
    // tests must compare at the automatic surface's precision.
    cache_.bindDrawFramebuffer(0);
    GLint alphaBits = 0, depthBits = 0, stencilBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    // With X8R8G8B8 a window that has 8 alpha bits does not fit, because it would store written
    // alpha instead of reading as opaque. With D24S8 or D24X8 the window must offer 24 depth bits
    // and 8 stencil bits.
    const bool alphaFits = params_.BackBufferFormat == D3DFMT_A8R8G8B8 ? alphaBits == 8 : alphaBits == 0;
    bool depthFits = true;
    if (params_.EnableAutoDepthStencil)
        depthFits = params_.AutoDepthStencilFormat == D3DFMT_D16 ? depthBits == 16
                                                                  : depthBits == 24 && stencilBits == 8;
    windowFormatFits_ = alphaFits && depthFits;
    backBufferInWindow_ = false;
    autoDepthInWindow_ = false;
    frameStarted_ = false;

    // setTargets marks the attachments as stale, so attachTargets really attaches them. It is
    // called in place of bindTargets because bindTargets might choose the window, and the
    // completeness check below is about the device's own framebuffer.
    setTargets(backBuffer_, autoDepth_);
    attachTargets();
    const bool drawComplete =
        gl_.CheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    return complete && drawComplete && glGetError() == GL_NO_ERROR;
}

// Clears the bindings first so that renderTarget_ and depthStencil_ do not point to deleted
// surfaces. The pointers are set to null, so calling it again after a failed Reset or a partial
// createSwapChain does nothing harmful.
void Device::destroySwapChain()
{
    makeCurrent();
    setTargets(nullptr, nullptr);
    bindTargets();
    if (backBuffer_) {
        backBuffer_->destroyOwned();
        backBuffer_ = nullptr;
    }
    if (autoDepth_) {
        autoDepth_->destroyOwned();
        autoDepth_ = nullptr;
    }
}

// Runs after creation and after each successful Reset, so an application has to set its states
// again after a Reset. The values are only recorded; the next draw passes them to GL.
void Device::installDefaultStates()
{
    // States not listed below start as zero, and so do the stage and sampler states further down.
    renderStates_.fill(0);
    auto& rs = renderStates_;
    rs[D3DRS_ZENABLE] = params_.EnableAutoDepthStencil ? D3DZB_TRUE : D3DZB_FALSE;
    rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
    rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
    rs[D3DRS_ZWRITEENABLE] = TRUE;
    rs[D3DRS_ALPHATESTENABLE] = FALSE;
    rs[D3DRS_LASTPIXEL] = TRUE;
    rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
    rs[D3DRS_CULLMODE] = D3DCULL_CCW;
    rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
    rs[D3DRS_ALPHAREF] = 0;
    rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
    rs[D3DRS_DITHERENABLE] = FALSE;
    rs[D3DRS_ALPHABLENDENABLE] = FALSE;
    rs[D3DRS_FOGENABLE] = FALSE;
    rs[D3DRS_SPECULARENABLE] = FALSE;
    rs[D3DRS_STENCILENABLE] = FALSE;
    rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
    rs[D3DRS_LIGHTING] = TRUE;
    rs[D3DRS_AMBIENT] = 0;
    rs[D3DRS_COLORVERTEX] = TRUE;
    rs[D3DRS_NORMALIZENORMALS] = FALSE;
    rs[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
    rs[D3DRS_AMBIENTMATERIALSOURCE] = D3DMCS_MATERIAL;
    rs[D3DRS_COLORWRITEENABLE] = 0xF;
    rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
    rs[D3DRS_SCISSORTESTENABLE] = FALSE;
    rs[D3DRS_SEPARATEALPHABLENDENABLE] = FALSE;
    rs[D3DRS_SRCBLENDALPHA] = D3DBLEND_ONE;
    rs[D3DRS_DESTBLENDALPHA] = D3DBLEND_ZERO;
    rs[D3DRS_BLENDOPALPHA] = D3DBLENDOP_ADD;

    for (DWORD s = 0; s < D3D9_MAX_TEXTURE_STAGES; ++s) {
        auto& ts = stageStates_[s];
        ts.fill(0);
        // Stage 0 starts by multiplying the texture with the current colour, while the later
        // stages start disabled. Each stage reads the coordinate set of its own number.
        ts[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
        ts[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_COLORARG2] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
        ts[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
        ts[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
        ts[D3DTSS_TEXCOORDINDEX] = s;
        ts[D3DTSS_COLORARG0] = D3DTA_CURRENT;
        ts[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
        ts[D3DTSS_RESULTARG] = D3DTA_CURRENT;
    }
    for (auto& ss : samplerStates_) {
        ss.fill(0);
        ss[D3DSAMP_ADDRESSU] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSV] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_ADDRESSW] = D3DTADDRESS_WRAP;
        ss[D3DSAMP_MAGFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MINFILTER] = D3DTEXF_POINT;
        ss[D3DSAMP_MIPFILTER] = D3DTEXF_NONE;
        ss[D3DSAMP_MAXANISOTROPY] = 1;
    }
    world_ = view_ = projection_ = identityMatrix();
    // The matrices were assigned without SetTransform, so the flags must be raised by hand, or GL
    // and the cached product would keep the old ones.
    modelviewDirty_ = worldViewDirty_ = true;
    for (auto& t : textureTransforms_)
        t = identityMatrix();
    fvf_ = 0;
    // A Reset in the middle of a scene ends that scene, so the application begins with BeginScene
    // again.
    inScene_ = false;
    viewport_ = {0, 0, params_.BackBufferWidth, params_.BackBufferHeight, 0.0f, 1.0f};
    transformsDirty_ = true;
}

// ---------------------------------------------------------------------------
// Targets

bool Device::isBound(const Surface* surface) const
{
    // Surface::Release asks this before it deletes a surface, and setTargets asks it about the
    // surfaces that were just replaced.
    return surface == renderTarget_ || surface == depthStencil_;
}

void Device::setTargets(Surface* colour, Surface* depth)
{
    // The device's bindings keep a surface alive without a reference of its
    // own; a user surface whose last reference went while bound dies here.
    Surface* oldColour = renderTarget_;
    Surface* oldDepth = depthStencil_;
    // Both new bindings are stored before the old ones are judged, so isBound answers for the new
    // state. Setting the same surface again therefore keeps it alive, even if its count is zero.
    renderTarget_ = colour;
    depthStencil_ = depth;
    targetsDirty_ = true;
    for (Surface* old : {oldColour, oldDepth}) {
        if (old && old != backBuffer_ && old != autoDepth_ && !isBound(old) &&
            old->externalRefs() == 0)
            old->destroyOwned();
    }
}

// The formats were compared once when the swap chain was made, but the window can be resized at
// any time, so the size is asked for anew at each decision.
bool Device::windowCanHoldBackBuffer() const
{
    if (!windowFormatFits_)
        return false;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
    return UINT(w) == params_.BackBufferWidth && UINT(h) == params_.BackBufferHeight;
}

// Copies colour or depth between the renderbuffers and the window, in the direction toWindow
// gives. Both sides have the back buffer's size, so it expects a window that still has that size.
void Device::copyWindow(bool toWindow, bool colour, bool depth)
{
    if (!colour && !depth)
        return;
    const GLint w = static_cast<GLint>(params_.BackBufferWidth);
    const GLint h = static_cast<GLint>(params_.BackBufferHeight);
    // GL clips a blit by the scissor of the destination, so a rectangle left over from a partial
    // Clear would cut the copy short.
    cache_.enable(GlStateCache::ScissorTest, false);
    // The device's framebuffer holds the back buffer and the automatic depth
    // surface for the copy; the targets are attached again afterwards.
    cache_.bindDrawFramebuffer(drawFbo_);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                backBuffer_->storage().renderbuffer);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                autoDepth_ ? autoDepth_->storage().renderbuffer : 0);
    glDrawBuffer(GL_COLOR_ATTACHMENT0);
    // The device's framebuffer now carries the swap chain's surfaces whatever the application has
    // set, so the next attachTargets must not trust the attachments.
    targetsDirty_ = true;
    if (toWindow) {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
        glReadBuffer(GL_COLOR_ATTACHMENT0);
        cache_.bindDrawFramebuffer(0);
    } else {
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(windowBuffer_);
    }
    // Asking for depth alone without an automatic depth surface leaves no bits, and the blit is
    // skipped.
    const GLbitfield bits = (colour ? GL_COLOR_BUFFER_BIT : 0) |
                            (depth && autoDepth_ ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0);
    // The destination's y runs from h down to 0 because the two sides store rows in opposite
    // order; the same flip serves both directions. With 600 rows, row 0 lands in row 599. GL
    // permits depth to be copied only with nearest filtering.
    if (bits)
        gl_.BlitFramebuffer(0, 0, w, h, 0, h, w, 0, bits, GL_NEAREST);
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

// Moves a frame that has already begun in the window, so what was drawn so far is kept.
// frameStarted_ stays true, which stops bindTargets from choosing the window again before the next
// Present; Present then sees the cleared flag and blits.
void Device::moveBackBufferToFbo()
{
    copyWindow(false, true, autoDepthInWindow_);
    backBufferInWindow_ = false;
    autoDepthInWindow_ = false;
}

// Chooses between the window and the device's framebuffer and moves the automatic depth surface's
// content to wherever it will be used. It has to run before code that depends on drawsToWindow,
// since it can change the answer.
void Device::bindTargets()
{
    // The decision is made once per frame, at the first use of the back buffer, and holds until
    // Present clears frameStarted_. Switching between the two without a copy would split one
    // picture over two buffers.
    if (renderTarget_ && renderTarget_ == backBuffer_ && !frameStarted_) {
        backBufferInWindow_ = windowCanHoldBackBuffer();
        frameStarted_ = true;
        // The automatic depth surface follows the back buffer.
        if (backBufferInWindow_ && !autoDepthInWindow_ && autoDepth_) {
            // Depth left in the renderbuffer by an earlier frame is carried into the window.
            // Colour is left out of this copy.
            copyWindow(true, false, true);
            autoDepthInWindow_ = true;
        }
    }
    // The window has no place for another depth surface, and the automatic
    // one cannot serve two framebuffers at once: then the rest of the frame
    // goes to the renderbuffers.
    if (backBufferInWindow_ && frameStarted_) {
        // First case: drawing into the back buffer with a depth surface the window cannot attach.
        // Second case: another render target uses the automatic depth surface, whose content is
        // tied to the window.
        const bool otherDepth =
            renderTarget_ == backBuffer_ && depthStencil_ && depthStencil_ != autoDepth_;
        const bool depthElsewhere =
            renderTarget_ != backBuffer_ && depthStencil_ && depthStencil_ == autoDepth_;
        if (otherDepth || depthElsewhere)
            moveBackBufferToFbo();
    }
    // Outside a window frame the automatic depth surface's content comes
    // back from the window before another target uses it.
    if (autoDepthInWindow_ && !drawsToWindow() && depthStencil_ && depthStencil_ == autoDepth_) {
        // Reached, for instance, when the last frame was drawn in the window and this one is not,
        // because the window's size changed in between.
        copyWindow(false, false, true);
        autoDepthInWindow_ = false;
    }
    if (drawsToWindow()) {
        cache_.bindDrawFramebuffer(0);
        return;
    }
    attachTargets();
}

// Points the device's framebuffer at the current targets. The attachments are remade only when
// targetsDirty_ is set, so repeated draws to the same targets cost no more than the cached bind.
void Device::attachTargets()
{
    cache_.bindDrawFramebuffer(drawFbo_);
    if (!targetsDirty_)
        return;
    // A surface with a renderbuffer is attached as one; otherwise its storage names a texture
    // level to render into.
    if (renderTarget_ && renderTarget_->storage().renderbuffer) {
        gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                    renderTarget_->storage().renderbuffer);
    } else if (renderTarget_) {
        const SurfaceStorage& s = renderTarget_->storage();
        gl_.FramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, s.textureTarget, s.texture,
                                 s.level);
    } else {
        gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, 0);
    }
    // Both depth attachment points are emptied before one is filled. Otherwise a change from D24S8
    // to D16 would leave the old stencil attached beside the new depth, possibly with another
    // size.
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    if (depthStencil_) {
        const GLenum attachment = depthStencil_->desc().Format == D3DFMT_D16
                                      ? GL_DEPTH_ATTACHMENT
                                      : GL_DEPTH_STENCIL_ATTACHMENT;
        gl_.FramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, attachment, GL_RENDERBUFFER,
                                    depthStencil_->storage().renderbuffer);
    }
    // Without a colour target the draw buffer must be GL_NONE, or GL treats the framebuffer as
    // incomplete.
    glDrawBuffer(renderTarget_ ? GL_COLOR_ATTACHMENT0 : GL_NONE);
    targetsDirty_ = false;
}

HRESULT Device::GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE,
                              IDirect3DSurface9** surface)
{
    if (!surface || swapChain != 0 || backBuffer >= params_.BackBufferCount || !backBuffer_)
        return D3DERR_INVALIDCALL;
    backBuffer_->AddRef();
    *surface = backBuffer_;
    return D3D_OK;
}

// The output is written before the check, so the caller gets a null pointer along with
// D3DERR_NOTFOUND.
HRESULT Device::GetDepthStencilSurface(IDirect3DSurface9** surface)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = depthStencil_;
    if (!depthStencil_)
        return D3DERR_NOTFOUND;
    depthStencil_->AddRef();
    return D3D_OK;
}

HRESULT Device::SetRenderTarget(DWORD index, IDirect3DSurface9* surface)
{
    if (index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    // The cast assumes a surface made by this layer; one from elsewhere would be read as the wrong
    // type.
    auto* s = static_cast<Surface*>(surface);
    if (s->isDepth() || !(s->desc().Usage & D3DUSAGE_RENDERTARGET))
        return D3DERR_INVALIDCALL;
    // The surface that was bound before may be deleted inside this call, if nobody else references
    // it.
    setTargets(s, depthStencil_);
    // Setting a render target resets the viewport to the whole target.
    viewport_ = {0, 0, s->desc().Width, s->desc().Height, 0.0f, 1.0f};
    transformsDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetRenderTarget(DWORD index, IDirect3DSurface9** surface)
{
    if (index != 0 || !surface)
        return D3DERR_INVALIDCALL;
    *surface = renderTarget_;
    if (!renderTarget_)
        return D3DERR_NOTFOUND;
    renderTarget_->AddRef();
    return D3D_OK;
}

// Null is allowed and means drawing without depth. The viewport stays as it is, since it follows
// the render target alone.
HRESULT Device::SetDepthStencilSurface(IDirect3DSurface9* surface)
{
    auto* s = static_cast<Surface*>(surface);
    if (s && !s->isDepth())
        return D3DERR_INVALIDCALL;
    setTargets(renderTarget_, s);
    return D3D_OK;
}

// Sizes from 1 to 16384 are accepted. The output is cleared before the other arguments are
// checked, so the caller holds null after those failures.
HRESULT Device::CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                          D3DMULTISAMPLE_TYPE multiSample, DWORD,
                                          BOOL, IDirect3DSurface9** surface, void*)
{
    if (!surface)
        return D3DERR_INVALIDCALL;
    *surface = nullptr;
    if (!isDepthFormat(format) || width == 0 || height == 0 || width > 16384 || height > 16384 ||
        multiSample != D3DMULTISAMPLE_NONE)
        return D3DERR_INVALIDCALL;
    makeCurrent();
    SurfaceStorage storage;
    gl_.GenRenderbuffers(1, &storage.renderbuffer);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, storage.renderbuffer);
    gl_.RenderbufferStorage(GL_RENDERBUFFER,
                            format == D3DFMT_D16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH24_STENCIL8,
                            static_cast<GLsizei>(width), static_cast<GLsizei>(height));
    gl_.BindRenderbuffer(GL_RENDERBUFFER, 0);
    // GL reports a failed allocation through its error state, so the name is deleted here, before
    // a Surface exists that would own it.
    if (glGetError() != GL_NO_ERROR) {
        gl_.DeleteRenderbuffers(1, &storage.renderbuffer);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    D3DSURFACE_DESC desc{};
    desc.Format = format;
    desc.Type = D3DRTYPE_SURFACE;
    desc.Usage = D3DUSAGE_DEPTHSTENCIL;
    desc.Pool = D3DPOOL_DEFAULT;
    desc.Width = width;
    desc.Height = height;
    // Not owned by the device but counted in the default pool: the application must release it
    // before a Reset can succeed. The AddRef that follows is the caller's reference and makes the
    // surface hold the device.
    auto* s = new Surface(this, desc, storage, false, true);
    s->AddRef();
    *surface = s;
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Loss and reset

HRESULT Device::TestCooperativeLevel()
{
    // The states advance one way, from Lost to NotReset, and a successful Reset leads back to
    // None. After forceLoss(3), three calls answer D3DERR_DEVICELOST; the third brings the counter
    // to zero, so the fourth answers D3DERR_DEVICENOTRESET.
    switch (lost_) {
    case LostState::Lost:
        if (--lostChecks_ <= 0)
            lost_ = LostState::NotReset;
        return D3DERR_DEVICELOST;
    case LostState::NotReset:
        return D3DERR_DEVICENOTRESET;
    default:
        break;
    }
    // A full-screen window that the desktop resized since (a window manager
    // that keeps its own size for full screen) no longer shows the back
    // buffer as it is: a reset takes the window's size again.
    if (!params_.Windowed && sdlWindow_) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(sdlWindow_, &w, &h);
        if (w > 0 && h > 0 && (UINT(w) != params_.BackBufferWidth || UINT(h) != params_.BackBufferHeight)) {
            // The state is stored, so the answer stays the same until a Reset succeeds, even if
            // the window returns to its old size.
            lost_ = LostState::NotReset;
            return D3DERR_DEVICENOTRESET;
        }
    }
    return D3D_OK;
}

HRESULT Device::Reset(D3DPRESENT_PARAMETERS* params)
{
    if (!params)
        return D3DERR_INVALIDCALL;
    // A device that is still lost cannot be reset yet; TestCooperativeLevel first has to move it
    // on to NotReset.
    if (lost_ == LostState::Lost)
        return D3DERR_DEVICELOST;
    makeCurrent();
    // Scripted failures from failResets come before validation and use up one attempt each.
    if (failResets_ > 0) {
        --failResets_;
        lost_ = LostState::NotReset;
        return failResetResult_;
    }
    D3DPRESENT_PARAMETERS next = *params;
    if (FAILED(validateParameters(&next))) {
        lost_ = LostState::NotReset;
        return D3DERR_INVALIDCALL;
    }
    // Reset binds the back buffer again, then insists that nothing of the
    // default pool, no query and no reference to the swap chain is left.
    setTargets(backBuffer_, autoDepth_);
    // This check precedes the destruction, so a refusal leaves the old swap chain in place and the
    // application can release what it forgot and try again.
    if (defaultPoolObjects_ > 0 || queries_ > 0 || (backBuffer_ && backBuffer_->externalRefs()) ||
        (autoDepth_ && autoDepth_->externalRefs())) {
        lost_ = LostState::NotReset;
        return D3DERR_INVALIDCALL;
    }
    // From here on the old swap chain is gone. The window changes mode before the new one is
    // built, because the final back buffer size is known only afterwards.
    destroySwapChain();
    params_ = next;
    const bool applied = applyWindowMode(params_);
    *params = params_;
    // A failure leaves the device in NotReset with params already updated. A later Reset can
    // retry, since destroySwapChain copes with surfaces that were not created.
    if (!applied || !createSwapChain()) {
        lost_ = LostState::NotReset;
        return D3DERR_DRIVERINTERNALERROR;
    }
    installDefaultStates();
    lost_ = LostState::None;
    ++counters_.resets;
    return D3D_OK;
}

// At least one TestCooperativeLevel call reports the loss, even when lostChecks is zero or
// negative.
void Device::forceLoss(int lostChecks)
{
    lost_ = LostState::Lost;
    lostChecks_ = std::max(lostChecks, 1);
}

void Device::failResets(int count, HRESULT result)
{
    failResets_ = count;
    failResetResult_ = result;
}

// ---------------------------------------------------------------------------
// Frame

HRESULT Device::BeginScene()
{
    // Scenes do not nest: a second BeginScene without an EndScene fails and changes nothing.
    if (inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = true;
    ++counters_.beginScenes;
    return D3D_OK;
}

HRESULT Device::EndScene()
{
    if (!inScene_)
        return D3DERR_INVALIDCALL;
    inScene_ = false;
    // On a lost device the scene still closes, so BeginScene and EndScene stay paired, but no GL
    // work is done.
    if (!isLost()) {
        makeCurrent();
        // Nothing draws until the next scene: an open occlusion query stops
        // counting in GL now, so its end rides with the frame's drawing.
        if (activeOcclusionQuery_)
            activeOcclusionQuery_->suspend();
        // Hands the finished commands to the driver now, so the GPU can start on them before
        // Present is called.
        glFlush();
    }
    return D3D_OK;
}

// Sleeps until shortly before the next swap is due. The first Present has no earlier swap to count
// from and does not wait, nor does a device with a zero period.
void Device::paceSwap()
{
    if (swapPeriod_ == std::chrono::steady_clock::duration::zero() ||
        lastSwap_ == std::chrono::steady_clock::time_point{} || testSettings().presentsUnpaced)
        return;
    // A driver that waits for the retrace itself still meets it: the wait
    // ends this much before the period does.
    constexpr auto kDriverMargin = std::chrono::milliseconds(2);
    // At 60 Hz the sleep ends 16.67 - 2 = 14.67 ms after the last swap. A frame that took longer
    // than that passes without sleeping.
    const auto until = lastSwap_ + swapPeriod_ - kDriverMargin;
    if (std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_until(until);
}

// Shows the whole back buffer in the device's own window; the rectangles and the window argument
// are ignored.
HRESULT Device::Present(const RECT*, const RECT*, HWND, const void*)
{
    if (isLost())
        return D3DERR_DEVICELOST;
    makeCurrent();
    // An occlusion query open across the swap stops counting here, so its
    // result is ready when the swap is; a later draw opens a further part.
    if (activeOcclusionQuery_)
        activeOcclusionQuery_->suspend();
    if (!backBufferInWindow_) {
        int dw = 0, dh = 0;
        SDL_GL_GetDrawableSize(sdlWindow_, &dw, &dh);
        const GLint bw = static_cast<GLint>(params_.BackBufferWidth);
        const GLint bh = static_cast<GLint>(params_.BackBufferHeight);
        // The blit below is clipped by the scissor, which a partial Clear may have left on.
        cache_.enable(GlStateCache::ScissorTest, false);
        // readFbo_ has carried the back buffer since createSwapChain, so the blit does not depend
        // on which render target is set.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        cache_.bindDrawFramebuffer(0);
        glDrawBuffer(windowBuffer_);
        // Row 0 of the back buffer is the top of the picture: flip onto the window.
        gl_.BlitFramebuffer(0, 0, bw, bh, 0, dh, dw, 0, GL_COLOR_BUFFER_BIT,
                            (bw == dw && bh == dh) ? GL_NEAREST : GL_LINEAR);
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    }
    paceSwap();
    // The time is taken after the swap returns, so a wait for the retrace inside the driver counts
    // towards the next period.
    SDL_GL_SwapWindow(sdlWindow_);
    lastSwap_ = std::chrono::steady_clock::now();
    // The next frame decides again where the back buffer lives.
    frameStarted_ = false;
    ++counters_.presents;
    return D3D_OK;
}

HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil)
{
    // Arguments are checked before the lost state, so wrong calls fail on a lost device too, while
    // correct ones succeed there without drawing.
    if ((count != 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
        return D3DERR_INVALIDCALL;
    if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depthStencil_)
        return D3DERR_INVALIDCALL;
    // D24X8 is stored with stencil bits as well, but to the caller it has none, so clearing its
    // stencil is refused like that of D16.
    if ((flags & D3DCLEAR_STENCIL) && depthStencil_->desc().Format != D3DFMT_D24S8)
        return D3DERR_INVALIDCALL;
    if ((flags & D3DCLEAR_TARGET) && !renderTarget_)
        return D3DERR_INVALIDCALL;
    if (isLost())
        return D3D_OK;
    makeCurrent();
    // Must precede the use of drawsToWindow below, because it settles where this frame is drawn.
    bindTargets();
    GLbitfield bits = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        colourOf(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        // GL applies the colour mask to clears, Direct3D does not, so the mask is opened here. The
        // next draw sets it again from D3DRS_COLORWRITEENABLE; the depth mask below works the same
        // way.
        cache_.colorMask(true, true, true, true);
        bits |= GL_COLOR_BUFFER_BIT;
    }
    // A depth clear to the value the whole surface already holds (nothing
    // wrote depth since the last clear) is left out: it would change no
    // depth, and the stencil bits it rewrites are never tested or read.
    const float clearDepth = std::clamp(z, 0.0f, 1.0f);
    const bool depth = (flags & D3DCLEAR_ZBUFFER) &&
                       ((flags & D3DCLEAR_STENCIL) || !depthStencil_->holdsOnlyDepth(clearDepth));
    if (depth) {
        glClearDepth(clearDepth);
        cache_.depthMask(true);
        bits |= GL_DEPTH_BUFFER_BIT;
        ++counters_.depthClears;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(static_cast<GLint>(stencil));
        glStencilMask(0xFFFFFFFFu);
        bits |= GL_STENCIL_BUFFER_BIT;
    } else if (depth && depthStencil_->desc().Format != D3DFMT_D16) {
        // 24-bit depth is stored packed with 8 stencil bits (D24X8 too).
        // This layer applies no stencil test and never reads stencil back,
        // so what those bits hold cannot be seen.  Clearing them with the
        // depth (to the last stencil clear value) turns the rasteriser's
        // masked depth-only clear into a plain fill.
        glStencilMask(0xFFFFFFFFu);
        bits |= GL_STENCIL_BUFFER_BIT;
    }
    // Every rectangle is clipped to the viewport; one that covers the whole
    // target clears without a scissor, the fast way.
    const LONG vx1 = static_cast<LONG>(viewport_.X), vy1 = static_cast<LONG>(viewport_.Y);
    // Right and bottom edges are exclusive, so width and height are simple differences.
    const LONG vx2 = vx1 + static_cast<LONG>(viewport_.Width);
    const LONG vy2 = vy1 + static_cast<LONG>(viewport_.Height);
    const LONG tw = static_cast<LONG>(renderTarget_->desc().Width);
    const LONG th = static_cast<LONG>(renderTarget_->desc().Height);
    const bool flip = drawsToWindow();
    // Whether one of the rectangles covers the whole depth surface.
    bool wholeDepth = false;
    // Clips one rectangle and clears it. A viewport at (100, 50) of 200 by 100 and a rectangle (0,
    // 0, 150, 400) leave (100, 50, 150, 150). In a window 600 rows high the scissor then starts at
    // y = 600 - 150 = 450, because GL counts from the bottom.
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max(x1, vx1);
        y1 = std::max(y1, vy1);
        x2 = std::min(x2, vx2);
        y2 = std::min(y2, vy2);
        // Drops rectangles outside the viewport as well as inverted ones, which would give
        // glScissor a negative size.
        if (x2 <= x1 || y2 <= y1)
            return;
        const bool whole = x1 == 0 && y1 == 0 && x2 == tw && y2 == th;
        // The depth surface may differ in size from the render target. One larger than the target
        // is not covered completely, so its content cannot be recorded as a single value.
        if (whole && depthStencil_ && LONG(depthStencil_->desc().Width) <= tw &&
            LONG(depthStencil_->desc().Height) <= th)
            wholeDepth = true;
        // No bits are left when a depth clear was skipped as redundant and nothing else was asked
        // for.
        if (!bits)
            return;
        cache_.enable(GlStateCache::ScissorTest, !whole);
        if (!whole)
            glScissor(x1, flip ? th - y2 : y1, x2 - x1, y2 - y1);
        glClear(bits);
    };
    // Without rectangles the viewport is the area to clear, not the whole target.
    if (count == 0)
        clearRect(vx1, vy1, vx2, vy2);
    for (DWORD i = 0; i < count; ++i)
        clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    // Keeps the record that lets a later depth clear be skipped. A clear of the whole surface sets
    // the known value; a partial one with a different value leaves mixed depths, so the record is
    // dropped; a partial one with the same value changes nothing.
    if (depth) {
        if (wholeDepth)
            depthStencil_->setDepthEverywhere(clearDepth);
        else if (!depthStencil_->holdsOnlyDepth(clearDepth))
            depthStencil_->forgetDepth();
    }
    ++counters_.clears;
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Transforms and viewport

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    // GL reloads only the matrix that changed: a new projection costs as
    // much as a new world.
    const auto store = [matrix](D3DMATRIX& slot) {
        // The comparison is bytewise, so setting an identical matrix again raises no flag and
        // costs no reload at the next draw.
        if (std::memcmp(&slot, matrix, sizeof(D3DMATRIX)) == 0)
            return false;
        slot = *matrix;
        return true;
    };
    switch (state) {
    case D3DTS_WORLD:
    case D3DTS_VIEW:
        // World and view end up in one modelview matrix, so either change invalidates both GL's
        // copy and the product cached by worldView.
        if (store(state == D3DTS_WORLD ? world_ : view_))
            modelviewDirty_ = worldViewDirty_ = true;
        break;
    case D3DTS_PROJECTION:
        if (store(projection_))
            transformsDirty_ = true;
        break;
    default:
        // The eight texture matrices are stored without a comparison and without raising a flag.
        if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + 8) {
            textureTransforms_[state - D3DTS_TEXTURE0] = *matrix;
            break;
        }
        return D3DERR_INVALIDCALL;
    }
    return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix)
{
    if (!matrix)
        return D3DERR_INVALIDCALL;
    switch (state) {
    case D3DTS_WORLD: *matrix = world_; return D3D_OK;
    case D3DTS_VIEW: *matrix = view_; return D3D_OK;
    case D3DTS_PROJECTION: *matrix = projection_; return D3D_OK;
    default:
        if (state >= D3DTS_TEXTURE0 && state < D3DTS_TEXTURE0 + 8) {
            *matrix = textureTransforms_[state - D3DTS_TEXTURE0];
            return D3D_OK;
        }
        return D3DERR_INVALIDCALL;
    }
}

// The viewport must lie completely inside the current render target, so the target has to be set
// first; SetRenderTarget then replaces the viewport with the full target.
HRESULT Device::SetViewport(const D3DVIEWPORT9* viewport)
{
    if (!viewport || !renderTarget_)
        return D3DERR_INVALIDCALL;
    const D3DSURFACE_DESC& d = renderTarget_->desc();
    // The sums are taken in 64 bits because 32 would wrap: X = 0xFFFFFFFF with a width of 2 would
    // come out as 1 and pass.
    if (viewport->Width == 0 || viewport->Height == 0 ||
        uint64_t(viewport->X) + viewport->Width > d.Width ||
        uint64_t(viewport->Y) + viewport->Height > d.Height || viewport->MinZ < 0.0f ||
        viewport->MaxZ > 1.0f || viewport->MinZ > viewport->MaxZ)
        return D3DERR_INVALIDCALL;
    viewport_ = *viewport;
    // The projection contains a half-pixel shift that depends on the viewport's size, so it has to
    // be rebuilt too.
    transformsDirty_ = true;
    return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT9* viewport)
{
    if (!viewport)
        return D3DERR_INVALIDCALL;
    *viewport = viewport_;
    return D3D_OK;
}

void Device::applyViewport()
{
    // Renderbuffer and texture rows are stored top first, so there GL's y
    // equals the screen's; the window's rows run bottom up.
    GLint y = static_cast<GLint>(viewport_.Y);
    // GL wants the lower edge counted from the window's bottom. With 600 rows, a viewport at Y =
    // 100 and 200 high starts at 600 - 100 - 200 = 300.
    if (drawsToWindow())
        y = static_cast<GLint>(renderTarget_->desc().Height) - y - static_cast<GLint>(viewport_.Height);
    cache_.viewport(static_cast<GLint>(viewport_.X), y, static_cast<GLsizei>(viewport_.Width),
                    static_cast<GLsizei>(viewport_.Height));
    cache_.depthRange(viewport_.MinZ, viewport_.MaxZ);
}

// Loads just the matrices that are out of date. prepareDraw must have set cpuTransform_ and bound
// the targets before, since both decide which matrices are right.
void Device::applyTransforms()
{
    const bool rhw = (fvf_ & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const bool flip = drawsToWindow();
    // The vertex format and the flip are compared here instead of raising flags elsewhere, which
    // is why SetFVF and bindTargets need not mark the projection.
    if (transformsDirty_ || rhw != transformsRhw_ || flip != transformsFlipped_) {
        transformsDirty_ = false;
        transformsRhw_ = rhw;
        transformsFlipped_ = flip;
        loadProjection();
    }
    // Positions that are already on the screen, or that drawMoved multiplies itself, must not be
    // transformed again by GL.
    const Modelview wanted = rhw || cpuTransform_ ? Modelview::Identity : Modelview::ViewWorld;
    // An identity matrix cannot go out of date, so a run of moved sprites needs no matrix load
    // even though the world changes for each. modelviewDirty_ stays set meanwhile, and the switch
    // back reloads in any case.
    if (wanted == modelview_ && (wanted == Modelview::Identity || !modelviewDirty_))
        return;
    if (wanted == Modelview::Identity) {
        glLoadIdentity();
    } else {
        // Direct3D's row-vector matrices have the same memory layout as GL's column-vector ones,
        // so they load without transposing. Loading the view and multiplying by the world makes GL
        // apply the world first.
        glLoadMatrixf(&view_.m[0][0]);
        glMultMatrixf(&world_.m[0][0]);
        modelviewDirty_ = false;
    }
    modelview_ = wanted;
}

// The product is computed at most once per change of world or view, so the several helpers of one
// draw can ask for it freely.
const D3DMATRIX& Device::worldView()
{
    if (worldViewDirty_) {
        worldViewDirty_ = false;
        // Row vectors, as Direct3D transforms them: p x world x view.
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                worldView_.m[r][c] = world_.m[r][0] * view_.m[0][c] + world_.m[r][1] * view_.m[1][c] +
                                     world_.m[r][2] * view_.m[2][c] + world_.m[r][3] * view_.m[3][c];
    }
    return worldView_;
}

bool Device::transformsOnCpu(UINT stride, UINT drawn)
{
    // About a few sprites' vertices: past that, copying them costs more
    // than the matrix change GL makes per draw.
    constexpr UINT kMostVertices = 96;
    // The cheap tests come first, so large draws do not pay for the matrix product. The stride
    // must hold the three floats of the position, which drawMoved reads and overwrites.
    if ((fvf_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZ || stride < 3 * sizeof(float) || drawn == 0 ||
        drawn > kMostVertices)
        return false;
    // Moved positions keep w = 1, so only an affine world x view moves them.
    const D3DMATRIX& m = worldView();
    // The last column must be exactly 0, 0, 0, 1; any perspective part would give the moved
    // positions a w that three floats cannot carry.
    return m.m[0][3] == 0.0f && m.m[1][3] == 0.0f && m.m[2][3] == 0.0f && m.m[3][3] == 1.0f;
}

// Reports whether each vertex puts texel edges on pixel edges at a scale of one, so that each
// sample falls on a texel's centre. prepareDraw calls it only after transformsOnCpu agreed, which
// guarantees plain XYZ positions and an affine world x view; the code below therefore ignores the
// w of the eye position.
bool Device::drawsTexelPerPixel(const uint8_t* vertices, UINT stride, UINT count)
{
    const auto& ts = stageStates_[0];
    if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE || !textures_[0])
        return false;
    const TextureBinding t = stageBinding(0);
    const VertexLayout layout = vertexLayoutOf(fvf_);
    const DWORD set = ts[D3DTSS_TEXCOORDINDEX];  // generated coordinates have flags above 0xFFFF
    // Needs an ordinary 2D texture and a two-component set that lies inside the vertex. Otherwise
    // the reads below could leave the vertex or mean something else.
    if (t.target != GL_TEXTURE_2D || set >= layout.sets || layout.setSize[set] != 2 ||
        layout.setOffset[set] + 2 * sizeof(float) > stride)
        return false;
    const D3DMATRIX& m = worldView();
    const D3DMATRIX& p = projection_;
    // Well inside the rasteriser's sub-pixel step and the filter's weight
    // step: a sample this close to a texel's centre takes that texel alone.
    constexpr double kNear = 1.0 / 1024.0;
    const auto onGrid = [](double v) { return std::fabs(v - std::nearbyint(v)) <= kNear; };
    double x0 = 0, y0 = 0, u0 = 0, v0 = 0, w0 = 0;  // vertex 0 in pixels and texels, and its w
    double signU = 0, signV = 0;
    for (UINT i = 0; i < count; ++i) {
        float pos[3], uv[2];
        // Copied bytewise because the caller's vertex memory need not be aligned for floats.
        std::memcpy(pos, vertices + size_t(i) * stride, sizeof(pos));
        std::memcpy(uv, vertices + size_t(i) * stride + layout.setOffset[set], sizeof(uv));
        double e[3];
        for (int c = 0; c < 3; ++c)
            e[c] = double(pos[0]) * m.m[0][c] + double(pos[1]) * m.m[1][c] + double(pos[2]) * m.m[2][c] + m.m[3][c];
        double clip[4];
        for (int c = 0; c < 4; ++c)
            clip[c] = e[0] * p.m[0][c] + e[1] * p.m[1][c] + e[2] * p.m[2][c] + p.m[3][c];
        // Written as a negation so that a NaN is refused too, along with points on or behind the
        // eye plane.
        if (!(clip[3] > 0))
            return false;
        // Screen positions put pixel centres on integers; pixel corners,
        // where texels must start, lie half a pixel off them.
        const double x = (clip[0] / clip[3] + 1.0) * 0.5 * viewport_.Width + viewport_.X + 0.5;
        // With a 640 by 480 viewport at the origin, clip x / w = -1 gives x = 0.5 and fails the
        // grid test. A sprite shifted half a pixel to the left, as Direct3D 9 programs draw for
        // exact texels, has its edge at -0.5 and gives x = 0.
        const double y = (1.0 - clip[1] / clip[3]) * 0.5 * viewport_.Height + viewport_.Y + 0.5;
        const double u = double(uv[0]) * t.width;
        const double v = double(uv[1]) * t.height;
        if (!onGrid(x) || !onGrid(y) || !onGrid(u) || !onGrid(v))
            return false;
        // Vertex 0 is the reference; the others are compared with it.
        if (i == 0) {
            x0 = x, y0 = y, u0 = u, v0 = v, w0 = clip[3];
            continue;
        }
        // Interpolation stays affine only at one w.
        if (std::fabs(clip[3] - w0) > 1e-9 * w0)
            return false;
        // Along each axis one texel per pixel, forwards or mirrored.
        const double dx = x - x0, dy = y - y0, du = u - u0, dv = v - v0;
        // Checks one axis. Vertices at the same screen position must share the texture position,
        // which refuses quads turned by 90 degrees. The sign has to be the same for all vertices,
        // so a shape mirrored in just one part fails.
        const auto slope = [](double dScreen, double dTexture, double& sign) {
            if (std::fabs(dScreen) <= kNear)
                return std::fabs(dTexture) <= kNear;
            // The tolerance shrinks with distance so that the error over the whole edge stays
            // within kNear texels. Over 32 pixels, 32 texels give a slope of 1 and pass, -32 pass
            // as mirrored, and 33 give 1.031 and fail.
            const double s = dTexture / dScreen;
            if (std::fabs(std::fabs(s) - 1.0) > kNear / std::fabs(dScreen))
                return false;
            const double rounded = s > 0 ? 1.0 : -1.0;
            if (sign != 0 && sign != rounded)
                return false;
            sign = rounded;
            return true;
        };
        if (!slope(dx, du, signU) || !slope(dy, dv, signV))
            return false;
    }
    return true;
}

// Multiplies the vertices by world x view here and draws them as plain arrays. It relies on
// applyTransforms having loaded the identity for this draw, or the vertices would be moved twice.
// With an indexSize of 0, count is the number of vertices; with 2 or 4 it is the number of
// indices.
void Device::drawMoved(D3DPRIMITIVETYPE type, const uint8_t* vertices, UINT stride, UINT count,
                       const uint8_t* indices, UINT indexSize)
{
    const D3DMATRIX& m = worldView();
    const size_t bytes = size_t(stride) * count;
    movedVertices_.resize(bytes);
    uint8_t* out = movedVertices_.data();
    for (UINT i = 0; i < count; ++i, out += stride) {
        size_t from = i;
        // Indices are resolved while copying: each one yields its own vertex in the output, so a
        // shared vertex is repeated and no index buffer is needed for the draw.
        if (indexSize == 4) {
            uint32_t index;
            std::memcpy(&index, indices + size_t(i) * 4, 4);
            from = index;
        } else if (indexSize == 2) {
            uint16_t index;
            std::memcpy(&index, indices + size_t(i) * 2, 2);
            from = index;
        }
        // The whole vertex is copied first and only its position replaced, so colour and texture
        // coordinates pass through unchanged.
        std::memcpy(out, vertices + from * stride, stride);
        float p[3];
        std::memcpy(p, out, sizeof(p));
        // Row vector times matrix, with row 3 as the translation: with no rotation and a row 3 of
        // (10, 20, 0), the point (1, 2, 0) becomes (11, 22, 0).
        const float q[3] = {p[0] * m.m[0][0] + p[1] * m.m[1][0] + p[2] * m.m[2][0] + m.m[3][0],
                            p[0] * m.m[0][1] + p[1] * m.m[1][1] + p[2] * m.m[2][1] + m.m[3][1],
                            p[0] * m.m[0][2] + p[1] * m.m[1][2] + p[2] * m.m[2][2] + m.m[3][2]};
        std::memcpy(out, q, sizeof(q));
    }

    // With no array buffer bound, GL takes the pointers as addresses in memory. glDrawArrays reads
    // such arrays before it returns, so the next draw may reuse movedVertices_.
    cache_.bindBuffer(GL_ARRAY_BUFFER, 0);
    enableVertexArrays(movedVertices_.data(), stride);
    glDrawArrays(glPrimitiveOf(type), 0, GLsizei(count));
    ++counters_.movedDraws;
}

// Uses the rhw and flip values that applyTransforms has just stored, so it must not be called
// before they are updated.
void Device::loadProjection()
{
    const bool rhw = transformsRhw_;
    const bool flip = transformsFlipped_;
    // Screen y grows downwards; in GL's window coordinates of a top-first
    // target it grows upwards too (sign +1), of the window downwards (-1).
    const float sy = flip ? -1.0f : 1.0f;
    const float w = static_cast<float>(viewport_.Width);
    const float h = static_cast<float>(viewport_.Height);
    glMatrixMode(GL_PROJECTION);
    if (rhw) {
        // Screen positions: pixel x covers [x - 0.5, x + 0.5) as in Direct3D.
        const float vx = static_cast<float>(viewport_.X);
        const float vy = static_cast<float>(viewport_.Y);
        // With a viewport 800 wide at x = 0, position -0.5 maps to -1 and 799.5 to +1, so the
        // centre of pixel 0 is at x = 0. Depth 0..1 is stretched to -1..1. The array is in column
        // order, so its last four numbers are the translation.
        const GLfloat m[16] = {2.0f / w, 0, 0, 0,
                               0, sy * 2.0f / h, 0, 0,
                               0, 0, 2.0f, 0,
                               2.0f * (0.5f - vx) / w - 1.0f, sy * (2.0f * (0.5f - vy) / h - 1.0f), -1.0f, 1.0f};
        glLoadMatrixf(m);
    } else {
        // Direct3D clip space to OpenGL's: y flipped for a top-first target,
        // pixel centres moved by half a pixel, depth 0..1 to -1..1.
        const GLfloat fix[16] = {1, 0, 0, 0,
                                 0, -sy, 0, 0,
                                 0, 0, 2, 0,
                                 1.0f / w, sy * 1.0f / h, -1, 1};
        glLoadMatrixf(fix);
        // The correction is applied after the application's projection. Its shift is multiplied by
        // the clip w, so the division leaves exactly half a pixel at any depth.
        glMultMatrixf(&projection_.m[0][0]);
    }
    // applyTransforms loads the modelview without choosing a matrix mode, so the mode must be put
    // back here.
    glMatrixMode(GL_MODELVIEW);
}

// ---------------------------------------------------------------------------
// States

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value)
{
    // The index is checked but the value is not; values that the conversion does not know are
    // mapped to defaults when a draw applies them.
    if (state >= D3D9_RENDER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    renderStates_[state] = value;
    return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value)
{
    if (state >= D3D9_RENDER_STATE_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = renderStates_[state];
    return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value)
{
    // Both indices are checked because they address fixed arrays directly.
    if (stage >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_TEXTURE_STAGE_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    stageStates_[stage][type] = value;
    return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* value)
{
    if (stage >= D3D9_MAX_TEXTURE_STAGES || type >= D3D9_TEXTURE_STAGE_STATE_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = stageStates_[stage][type];
    return D3D_OK;
}

HRESULT Device::SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value)
{
    if (sampler >= D3D9_MAX_SAMPLERS || type >= D3D9_SAMPLER_STATE_COUNT)
        return D3DERR_INVALIDCALL;
    samplerStates_[sampler][type] = value;
    return D3D_OK;
}

HRESULT Device::GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value)
{
    if (sampler >= D3D9_MAX_SAMPLERS || type >= D3D9_SAMPLER_STATE_COUNT || !value)
        return D3DERR_INVALIDCALL;
    *value = samplerStates_[sampler][type];
    return D3D_OK;
}

HRESULT Device::SetFVF(DWORD fvf)
{
    // Stored unchecked. The next draw reads it for the transforms, the lighting and the vertex
    // layout.
    fvf_ = fvf;
    return D3D_OK;
}

HRESULT Device::GetFVF(DWORD* fvf)
{
    if (!fvf)
        return D3DERR_INVALIDCALL;
    *fvf = fvf_;
    return D3D_OK;
}

// Translates the recorded states for one draw. Much of it goes through the cache, and the targets
// must be bound already because the winding depends on them.
void Device::applyRenderStates()
{
    const auto& rs = renderStates_;
    // A clear of part of the target leaves GL's scissor on around that part;
    // drawing is never clipped by it (this layer has no scissor rectangle).
    cache_.enable(GlStateCache::ScissorTest, false);
    // The depth test also needs a depth surface; without one it is switched off whatever
    // D3DRS_ZENABLE says.
    cache_.enable(GlStateCache::DepthTest, rs[D3DRS_ZENABLE] != D3DZB_FALSE && depthStencil_);
    cache_.depthFunc(glCompare(rs[D3DRS_ZFUNC]));
    cache_.depthMask(rs[D3DRS_ZWRITEENABLE] != 0);

    cache_.enable(GlStateCache::Blend, rs[D3DRS_ALPHABLENDENABLE] != 0);
    // Factors and equations are passed on only while blending is enabled. Changes made while it is
    // off are not lost, since they are read again by the first blended draw.
    if (rs[D3DRS_ALPHABLENDENABLE]) {
        if (rs[D3DRS_SEPARATEALPHABLENDENABLE]) {
            cache_.blendFunc(glBlendFactor(rs[D3DRS_SRCBLEND]), glBlendFactor(rs[D3DRS_DESTBLEND]),
                             glBlendFactor(rs[D3DRS_SRCBLENDALPHA]),
                             glBlendFactor(rs[D3DRS_DESTBLENDALPHA]));
            cache_.blendEquation(glBlendOp(rs[D3DRS_BLENDOP]), glBlendOp(rs[D3DRS_BLENDOPALPHA]));
        } else {
            const GLenum src = glBlendFactor(rs[D3DRS_SRCBLEND]);
            const GLenum dst = glBlendFactor(rs[D3DRS_DESTBLEND]);
            // Without separate alpha blending, the alpha channel uses the colour's factors and
            // operation, and the alpha states are ignored.
            cache_.blendFunc(src, dst, src, dst);
            const GLenum op = glBlendOp(rs[D3DRS_BLENDOP]);
            cache_.blendEquation(op, op);
        }
    }

    cache_.enable(GlStateCache::AlphaTest, rs[D3DRS_ALPHATESTENABLE] != 0);
    // The reference is the low byte scaled to 0..1, so 128 compares as 0.502.
    if (rs[D3DRS_ALPHATESTENABLE])
        cache_.alphaFunc(glCompare(rs[D3DRS_ALPHAFUNC]), (rs[D3DRS_ALPHAREF] & 0xff) / 255.0f);

    // In a top-first target what the screen shows clockwise is
    // counter-clockwise to OpenGL; in the window it is clockwise.
    cache_.frontFace(drawsToWindow() ? GL_CW : GL_CCW);
    // The front face is set to what looks clockwise on the screen, so culling counter-clockwise
    // triangles means culling GL's back faces, in both row orders.
    switch (rs[D3DRS_CULLMODE]) {
    case D3DCULL_CCW: cache_.enable(GlStateCache::CullFace, true); cache_.cullFace(GL_BACK); break;
    case D3DCULL_CW: cache_.enable(GlStateCache::CullFace, true); cache_.cullFace(GL_FRONT); break;
    default: cache_.enable(GlStateCache::CullFace, false); break;
    }

    switch (rs[D3DRS_FILLMODE]) {
    case D3DFILL_POINT: cache_.polygonMode(GL_POINT); break;
    case D3DFILL_WIREFRAME: cache_.polygonMode(GL_LINE); break;
    default: cache_.polygonMode(GL_FILL); break;
    }
    cache_.shadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
    const DWORD mask = rs[D3DRS_COLORWRITEENABLE];
    // The mask's bits are red 1, green 2, blue 4 and alpha 8; the value 7 leaves alpha untouched.
    cache_.colorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);

    // Fixed-function lighting without lights: the ambient term alone.
    const bool lit = rs[D3DRS_LIGHTING] && (fvf_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW;
    cache_.enable(GlStateCache::Lighting, lit);
    if (lit) {
        float ambient[4];
        colourOf(rs[D3DRS_AMBIENT], ambient);
        ambient[3] = 1.0f;
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
        // The material is black with an alpha of 1, so the ambient light adds no colour. With
        // colour material on, the vertex's diffuse colour replaces the material's and supplies the
        // alpha.
        const float zero[4] = {0, 0, 0, 1};
        glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, zero);
        glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, zero);
        glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, zero);
        const bool colourMaterial = (fvf_ & D3DFVF_DIFFUSE) && rs[D3DRS_COLORVERTEX];
        // The tracked property is chosen before tracking is enabled. GL's default also tracks
        // ambient, and enabling it first would overwrite the zero ambient set above.
        if (colourMaterial)
            glColorMaterial(GL_FRONT_AND_BACK, GL_DIFFUSE);
        cache_.enable(GlStateCache::ColorMaterial, colourMaterial);
    } else {
        cache_.enable(GlStateCache::ColorMaterial, false);
    }
}

void Device::applyTextureStages() { applyStageCombiners(); }

// ---------------------------------------------------------------------------
// Drawing

bool Device::prepareDraw(const uint8_t* vertices, UINT stride, UINT count, UINT drawn)
{
    // The order below matters: the context, then the targets, then viewport, transforms and
    // states, which all ask where the frame is drawn. cpuTransform_ has to be known before
    // applyTransforms reads it.
    makeCurrent();
    // EndScene or Present may have suspended the open occlusion query; this draw's samples belong
    // to it, so counting starts again first.
    if (activeOcclusionQuery_)
        activeOcclusionQuery_->resume();
    bindTargets();
    applyViewport();
    // Without vertex data in memory the transform is left to GL. drawn is the number of vertices
    // the draw emits, which decides whether moving them pays off.
    cpuTransform_ = vertices && transformsOnCpu(stride, drawn);
    texelPerPixel_ = cpuTransform_ && drawsTexelPerPixel(vertices, stride, count);
    applyTransforms();
    applyRenderStates();
    applyTextureStages();
    // GL writes depth only where the depth test runs.
    if (depthStencil_ && renderStates_[D3DRS_ZENABLE] != D3DZB_FALSE &&
        renderStates_[D3DRS_ZWRITEENABLE])
        depthStencil_->forgetDepth();
    // Comes after applyRenderStates because it overrides the blending set there. The next draw
    // sets blending from the states again.
    if (drawsOpaque(vertices, stride, count)) {
        cache_.enable(GlStateCache::Blend, false);
        ++counters_.opaqueDraws;
    }
    // True obliges the caller to draw with drawMoved, since GL then has no world and view loaded.
    return cpuTransform_;
}

HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                const void* vertexData, UINT stride)
{
    if (!vertexData || stride == 0 || !inScene_)
        return D3DERR_INVALIDCALL;
    // A result of zero has two meanings: a draw of no primitives is fine, but with a nonzero
    // primitiveCount it marks an invalid request.
    const UINT n = verticesOf(type, primitiveCount);
    if (n == 0)
        return primitiveCount == 0 ? D3D_OK : D3DERR_INVALIDCALL;
    // A lost device accepts the draw and drops it, so an application can finish its frame and
    // learn of the loss from Present.
    if (isLost() || !renderTarget_)
        return D3D_OK;
    const auto* vertices = static_cast<const uint8_t*>(vertexData);
    if (prepareDraw(vertices, stride, n, n)) {
        drawMoved(type, vertices, stride, n);
        return D3D_OK;
    }

    // The arrays of the FVF, each stage reading its D3DTSS_TEXCOORDINDEX set.
    cache_.bindBuffer(GL_ARRAY_BUFFER, 0);
    // The pointers refer to the caller's memory, which GL reads during glDrawArrays; none of it is
    // needed after the call.
    enableVertexArrays(vertices, stride);
    glDrawArrays(glPrimitiveOf(type), 0, static_cast<GLsizei>(n));
    return D3D_OK;
}

HRESULT Device::CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query)
{
    if ((type != D3DQUERYTYPE_OCCLUSION && type != D3DQUERYTYPE_EVENT) ||
        !testSettings().queriesSupported)
        return D3DERR_NOTAVAILABLE;
    if (!query)
        return D3D_OK;  // only asking whether the type is supported
    // Cleared before the throw, so exactly one creation fails and the next works again.
    if (testSettings().throwOnQueryCreation) {
        testSettings().throwOnQueryCreation = false;
        throw std::bad_alloc();
    }
    *query = new Query(this, type);
    return D3D_OK;
}

// ---------------------------------------------------------------------------
// Read-back for tests

bool Device::readBackBuffer(d3d9test::Image& image)
{
    // Fills image with RGBA rows from the top of the picture down, wherever the back buffer
    // currently is. A missing swap chain, for example after a failed Reset, gives false and leaves
    // image untouched.
    if (!backBuffer_)
        return false;
    makeCurrent();
    const GLsizei w = static_cast<GLsizei>(params_.BackBufferWidth);
    const GLsizei h = static_cast<GLsizei>(params_.BackBufferHeight);
    image.width = w;
    image.height = h;
    image.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    if (backBufferInWindow_) {
        // The window's rows run bottom up.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glReadBuffer(windowBuffer_);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
        const size_t stride = static_cast<size_t>(w) * 4;
        std::vector<uint8_t> row(stride);
        // Swaps rows from the outside in. With 5 rows it exchanges 0 with 4 and 1 with 3, and the
        // middle row stays in place.
        for (GLsizei y = 0; y < h / 2; ++y) {
            uint8_t* top = &image.rgba[static_cast<size_t>(y) * stride];
            uint8_t* bottom = &image.rgba[static_cast<size_t>(h - 1 - y) * stride];
            std::memcpy(row.data(), top, stride);
            std::memcpy(top, bottom, stride);
            std::memcpy(bottom, row.data(), stride);
        }
    } else {
        // The renderbuffer is already top first, so its rows are read as they are. The read buffer
        // of readFbo_ was chosen in createSwapChain.
        gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, readFbo_);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    }
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return glGetError() == GL_NO_ERROR;
}

}  // namespace d3d9impl
