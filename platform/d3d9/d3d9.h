/*
 * Declares the vocabulary and the abstract interfaces through which a renderer drives the layer;
 * apart from small constexpr helpers there is no code here. Control starts at Direct3DCreate9,
 * whose object enumerates display modes and creates the device; the device then creates surfaces,
 * textures, buffers and queries, holds the drawing state and takes the draw calls between
 * BeginScene and EndScene. Calls report through HRESULT, where a negative value is a failure, and
 * hand new objects back through pointer parameters. The texture and buffer headers come in at the
 * very end, once the types above them are declared.
 */
#pragma once
// A Direct3D 9 shaped device over OpenGL (compatibility profile) on the SDL
// windows of the Win32 layer.  It offers the calls the renderer makes, with
// their results and failure modes, and reproduces Direct3D 9's conventions:
//  - row-vector matrices (p * World * View * Projection), depth 0..1;
//  - pixel centres at integer screen coordinates (a quad shifted by
//    -0.5, -0.5 covers exactly its pixels with exactly its texels);
//  - render targets stored with their top row first, so a texture rendered
//    into and a texture uploaded from an image are sampled the same way;
//  - a windowed back buffer of exactly the presentation size, stretched to
//    the window at Present;
//  - full screen: the window takes the mode (SDL's display mode of that
//    size, else the window's size alone), and the back buffer the window's
//    real size, which the present parameters hand back: a desktop that
//    cannot take the mode leaves the back buffer at the size it shows.  A
//    full-screen window resized since reports D3DERR_DEVICENOTRESET, so a
//    reset takes its size again;
//  - device loss and reset: resources in the default pool, extra surface
//    references and queries must be released before Reset succeeds.
// Objects are reference counted (AddRef / Release) and each holds a
// reference on its device.

#include <cstdint>

#include "platform/win32/win32.h"

using HRESULT = LONG;
using ULONG = uint32_t;
using INT = int;
#ifndef S_OK
// These macros are guarded one by one because a header included earlier may already define the
// same names.
#define S_OK ((HRESULT)0)
#endif
#ifndef S_FALSE
// Positive, so SUCCEEDED accepts it. Code that polls IDirect3DQuery9::GetData must compare with
// S_OK, or it takes a pending result for a finished one.
#define S_FALSE ((HRESULT)1)
#endif
#ifndef E_FAIL
// The top bit is set, so as a signed 32-bit LONG the value is negative, which is all that FAILED
// looks at. In a wider LONG it would turn positive and count as success.
#define E_FAIL ((HRESULT)0x80004005u)
#endif
#ifndef E_OUTOFMEMORY
#define E_OUTOFMEMORY ((HRESULT)0x8007000Eu)
#endif
#ifndef SUCCEEDED
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#endif
#ifndef FAILED
#define FAILED(hr) (((HRESULT)(hr)) < 0)
#endif

using D3DCOLOR = uint32_t;

// Masks each channel to 8 bits before shifting, so an out-of-range value wraps instead of spilling
// into its neighbour: 256 becomes 0. For example (255, 16, 32, 48) gives 0xff102030, which lies in
// little-endian memory as B, G, R, A.
#define D3DCOLOR_ARGB(a, r, g, b)                                                       \
    ((D3DCOLOR)((((a) & 0xffu) << 24) | (((r) & 0xffu) << 16) | (((g) & 0xffu) << 8) | \
                ((b) & 0xffu)))
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)

#ifndef MAKE_D3DHRESULT
// The code fills the low 16 bits under a fixed failure prefix, so it must stay below 65536. For
// example 2152 is 0x868 and gives 0x88760868.
#define MAKE_D3DHRESULT(code) ((HRESULT)(0x88760000u | (code)))
#endif

constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MAKE_D3DHRESULT(2072);
constexpr HRESULT D3DERR_NOTFOUND = MAKE_D3DHRESULT(2150);
constexpr HRESULT D3DERR_MOREDATA = MAKE_D3DHRESULT(2151);
// The device cannot be used or reset yet: the caller waits and asks TestCooperativeLevel again.
constexpr HRESULT D3DERR_DEVICELOST = MAKE_D3DHRESULT(2152);
// The device can come back now, but it needs a successful Reset before drawing goes on.
constexpr HRESULT D3DERR_DEVICENOTRESET = MAKE_D3DHRESULT(2153);
constexpr HRESULT D3DERR_NOTAVAILABLE = MAKE_D3DHRESULT(2154);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MAKE_D3DHRESULT(380);
constexpr HRESULT D3DERR_INVALIDCALL = MAKE_D3DHRESULT(2156);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MAKE_D3DHRESULT(2087);

