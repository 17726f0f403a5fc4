#pragma once
// Hooks for tests of the device layer and of the renderer above it: scripted
// adapters, forced device loss and failures, and reading the back buffer into
// an image.  Nothing in the game calls them.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/d3d9/d3d9.h"

namespace d3d9test {

// An adapter the Direct3D object reports in place of SDL's displays.
struct ScriptedAdapter {
    std::string description;
    // Listed in this order by EnumAdapterModes (all D3DFMT_X8R8G8B8).
    std::vector<D3DDISPLAYMODE> modes;
    D3DDISPLAYMODE desktop{};
};

// Direct3D objects created while set report these adapters.  A full-screen
// reset of such a device accepts the scripted modes; the window only goes
// full screen when SDL has a display mode of that size.
void setScriptedAdapters(const std::vector<ScriptedAdapter>& adapters);
void clearScriptedAdapters();

// The next `count` CreateDevice calls fail with D3DERR_NOTAVAILABLE.
void failDeviceCreations(int count);

// The device reports D3DERR_DEVICELOST for `lostChecks` calls of
// TestCooperativeLevel (Present reports it too), then D3DERR_DEVICENOTRESET
// until a Reset succeeds.
void forceDeviceLoss(IDirect3DDevice9* device, int lostChecks = 1);
// The next `count` Reset calls fail with `result` and leave the device lost.
void failResets(IDirect3DDevice9* device, int count, HRESULT result = D3DERR_DEVICELOST);

// While false, devices report no queries (occlusion or event).
void setOcclusionQueriesSupported(bool supported);
// While true, GetData of every issued query keeps reporting S_FALSE.
void setQueriesNeverReady(bool neverReady);
// While true, Present never waits for the refresh rate, whatever the swap
// interval: benchmarks time a frame's own work.
void setPresentsUnpaced(bool unpaced);
// The next CreateQuery that makes a query throws std::bad_alloc, as running
// out of memory there would.
void throwOnNextQueryCreation();
// Devices made and not yet destroyed.
int liveDevices();

// Counters of one device, for checking what the renderer did.
struct DeviceCounters {
    int presents = 0;
    int resets = 0;
    int clears = 0;
    int depthClears = 0;  // depth clears made in GL: one to the value the surface holds is left out
    int beginScenes = 0;
    int programDraws = 0;  // draws made with the modulate program, not fixed function
    int opaqueDraws = 0;   // blended draws made without blending: all they draw is opaque
    int movedDraws = 0;    // draws whose positions the device moved by world x view itself
    int nearestDraws = 0;  // linear-filtered draws sampled nearest: every pixel takes one texel whole
};
DeviceCounters counters(IDirect3DDevice9* device);

// Bytes the device's live objects ask the GL driver to keep, by kind: every
// level of every face of a texture, the size of a buffer (which the layer
// keeps a copy of too).
struct DeviceMemory {
    size_t managedTextures = 0;  // pictures uploaded once (the managed pool)
    size_t dynamicTextures = 0;  // CPU-written default-pool textures (videos)
    size_t renderTargets = 0;    // render-target textures
    size_t buffers = 0;          // vertex and index buffers
};
DeviceMemory memory(IDirect3DDevice9* device);

// RGBA pixels, rows top first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint32_t pixel(int x, int y) const;  // 0xAARRGGBB
};

// Reads the device's back buffer (what the next Present shows, or the last
// presented frame after Present).
bool readBackBuffer(IDirect3DDevice9* device, Image& image);
bool writePng(const std::string& path, const Image& image);

}  // namespace d3d9test
