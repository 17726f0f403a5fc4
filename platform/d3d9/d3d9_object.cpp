// The Direct3D object: adapters are SDL's displays (or scripted ones in
// tests), their modes the 32-bit display modes SDL lists.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/d3d9/d3d9_impl.h"

namespace d3d9impl {

// Takes a snapshot of the adapters when the Direct3D object is created and answers the enumeration
// calls from it, so a display or mode that changes later shows up only in a newly created object.
// Direct3DCreate9 picks scripted or SDL adapters; CreateDevice checks its arguments and hands the
// chosen adapter to Device::create. The test hooks at the end write to the one settings object
// held here. Adapter hooks therefore have to run before Direct3DCreate9, while the creation
// failure count is read at each CreateDevice.
TestSettings& testSettings()
{
    static TestSettings settings;
    return settings;
}

namespace {

// Padded formats such as SDL_PIXELFORMAT_RGB888 count 24 bits but fill four bytes and pass the
// first test; the second lets in packed three-byte ones. 16-bit modes fail both.
bool is32Bit(Uint32 format)
{
    return SDL_BYTESPERPIXEL(format) == 4 || SDL_BITSPERPIXEL(format) == 24;
}

// A display without a known refresh rate is taken as 60 Hz.
UINT refreshOf(int hz) { return hz > 0 ? static_cast<UINT>(hz) : 60u; }

std::vector<Adapter> sdlAdapters()
{
    std::vector<Adapter> result;
    // SDL returns a negative number on failure; the loop then never runs and the adapter list
    // stays empty.
    const int displays = SDL_GetNumVideoDisplays();
    const char* driver = SDL_GetCurrentVideoDriver();
    for (int d = 0; d < displays; ++d) {
        Adapter a;
        a.sdlDisplay = d;
        const char* name = SDL_GetDisplayName(d);
        a.description = std::string("OpenGL on ") + (driver ? driver : "?") + " display " +
                        std::to_string(d) + (name ? std::string(" (") + name + ")" : "");
        const int n = SDL_GetNumDisplayModes(d);
        for (int i = 0; i < n; ++i) {
            SDL_DisplayMode m;
            // Skipped modes close up the numbering: if SDL's mode 1 of 0 to 2 is 16-bit, SDL's
            // mode 2 becomes mode 1 here.
            if (SDL_GetDisplayMode(d, i, &m) != 0 || !is32Bit(m.format))
                continue;
            a.modes.push_back({static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                               refreshOf(m.refresh_rate), D3DFMT_X8R8G8B8});
        }
        SDL_DisplayMode desk;
        // On failure the desktop mode stays all zero, but the adapter is still listed, which keeps
        // adapter numbers equal to SDL display numbers.
        if (SDL_GetDesktopDisplayMode(d, &desk) == 0)
            a.desktop = {static_cast<UINT>(desk.w), static_cast<UINT>(desk.h),
                         refreshOf(desk.refresh_rate), D3DFMT_X8R8G8B8};
        result.push_back(std::move(a));
    }
    return result;
}

}  // namespace

Direct3D::Direct3D(std::vector<Adapter> adapters) : adapters_(std::move(adapters)) {}

Direct3D::~Direct3D() = default;

ULONG Direct3D::AddRef() { return ++refs_; }

ULONG Direct3D::Release()
{
    // The count is kept in a local because refs_ no longer exists after the delete.
    const ULONG left = --refs_;
    if (left == 0)
        delete this;
    return left;
}

UINT Direct3D::GetAdapterCount() { return static_cast<UINT>(adapters_.size()); }

HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER9* identifier)
{
    if (adapter >= adapters_.size() || !identifier)
        return D3DERR_INVALIDCALL;
    // Fields not filled in below read as zero; snprintf cuts overlong text and still terminates
    // it.
    std::memset(identifier, 0, sizeof(*identifier));
    std::snprintf(identifier->Driver, sizeof(identifier->Driver), "%s", "opengl");
    std::snprintf(identifier->Description, sizeof(identifier->Description), "%s",
                  adapters_[adapter].description.c_str());
    std::snprintf(identifier->DeviceName, sizeof(identifier->DeviceName), "\\\\.\\DISPLAY%u",
                  adapter + 1);
    return D3D_OK;
}