constexpr UINT D3D_SDK_VERSION = 32;
constexpr UINT D3DADAPTER_DEFAULT = 0;

// Names list the channels from the highest bits to the lowest, so little-endian memory holds them
// reversed: A8R8G8B8 is stored as B, G, R, A, and A16B16G16R16F as R, G, B, A.
enum D3DFORMAT : uint32_t {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_A8 = 28,
    D3DFMT_L8 = 50,
    D3DFMT_D16 = 80,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
    D3DFMT_R16F = 111,
    D3DFMT_A16B16G16R16F = 113,
    D3DFMT_R32F = 114,
    D3DFMT_A32B32G32R32F = 116,
};

enum D3DDEVTYPE : uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

enum D3DSWAPEFFECT : uint32_t {
    D3DSWAPEFFECT_DISCARD = 1,
    D3DSWAPEFFECT_FLIP = 2,
    D3DSWAPEFFECT_COPY = 3
};

enum D3DMULTISAMPLE_TYPE : uint32_t { D3DMULTISAMPLE_NONE = 0 };

// Vertex and index buffers accept DEFAULT and MANAGED, and dynamic ones DEFAULT alone. A buffer in
// DEFAULT registers itself with the device, since Reset needs such objects gone.
enum D3DPOOL : uint32_t {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
    D3DPOOL_SCRATCH = 3
};

enum D3DRESOURCETYPE : uint32_t {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7
};

enum D3DBACKBUFFER_TYPE : uint32_t { D3DBACKBUFFER_TYPE_MONO = 0 };

// An event query tells when the GPU has passed a point in the command stream; an occlusion query
// counts the samples that passed the depth test.
enum D3DQUERYTYPE : uint32_t { D3DQUERYTYPE_EVENT = 8, D3DQUERYTYPE_OCCLUSION = 9 };

// Direct3D numbers the matrix of texture stage n as 16 + n, so stages 1 to 7 use 17 to 23, which
// have no names here. The fixed underlying type makes a cast to such a value well defined.
enum D3DTRANSFORMSTATETYPE : uint32_t {
    D3DTS_VIEW = 2,
    D3DTS_PROJECTION = 3,
    D3DTS_TEXTURE0 = 16,
    D3DTS_WORLD = 256,
};

// Draw calls count primitives, not vertices: 10 triangles take 30 vertices as a list but 12 as a
// strip or fan, and 10 lines take 20 as a list but 11 as a strip.
enum D3DPRIMITIVETYPE : uint32_t {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6
};

// The order matches OpenGL's cube faces, so GL_TEXTURE_CUBE_MAP_POSITIVE_X plus the value names
// the same face.
enum D3DCUBEMAP_FACES : uint32_t {
    D3DCUBEMAP_FACE_POSITIVE_X = 0,
    D3DCUBEMAP_FACE_NEGATIVE_X = 1,
    D3DCUBEMAP_FACE_POSITIVE_Y = 2,
    D3DCUBEMAP_FACE_NEGATIVE_Y = 3,
    D3DCUBEMAP_FACE_POSITIVE_Z = 4,
    D3DCUBEMAP_FACE_NEGATIVE_Z = 5
};

// Render states (the subset the fixed-function renderer uses).
enum D3DRENDERSTATETYPE : uint32_t {
    D3DRS_ZENABLE = 7,
    D3DRS_FILLMODE = 8,
    D3DRS_SHADEMODE = 9,
    D3DRS_ZWRITEENABLE = 14,
    D3DRS_ALPHATESTENABLE = 15,
    D3DRS_LASTPIXEL = 16,
    D3DRS_SRCBLEND = 19,
    D3DRS_DESTBLEND = 20,
    D3DRS_CULLMODE = 22,
    D3DRS_ZFUNC = 23,
    // Compared on a 0 to 255 scale: with 128 here and D3DCMP_GREATEREQUAL as the alpha function,
    // pixels with alpha 128 and above are kept.
    D3DRS_ALPHAREF = 24,
    D3DRS_ALPHAFUNC = 25,
    D3DRS_DITHERENABLE = 26,
    D3DRS_ALPHABLENDENABLE = 27,
    D3DRS_FOGENABLE = 28,
    D3DRS_SPECULARENABLE = 29,
    D3DRS_STENCILENABLE = 52,
    // The constant colour that texture stages read through D3DTA_TFACTOR.
    D3DRS_TEXTUREFACTOR = 60,
    D3DRS_LIGHTING = 137,
    D3DRS_AMBIENT = 139,
    D3DRS_COLORVERTEX = 141,
    D3DRS_NORMALIZENORMALS = 143,
    D3DRS_DIFFUSEMATERIALSOURCE = 145,
    D3DRS_AMBIENTMATERIALSOURCE = 147,
    // A bit mask, not a switch: red 1, green 2, blue 4, alpha 8, so 7 writes colour and leaves the
    // target's alpha alone.
    D3DRS_COLORWRITEENABLE = 168,
    D3DRS_BLENDOP = 171,
    D3DRS_SCISSORTESTENABLE = 174,
    // While this is off, the colour factors and operation serve alpha too, and the three states
    // after it have no effect.
    D3DRS_SEPARATEALPHABLENDENABLE = 206,
    D3DRS_SRCBLENDALPHA = 207,
    D3DRS_DESTBLENDALPHA = 208,
    D3DRS_BLENDOPALPHA = 209,
};
// One more than the highest state above (209), so an array of this length can be indexed by the
// state itself. A higher state added to the enum needs this raised with it.
constexpr uint32_t D3D9_RENDER_STATE_COUNT = 210;

enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2 };
// Names the winding that is thrown away, not the one that is kept: D3DCULL_CCW drops
// counter-clockwise triangles. A transform that mirrors the picture swaps the two.
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// The incoming value stands on the left: LESSEQUAL passes when the new depth is at most the stored
// one. The order is OpenGL's as well, so GL_NEVER + (value - 1) is the matching GL function.
enum D3DCMPFUNC : uint32_t {
    D3DCMP_NEVER = 1,
    D3DCMP_LESS = 2,
    D3DCMP_EQUAL = 3,
    D3DCMP_LESSEQUAL = 4,
    D3DCMP_GREATER = 5,
    D3DCMP_NOTEQUAL = 6,
    D3DCMP_GREATEREQUAL = 7,
    D3DCMP_ALWAYS = 8
};
// Factors that scale the source and destination colours before the blend operation joins them.
// SRCALPHA with INVSRCALPHA at alpha 0.25 gives a quarter of the source plus three quarters of the
// destination. The numbering jumps from 11 to 14.
enum D3DBLEND : uint32_t {
    D3DBLEND_ZERO = 1,
    D3DBLEND_ONE = 2,
    D3DBLEND_SRCCOLOR = 3,
    D3DBLEND_INVSRCCOLOR = 4,
    D3DBLEND_SRCALPHA = 5,
    D3DBLEND_INVSRCALPHA = 6,
    D3DBLEND_DESTALPHA = 7,
    D3DBLEND_INVDESTALPHA = 8,
    D3DBLEND_DESTCOLOR = 9,
    D3DBLEND_INVDESTCOLOR = 10,
    D3DBLEND_SRCALPHASAT = 11,
    D3DBLEND_BLENDFACTOR = 14,
    D3DBLEND_INVBLENDFACTOR = 15
};
// SUBTRACT is source minus destination, REVSUBTRACT is destination minus source.
enum D3DBLENDOP : uint32_t {
    D3DBLENDOP_ADD = 1,
    D3DBLENDOP_SUBTRACT = 2,
    D3DBLENDOP_REVSUBTRACT = 3,
    D3DBLENDOP_MIN = 4,
    D3DBLENDOP_MAX = 5
};
// COLOR1 is the vertex's diffuse colour and COLOR2 its specular colour.
enum D3DMATERIALCOLORSOURCE : uint32_t { D3DMCS_MATERIAL = 0, D3DMCS_COLOR1 = 1, D3DMCS_COLOR2 = 2 };