UINT Direct3D::GetAdapterModeCount(UINT adapter, D3DFORMAT format)
{
    if (adapter >= adapters_.size() || format != D3DFMT_X8R8G8B8)
        return 0;
    return static_cast<UINT>(adapters_[adapter].modes.size());
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                   D3DDISPLAYMODE* displayMode)
{
    // The adapter test has to come before the mode test, which indexes adapters_ with it.
    if (adapter >= adapters_.size() || format != D3DFMT_X8R8G8B8 || !displayMode ||
        mode >= adapters_[adapter].modes.size())
        return D3DERR_INVALIDCALL;
    *displayMode = adapters_[adapter].modes[mode];
    return D3D_OK;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode)
{
    if (adapter >= adapters_.size() || !displayMode)
        return D3DERR_INVALIDCALL;
    *displayMode = adapters_[adapter].desktop;
    return D3D_OK;
}

HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* params,
                               IDirect3DDevice9** returnedDevice)
{
    // The result is cleared before the remaining checks, so every later failure leaves the caller
    // with null.
    if (!returnedDevice)
        return D3DERR_INVALIDCALL;
    *returnedDevice = nullptr;
    if (adapter >= adapters_.size() || !params)
        return D3DERR_INVALIDCALL;
    const DWORD vp = behaviorFlags & (D3DCREATE_SOFTWARE_VERTEXPROCESSING |
                                      D3DCREATE_HARDWARE_VERTEXPROCESSING |
                                      D3DCREATE_MIXED_VERTEXPROCESSING);
    // vp & (vp - 1) drops the lowest set bit, so anything left means two or more flags: 0x60 &
    // 0x5F = 0x40 is refused, 0x40 & 0x3F = 0 passes.
    if (vp == 0 || (vp & (vp - 1)) != 0)
        return D3DERR_INVALIDCALL;  // exactly one kind of vertex processing
    if (deviceType != D3DDEVTYPE_HAL && deviceType != D3DDEVTYPE_REF)
        return D3DERR_NOTAVAILABLE;
    TestSettings& t = testSettings();
    // Counted down only after the argument checks, so an invalid call does not use up a scripted
    // failure.
    if (t.failCreations > 0) {
        --t.failCreations;
        return D3DERR_NOTAVAILABLE;
    }
    HWND window = params->hDeviceWindow ? params->hDeviceWindow : focusWindow;
    Device* device = nullptr;
    const HRESULT hr = Device::create(window, adapters_[adapter], behaviorFlags, params, &device);
    if (FAILED(hr))
        return hr;
    *returnedDevice = device;
    return D3D_OK;
}

}  // namespace d3d9impl

IDirect3D9* Direct3DCreate9(UINT sdkVersion)
{
    using namespace d3d9impl;
    if (sdkVersion != D3D_SDK_VERSION)
        return nullptr;
    TestSettings& t = testSettings();
    // This branch returns before SDL video is started, so scripted adapters can be enumerated
    // without a display; their sdlDisplay stays -1.
    if (t.scripted) {
        std::vector<Adapter> adapters;
        for (const auto& s : t.adapters) {
            Adapter a;
            a.description = s.description;
            a.modes = s.modes;
            // Whatever format the script gave is overwritten, as X8R8G8B8 is the only one the mode
            // calls accept.
            for (auto& m : a.modes)
                m.Format = D3DFMT_X8R8G8B8;
            a.desktop = s.desktop;
            a.desktop.Format = D3DFMT_X8R8G8B8;
            adapters.push_back(std::move(a));
        }
        return new Direct3D(std::move(adapters));
    }
    if (!platformInitVideo())
        return nullptr;
    return new Direct3D(sdlAdapters());
}

namespace d3d9test {

void setScriptedAdapters(const std::vector<ScriptedAdapter>& adapters)
{
    d3d9impl::testSettings().adapters = adapters;
    // A separate flag, so an empty list means a machine with no adapters rather than a return to
    // SDL's.
    d3d9impl::testSettings().scripted = true;
}

void clearScriptedAdapters()
{
    d3d9impl::testSettings().adapters.clear();
    d3d9impl::testSettings().scripted = false;
}

// Replaces any count still pending instead of adding to it; 0 cancels the failures.
void failDeviceCreations(int count) { d3d9impl::testSettings().failCreations = count; }

void setOcclusionQueriesSupported(bool supported)
{
    d3d9impl::testSettings().queriesSupported = supported;
}

void setQueriesNeverReady(bool neverReady)
{
    d3d9impl::testSettings().queriesNeverReady = neverReady;
}

void setPresentsUnpaced(bool unpaced) { d3d9impl::testSettings().presentsUnpaced = unpaced; }

void throwOnNextQueryCreation() { d3d9impl::testSettings().throwOnQueryCreation = true; }

int liveDevices() { return d3d9impl::testSettings().liveDevices; }

}  // namespace d3d9test