// Texture-stage states.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_TEXCOORDINDEX = 11,
    D3DTSS_TEXTURETRANSFORMFLAGS = 24,
    // The third argument, which LERP uses as its weight: arg0 * arg1 + (1 - arg0) * arg2.
    D3DTSS_COLORARG0 = 26,
    D3DTSS_ALPHAARG0 = 27,
    // Chooses whether a stage writes D3DTA_CURRENT or D3DTA_TEMP, so a result can be kept aside
    // for a later stage.
    D3DTSS_RESULTARG = 28,
    D3DTSS_CONSTANT = 32,
};
// Highest state (32) plus one, so per-stage arrays can be indexed by the state directly; the
// numbers that have no name just leave unused slots.
constexpr uint32_t D3D9_TEXTURE_STAGE_STATE_COUNT = 33;
constexpr uint32_t D3D9_MAX_TEXTURE_STAGES = 8;

// DISABLE as a colour operation ends the chain at that stage, and later stages are not run. With
// both arguments 0.5, MODULATE gives 0.25, MODULATE2X 0.5 and MODULATE4X 1.0; ADDSIGNED is the sum
// less 0.5.
enum D3DTEXTUREOP : uint32_t {
    D3DTOP_DISABLE = 1,
    D3DTOP_SELECTARG1 = 2,
    D3DTOP_SELECTARG2 = 3,
    D3DTOP_MODULATE = 4,
    D3DTOP_MODULATE2X = 5,
    D3DTOP_MODULATE4X = 6,
    D3DTOP_ADD = 7,
    D3DTOP_ADDSIGNED = 8,
    D3DTOP_SUBTRACT = 10,
    D3DTOP_LERP = 26,
};

// Texture-stage arguments.
constexpr DWORD D3DTA_SELECTMASK = 0x0000000f;
constexpr DWORD D3DTA_DIFFUSE = 0x00000000;
// The result of the stage before; at stage 0 there is none, and it stands for the diffuse colour.
constexpr DWORD D3DTA_CURRENT = 0x00000001;
constexpr DWORD D3DTA_TEXTURE = 0x00000002;
constexpr DWORD D3DTA_TFACTOR = 0x00000003;
constexpr DWORD D3DTA_SPECULAR = 0x00000004;
constexpr DWORD D3DTA_TEMP = 0x00000005;
constexpr DWORD D3DTA_CONSTANT = 0x00000006;
// A modifier to be ORed onto a source: D3DTA_TEXTURE | D3DTA_COMPLEMENT is 0x12 and reads one
// minus the texture. Mask with D3DTA_SELECTMASK before comparing sources, which gives 0x02 back.
constexpr DWORD D3DTA_COMPLEMENT = 0x00000010;
// Also a modifier: copies the source's alpha into its colour channels.
constexpr DWORD D3DTA_ALPHAREPLICATE = 0x00000020;

// Sampler states.
enum D3DSAMPLERSTATETYPE : uint32_t {
    D3DSAMP_ADDRESSU = 1,
    D3DSAMP_ADDRESSV = 2,
    D3DSAMP_ADDRESSW = 3,
    D3DSAMP_BORDERCOLOR = 4,
    D3DSAMP_MAGFILTER = 5,
    D3DSAMP_MINFILTER = 6,
    D3DSAMP_MIPFILTER = 7,
    // A float passed as its raw bits, not converted: a bias of -0.5 goes in as 0xbf000000.
    D3DSAMP_MIPMAPLODBIAS = 8,
    // Index of the largest level that may be used, so 0 allows the full-size picture and 1 starts
    // at half size.
    D3DSAMP_MAXMIPLEVEL = 9,
    D3DSAMP_MAXANISOTROPY = 10,
};
// Reaches past the last name above (10) because Direct3D 9 numbers its sampler states up to 13.
constexpr uint32_t D3D9_SAMPLER_STATE_COUNT = 14;
constexpr uint32_t D3D9_MAX_SAMPLERS = 16;

enum D3DTEXTUREADDRESS : uint32_t {
    D3DTADDRESS_WRAP = 1,
    D3DTADDRESS_MIRROR = 2,
    D3DTADDRESS_CLAMP = 3,
    D3DTADDRESS_BORDER = 4
};
enum D3DTEXTUREFILTERTYPE : uint32_t {
    D3DTEXF_NONE = 0,
    D3DTEXF_POINT = 1,
    D3DTEXF_LINEAR = 2,
    D3DTEXF_ANISOTROPIC = 3
};

// Flexible vertex format bits.
constexpr DWORD D3DFVF_XYZ = 0x002;
// Positions are already in screen coordinates with 1/w as fourth float, so the world, view and
// projection matrices do not apply.
constexpr DWORD D3DFVF_XYZRHW = 0x004;
constexpr DWORD D3DFVF_XYZB1 = 0x006;
constexpr DWORD D3DFVF_XYZB2 = 0x008;
constexpr DWORD D3DFVF_XYZB3 = 0x00a;
constexpr DWORD D3DFVF_XYZB4 = 0x00c;
// Position types are values under this mask, not separate flags: XYZB1 (6) equals XYZ | XYZRHW.
// Compare the masked value as a whole; testing single bits mixes the types up.
constexpr DWORD D3DFVF_POSITION_MASK = 0x400e;
constexpr DWORD D3DFVF_NORMAL = 0x010;
constexpr DWORD D3DFVF_PSIZE = 0x020;
constexpr DWORD D3DFVF_DIFFUSE = 0x040;
constexpr DWORD D3DFVF_SPECULAR = 0x080;
constexpr DWORD D3DFVF_TEXCOUNT_MASK = 0xf00;
// Moves the count down to a plain number: 0x200 gives 2 sets.
constexpr DWORD D3DFVF_TEXCOUNT_SHIFT = 8;
constexpr DWORD D3DFVF_TEX0 = 0x000;
constexpr DWORD D3DFVF_TEX1 = 0x100;
constexpr DWORD D3DFVF_TEX2 = 0x200;
constexpr DWORD D3DFVF_LASTBETA_UBYTE4 = 0x1000;
constexpr DWORD D3DFVF_LASTBETA_D3DCOLOR = 0x8000;
// Two-bit size codes, one per texture coordinate set from bit 16 up. Two floats are code 0, so a
// format without size bits has ordinary 2D coordinates.
constexpr DWORD D3DFVF_TEXTUREFORMAT1 = 3;
constexpr DWORD D3DFVF_TEXTUREFORMAT2 = 0;
constexpr DWORD D3DFVF_TEXTUREFORMAT3 = 1;
constexpr DWORD D3DFVF_TEXTUREFORMAT4 = 2;
// Set n owns bits 16 + 2n and 17 + 2n, so set must lie in 0 to 7. For example
// D3DFVF_TEXCOORDSIZE3(1) is 1 << 18.
constexpr DWORD D3DFVF_TEXCOORDSIZE1(int set) { return D3DFVF_TEXTUREFORMAT1 << (set * 2 + 16); }
// Code 0 is the same at every position, so the set number does not matter.
constexpr DWORD D3DFVF_TEXCOORDSIZE2(int set) { return D3DFVF_TEXTUREFORMAT2; }
constexpr DWORD D3DFVF_TEXCOORDSIZE3(int set) { return D3DFVF_TEXTUREFORMAT3 << (set * 2 + 16); }
constexpr DWORD D3DFVF_TEXCOORDSIZE4(int set) { return D3DFVF_TEXTUREFORMAT4 << (set * 2 + 16); }

// Usage, lock, clear, issue, data and creation flags.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x00000001;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x00000002;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x00000008;
// For vertex and index buffers this picks the GL usage hint, lets D3DLOCK_DISCARD take effect and
// demands D3DPOOL_DEFAULT.
constexpr DWORD D3DUSAGE_DYNAMIC = 0x00000200;
// Unlock then uploads nothing, so bytes written under such a buffer lock do not reach the GL
// buffer at that point.
constexpr DWORD D3DLOCK_READONLY = 0x00000010;
constexpr DWORD D3DLOCK_DISCARD = 0x00002000;
// Vertex and index buffers accept this flag but treat the lock like a plain one.
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x00001000;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x00000800;
constexpr DWORD D3DCLEAR_TARGET = 0x00000001;
constexpr DWORD D3DCLEAR_ZBUFFER = 0x00000002;
constexpr DWORD D3DCLEAR_STENCIL = 0x00000004;
constexpr DWORD D3DISSUE_END = 1u << 0;
constexpr DWORD D3DISSUE_BEGIN = 1u << 1;
// Asks for queued commands to be sent on, so that a loop polling for the result does not wait on
// work the GPU never received.
constexpr DWORD D3DGETDATA_FLUSH = 1u << 0;
constexpr DWORD D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x00000020;
constexpr DWORD D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x00000040;
constexpr DWORD D3DCREATE_MIXED_VERTEXPROCESSING = 0x00000080;
constexpr UINT D3DPRESENT_INTERVAL_DEFAULT = 0x00000000;
constexpr UINT D3DPRESENT_INTERVAL_ONE = 0x00000001;
constexpr UINT D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

struct D3DDISPLAYMODE {
    UINT Width;
    UINT Height;
    UINT RefreshRate;
    D3DFORMAT Format;
};

struct D3DADAPTER_IDENTIFIER9 {
    char Driver[512];
    char Description[512];
    char DeviceName[32];
    DWORD VendorId;
    DWORD DeviceId;
};

// Passed by non-const pointer because CreateDevice and Reset can write the real size back; read
// the back buffer size again after either call.
struct D3DPRESENT_PARAMETERS {
    UINT BackBufferWidth;
    UINT BackBufferHeight;
    D3DFORMAT BackBufferFormat;
    UINT BackBufferCount;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    D3DSWAPEFFECT SwapEffect;
    HWND hDeviceWindow;
    BOOL Windowed;
    BOOL EnableAutoDepthStencil;
    D3DFORMAT AutoDepthStencilFormat;
    DWORD Flags;
    UINT FullScreen_RefreshRateInHz;
    UINT PresentationInterval;
};

struct D3DVIEWPORT9 {
    DWORD X;
    DWORD Y;
    DWORD Width;
    DWORD Height;
    float MinZ;
    float MaxZ;
};

struct D3DRECT {
    LONG x1;
    LONG y1;
    LONG x2;
    LONG y2;
};

// 16 floats, row-major for row vectors (the layout of the engine's Matrix44).
struct D3DMATRIX {
    // Indexed m[row][column], with the translation in m[3][0] to m[3][2]. Its memory order equals
    // OpenGL's column-major order for column vectors, so no transpose is needed between the two.
    float m[4][4];
};

struct D3DSURFACE_DESC {
    D3DFORMAT Format;
    D3DRESOURCETYPE Type;
    DWORD Usage;
    D3DPOOL Pool;
    D3DMULTISAMPLE_TYPE MultiSampleType;
    DWORD MultiSampleQuality;
    UINT Width;
    UINT Height;
};

// Pitch is the distance between rows in bytes and may exceed the width times the pixel size, so
// step from row to row by Pitch.
struct D3DLOCKED_RECT {
    INT Pitch;
    void* pBits;
};

class IDirect3DDevice9;
class IDirect3DBaseTexture9;
class IDirect3DTexture9;
class IDirect3DCubeTexture9;
class IDirect3DVertexBuffer9;
class IDirect3DIndexBuffer9;

// Reference counting shared by every object of the layer.
class ID3D9Unknown {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Protected, so callers cannot delete through an interface; lifetime ends through Release.
    virtual ~ID3D9Unknown() = default;
};

class IDirect3DSurface9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
    virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
    virtual HRESULT UnlockRect() = 0;
};

class IDirect3DQuery9 : public ID3D9Unknown {
public:
    virtual HRESULT GetDevice(IDirect3DDevice9** device) = 0;
    virtual D3DQUERYTYPE GetType() = 0;
    virtual DWORD GetDataSize() = 0;
    virtual HRESULT Issue(DWORD issueFlags) = 0;
    // S_OK with the result, S_FALSE while the GPU has not got there yet.
    virtual HRESULT GetData(void* data, DWORD size, DWORD getDataFlags) = 0;
};

class IDirect3DDevice9 : public ID3D9Unknown {
public:
    // To be asked when presenting fails: it tells a device that must still wait from one that can
    // be reset now.
    virtual HRESULT TestCooperativeLevel() = 0;
    virtual HRESULT Reset(D3DPRESENT_PARAMETERS* presentationParameters) = 0;
    virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const void* dirtyRegion) = 0;
    // The surface comes with a reference for the caller, and one still held makes Reset fail.
    virtual HRESULT GetBackBuffer(UINT swapChain, UINT backBuffer, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface9** surface) = 0;
    virtual HRESULT GetDepthStencilSurface(IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetRenderTarget(DWORD index, IDirect3DSurface9* surface) = 0;
    virtual HRESULT GetRenderTarget(DWORD index, IDirect3DSurface9** surface) = 0;
    virtual HRESULT SetDepthStencilSurface(IDirect3DSurface9* surface) = 0;
    virtual HRESULT CreateDepthStencilSurface(UINT width, UINT height, D3DFORMAT format,
                                              D3DMULTISAMPLE_TYPE multiSample, DWORD quality,
                                              BOOL discard, IDirect3DSurface9** surface,
                                              void* sharedHandle) = 0;
    // DrawPrimitive and DrawIndexedPrimitive refuse to run outside a scene.
    virtual HRESULT BeginScene() = 0;
    virtual HRESULT EndScene() = 0;
    virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                          DWORD stencil) = 0;
    virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* matrix) = 0;
    virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* matrix) = 0;
    virtual HRESULT SetViewport(const D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT GetViewport(D3DVIEWPORT9* viewport) = 0;
    virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
    virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
    virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) = 0;
    virtual HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD* value) = 0;
    virtual HRESULT SetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD value) = 0;
    virtual HRESULT GetSamplerState(DWORD sampler, D3DSAMPLERSTATETYPE type, DWORD* value) = 0;
    virtual HRESULT SetFVF(DWORD fvf) = 0;
    virtual HRESULT GetFVF(DWORD* fvf) = 0;
    // Draws from vertices in the caller's memory, laid out as the current FVF says.
    virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT primitiveCount,
                                    const void* vertexData, UINT vertexStride) = 0;
    // With query null, tells whether the query type is supported.
    virtual HRESULT CreateQuery(D3DQUERYTYPE type, IDirect3DQuery9** query) = 0;
    // Textures (platform/d3d9/d3d9_texture.h).  levels 0 makes the full chain.
    virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture9** texture,
                                  void* sharedHandle) = 0;
    virtual HRESULT CreateCubeTexture(UINT edgeLength, UINT levels, DWORD usage,
                                      D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DCubeTexture9** texture, void* sharedHandle) = 0;
    virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture9* texture) = 0;
    virtual HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture9** texture) = 0;
    // Vertex and index buffers (platform/d3d9/d3d9_buffers.h) and drawing from them.
    virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer9** buffer, void* sharedHandle) = 0;
    virtual HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                      IDirect3DIndexBuffer9** buffer, void* sharedHandle) = 0;
    virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer9* buffer, UINT offset,
                                    UINT stride) = 0;
    virtual HRESULT SetIndices(IDirect3DIndexBuffer9* buffer) = 0;
    virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex,
                                  UINT primitiveCount) = 0;
    virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, INT baseVertexIndex,
                                         UINT minVertexIndex, UINT numVertices, UINT startIndex,
                                         UINT primitiveCount) = 0;
};

class IDirect3D9 : public ID3D9Unknown {
public:
    virtual UINT GetAdapterCount() = 0;
    virtual HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags,
                                         D3DADAPTER_IDENTIFIER9* identifier) = 0;
    virtual UINT GetAdapterModeCount(UINT adapter, D3DFORMAT format) = 0;
    // Modes are numbered from 0 up to GetAdapterModeCount minus one, counted for the same adapter
    // and format.
    virtual HRESULT EnumAdapterModes(UINT adapter, D3DFORMAT format, UINT mode,
                                     D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* displayMode) = 0;
    virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE deviceType, HWND focusWindow,
                                 DWORD behaviorFlags, D3DPRESENT_PARAMETERS* presentationParameters,
                                 IDirect3DDevice9** returnedDevice) = 0;
};

// The Direct3D object, or null when the video system cannot be started or the
// version is not the one this layer implements.
IDirect3D9* Direct3DCreate9(UINT sdkVersion);

#include "platform/d3d9/d3d9_texture.h"
#include "platform/d3d9/d3d9_buffers.h"
