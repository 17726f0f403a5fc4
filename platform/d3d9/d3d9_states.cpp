// Texture stages as OpenGL texture combiners, sampler states as texture
// parameters, and the vertex arrays of a flexible vertex format.
//
// Direct3D runs its stages in order up to the first whose colour operation is
// D3DTOP_DISABLE.  Each stage computes
//   SELECTARG1: arg1          SELECTARG2: arg2
//   MODULATE:   arg1 * arg2   (2X and 4X scaled)
//   ADD:        arg1 + arg2   ADDSIGNED: arg1 + arg2 - 0.5
//   SUBTRACT:   arg1 - arg2
//   LERP:       arg0 * arg1 + (1 - arg0) * arg2
// with the arguments texture, texture factor, diffuse (vertex) colour and
// current (the previous stage's result, the diffuse colour on stage 0).
// OpenGL's combiners take their sources 0, 1, 2 in that same role, except
// that its interpolation weighs source 0 by source 2: arg1, arg2, arg0.
//
// A stage without a texture reads the texture as opaque black, except that a
// first colour argument naming the missing texture ends the cascade there (so
// untextured geometry keeps its vertex colour and alpha with the default
// stage settings).

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/d3d9/d3d9_buffers.h"
#include "platform/d3d9/d3d9_impl.h"

namespace d3d9impl {

namespace {

GLint glSource(DWORD arg)
{
    switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE: return GL_PRIMARY_COLOR;
    case D3DTA_TEXTURE: return GL_TEXTURE;
    case D3DTA_TFACTOR:
    case D3DTA_CONSTANT: return GL_CONSTANT;
    case D3DTA_SPECULAR: return GL_PRIMARY_COLOR;
    default: return GL_PREVIOUS;  // current, temp
    }
}

GLint glColourOperand(DWORD arg)
{
    const bool complement = (arg & D3DTA_COMPLEMENT) != 0;
    if (arg & D3DTA_ALPHAREPLICATE)
        return complement ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
    return complement ? GL_ONE_MINUS_SRC_COLOR : GL_SRC_COLOR;
}

GLint glAlphaOperand(DWORD arg)
{
    return (arg & D3DTA_COMPLEMENT) ? GL_ONE_MINUS_SRC_ALPHA : GL_SRC_ALPHA;
}

// Fills one half (0 colour, 1 alpha) of a unit's combiner from a stage
// operation and its three arguments (arg0, arg1, arg2).
void fillCombiner(CombinerState& state, int half, DWORD op, const DWORD args[3])
{
    const bool alpha = half == 1;
    GLint mode = GL_REPLACE;
    GLfloat scale = 1.0f;
    // Direct3D argument feeding GL sources 0, 1, 2 (-1: unused).
    int feed[3] = {1, -1, -1};
    switch (op) {
    case D3DTOP_SELECTARG1: break;
    case D3DTOP_SELECTARG2: feed[0] = 2; break;
    case D3DTOP_MODULATE4X: scale = 4.0f; [[fallthrough]];
    case D3DTOP_MODULATE2X: scale = std::max(scale, 2.0f); [[fallthrough]];
    case D3DTOP_MODULATE: mode = GL_MODULATE; feed[1] = 2; break;
    case D3DTOP_ADD: mode = GL_ADD; feed[1] = 2; break;
    case D3DTOP_ADDSIGNED: mode = GL_ADD_SIGNED; feed[1] = 2; break;
    case D3DTOP_SUBTRACT: mode = GL_SUBTRACT; feed[1] = 2; break;
    case D3DTOP_LERP: mode = GL_INTERPOLATE; feed[1] = 2; feed[2] = 0; break;
    default:
        // Disabled alpha (or an operation this layer lacks): pass the
        // previous result on.
        state.combine[half] = GL_REPLACE;
        state.scale[half] = 1.0f;
        state.source[half][0] = GL_PREVIOUS;
        state.operand[half][0] = alpha ? GL_SRC_ALPHA : GL_SRC_COLOR;
        return;
    }
    state.combine[half] = mode;
    state.scale[half] = scale;
    for (int i = 0; i < 3; ++i) {
        if (feed[i] < 0)
            continue;
        const DWORD arg = args[feed[i]];
        state.source[half][i] = glSource(arg);
        state.operand[half][i] = alpha ? glAlphaOperand(arg) : glColourOperand(arg);
    }
}

// Whether a unit-0 combiner multiplies the texture by the primary colour in
// colour and alpha alike, unscaled and uncomplemented (on unit 0 the previous
// result is the primary colour).
bool modulatesTextureByColour(const CombinerState& c)
{
    for (int half = 0; half < 2; ++half) {
        if (c.combine[half] != GL_MODULATE || c.scale[half] != 1.0f)
            return false;
        const GLint operand = half == 0 ? GL_SRC_COLOR : GL_SRC_ALPHA;
        if (c.operand[half][0] != operand || c.operand[half][1] != operand)
            return false;
        const auto isColour = [](GLint source) { return source == GL_PRIMARY_COLOR || source == GL_PREVIOUS; };
        const GLint a = c.source[half][0];
        const GLint b = c.source[half][1];
        if (!((a == GL_TEXTURE && isColour(b)) || (b == GL_TEXTURE && isColour(a))))
            return false;
    }
    return true;
}

GLint glAddress(DWORD mode)
{
    switch (mode) {
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_BORDER: return GL_CLAMP_TO_BORDER;
    default: return GL_REPEAT;
    }
}

// The minification filter of a texture with that many levels: a mip filter
// only applies when there are levels to choose from, so a one-level texture
// never samples a missing level.
GLint glMinFilter(DWORD min, DWORD mip, DWORD levels)
{
    const bool linear = min == D3DTEXF_LINEAR || min == D3DTEXF_ANISOTROPIC;
    if (levels <= 1 || mip == D3DTEXF_NONE)
        return linear ? GL_LINEAR : GL_NEAREST;
    if (mip == D3DTEXF_POINT)
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
}

}  // namespace

void Device::applyStageCombiners()
{
    float factor[4];
    const D3DCOLOR tf = textureFactor();
    factor[0] = ((tf >> 16) & 0xff) / 255.0f;
    factor[1] = ((tf >> 8) & 0xff) / 255.0f;
    factor[2] = (tf & 0xff) / 255.0f;
    factor[3] = ((tf >> 24) & 0xff) / 255.0f;

    int running = 0;
    modulateOnly_ = false;
    for (DWORD s = 0; s < D3D9_MAX_TEXTURE_STAGES; ++s) {
        const auto& ts = stageStates_[s];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        const int unit = int(s);
        IDirect3DBaseTexture9* texture = textures_[s];
        // A stage whose first colour argument is a texture that is not there
        // ends the cascade, as Direct3D's reference device does: what the
        // stages before it made is drawn.
        if (!texture && (ts[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE)
            break;
        GLenum target = 0;  // of the stage's own texture
        if (texture) {
            const TextureBinding t = stageBinding(s);
            target = t.target;
            cache_.bindTexture(unit, t.target, t.name);
            cache_.unitTarget(unit, t.target);
            const auto& ss = samplerStates_[s];
            SamplerParams want = *t.applied;
            want.wrap[0] = glAddress(ss[D3DSAMP_ADDRESSU]);
            want.wrap[1] = glAddress(ss[D3DSAMP_ADDRESSV]);
            if (t.target == GL_TEXTURE_CUBE_MAP)
                want.wrap[2] = glAddress(ss[D3DSAMP_ADDRESSW]);
            if (ss[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER || ss[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER) {
                const D3DCOLOR b = ss[D3DSAMP_BORDERCOLOR];
                want.border[0] = ((b >> 16) & 0xff) / 255.0f;
                want.border[1] = ((b >> 8) & 0xff) / 255.0f;
                want.border[2] = (b & 0xff) / 255.0f;
                want.border[3] = ((b >> 24) & 0xff) / 255.0f;
            }
            const bool magLinear = ss[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ||
                                   ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
            want.mag = magLinear ? GL_LINEAR : GL_NEAREST;
            want.min = glMinFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER], t.levels);
            if (unit == 0 && texelPerPixel_ && want.mag == GL_LINEAR && want.min == GL_LINEAR) {
                want.mag = want.min = GL_NEAREST;
                ++counters_.nearestDraws;
            }
            // Texture parameters belong to the texture: set what differs.
            SamplerParams& held = *t.applied;
            static const GLenum kWrap[3] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R};
            for (int i = 0; i < 3; ++i)
                if (held.wrap[i] != want.wrap[i]) {
                    cache_.activeTexture(unit);
                    glTexParameteri(t.target, kWrap[i], want.wrap[i]);
                }
            if (std::memcmp(held.border, want.border, sizeof(want.border)) != 0) {
                cache_.activeTexture(unit);
                glTexParameterfv(t.target, GL_TEXTURE_BORDER_COLOR, want.border);
            }
            if (held.mag != want.mag) {
                cache_.activeTexture(unit);
                glTexParameteri(t.target, GL_TEXTURE_MAG_FILTER, want.mag);
            }
            if (held.min != want.min) {
                cache_.activeTexture(unit);
                glTexParameteri(t.target, GL_TEXTURE_MIN_FILTER, want.min);
            }
            held = want;
        } else {
            // Combining needs an enabled unit; a missing texture reads as
            // opaque black.
            if (!standInTexture_) {
                const uint32_t opaqueBlack = 0xFF000000u;  // bytes R, G, B, A = 0, 0, 0, 255
                glGenTextures(1, &standInTexture_);
                cache_.bindTexture(unit, GL_TEXTURE_2D, standInTexture_);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &opaqueBlack);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            }
            cache_.bindTexture(unit, GL_TEXTURE_2D, standInTexture_);
            cache_.unitTarget(unit, GL_TEXTURE_2D);
        }
        CombinerState combiner;
        std::memcpy(combiner.colour, factor, sizeof(factor));
        const DWORD colourArgs[3] = {ts[D3DTSS_COLORARG0], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]};
        const DWORD alphaArgs[3] = {ts[D3DTSS_ALPHAARG0], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]};
        fillCombiner(combiner, 0, ts[D3DTSS_COLOROP], colourArgs);
        fillCombiner(combiner, 1, ts[D3DTSS_ALPHAOP], alphaArgs);
        cache_.combiner(unit, combiner);
        if (unit == 0)
            modulateOnly_ = target == GL_TEXTURE_2D && modulatesTextureByColour(combiner);
        running = unit + 1;
    }
    if (running != 1)
        modulateOnly_ = false;
    // Units past the running stages draw nothing.
    for (int unit = running; unit < GlStateCache::kUnits; ++unit)
        cache_.unitTarget(unit, 0);
    runningStages_ = running;
}

bool Device::drawsOpaque(const uint8_t* vertices, UINT stride, UINT count) const
{
    // Reading more vertex colours than a few sprites' would cost more than
    // blending saves.
    constexpr UINT kMostVertices = 1024;
    const auto& rs = renderStates_;
    if (!rs[D3DRS_ALPHABLENDENABLE] || !modulateOnly_ || !vertices || count == 0 || count > kMostVertices)
        return false;
    if (rs[D3DRS_LIGHTING] && (fvf_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW)
        return false;
    // With source alpha 1 these factors keep the source and drop the target.
    const auto keepsSource = [](DWORD src, DWORD dst, DWORD op) {
        return (src == D3DBLEND_SRCALPHA || src == D3DBLEND_ONE) &&
               (dst == D3DBLEND_INVSRCALPHA || dst == D3DBLEND_ZERO) && op == D3DBLENDOP_ADD;
    };
    if (!keepsSource(rs[D3DRS_SRCBLEND], rs[D3DRS_DESTBLEND], rs[D3DRS_BLENDOP]))
        return false;
    if (rs[D3DRS_SEPARATEALPHABLENDENABLE] &&
        !keepsSource(rs[D3DRS_SRCBLENDALPHA], rs[D3DRS_DESTBLENDALPHA], rs[D3DRS_BLENDOPALPHA]))
        return false;
    // The fragment's alpha is the texel's times the vertex colour's.
    if (!stageBinding(0).opaque)
        return false;
    const auto& ss = samplerStates_[0];
    if ((ss[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER || ss[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER) &&
        (ss[D3DSAMP_BORDERCOLOR] >> 24) != 0xFF)
        return false;
    if (!(fvf_ & D3DFVF_DIFFUSE))
        return true;  // opaque white
    if (stride < D3D9VertexSizeOfFVF(fvf_))
        return false;
    // A D3DCOLOR's alpha is its fourth byte in memory.
    return alphaAllFF(vertices, count, stride, vertexLayoutOf(fvf_).colour + 3);
}

VertexLayout vertexLayoutOf(DWORD fvf)
{
    VertexLayout layout;
    size_t offset = 0;
    switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZRHW: offset = 16; break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    default: offset = 12; break;
    }
    layout.normal = offset;
    if (fvf & D3DFVF_NORMAL)
        offset += 12;
    if (fvf & D3DFVF_PSIZE)
        offset += 4;
    layout.colour = offset;
    if (fvf & D3DFVF_DIFFUSE)
        offset += 4;
    if (fvf & D3DFVF_SPECULAR)
        offset += 4;
    static const int kSizes[4] = {2, 3, 4, 1};
    layout.sets = std::min<DWORD>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    for (DWORD i = 0; i < layout.sets; ++i) {
        layout.setOffset[i] = offset;
        layout.setSize[i] = kSizes[(fvf >> (16 + 2 * i)) & 3];
        offset += 4 * size_t(layout.setSize[i]);
    }
    return layout;
}

namespace {

// The address of an attribute `offset` bytes into a vertex.  With a buffer
// object bound, `base` is null and GL takes the "pointer" as an offset into
// the buffer, so this is integer arithmetic: offsetting a null pointer is
// undefined.
const void* attributeAt(const uint8_t* base, size_t offset)
{
    return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(base) + offset);
}

}  // namespace

void Device::enableVertexArrays(const uint8_t* base, UINT stride)
{
    const VertexLayout layout = vertexLayoutOf(fvf_);
    const bool normals = (fvf_ & D3DFVF_NORMAL) != 0;
    const bool colours = (fvf_ & D3DFVF_DIFFUSE) != 0;
    const DWORD sets = layout.sets;
    // Each running stage reads the set its D3DTSS_TEXCOORDINDEX names; a unit
    // without a set reads its current coordinate.
    GlStateCache::ArraysSource source;
    source.buffer = cache_.arrayBuffer();
    source.base = base;
    source.stride = GLsizei(stride);
    source.fvf = fvf_;
    for (int unit = 0; unit < GlStateCache::kUnits; ++unit)
        source.sets[size_t(unit)] =
            unit < runningStages_ ? std::min<DWORD>(stageStates_[size_t(unit)][D3DTSS_TEXCOORDINDEX] & 0xFFFF, sets)
                                  : sets;
    // Pointers set again to the same place cost GL a revalidation of every
    // array; consecutive draws from one buffer and layout skip that.
    const bool pointed = cache_.pointArraysAt(source);

    const GLsizei glStride = GLsizei(stride);
    cache_.clientArray(GlStateCache::VertexArray, true);
    if (!pointed)
        glVertexPointer(3, GL_FLOAT, glStride, base);
    cache_.clientArray(GlStateCache::NormalArray, normals);
    if (normals && !pointed)
        glNormalPointer(GL_FLOAT, glStride, attributeAt(base, layout.normal));
    if (colours) {
        cache_.clientArray(GlStateCache::ColorArray, true);
        // A D3DCOLOR lies in memory as blue, green, red, alpha.
        if (!pointed)
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, glStride, attributeAt(base, layout.colour));
        cache_.currentColourUnknown();
    } else {
        cache_.clientArray(GlStateCache::ColorArray, false);
        cache_.currentColourWhite();  // Direct3D's diffuse default: opaque white
    }
    int stageZeroSize = 0;
    for (int unit = 0; unit < GlStateCache::kUnits; ++unit) {
        const DWORD set = source.sets[size_t(unit)];
        cache_.texCoordArray(unit, set < sets);
        if (set < sets) {
            if (!pointed) {
                cache_.clientActiveTexture(unit);
                glTexCoordPointer(layout.setSize[set], GL_FLOAT, glStride, attributeAt(base, layout.setOffset[set]));
            }
            if (unit == 0)
                stageZeroSize = layout.setSize[set];
        }
    }

    // The modulate program reads s and t as they are; fixed function divides
    // them by q, which only a four-float set can make other than 1.  Lighting
    // changes the colour before the combiner sees it.
    const bool lit = renderStates_[D3DRS_LIGHTING] && (fvf_ & D3DFVF_POSITION_MASK) != D3DFVF_XYZRHW;
    const bool program = modulateOnly_ && !lit && stageZeroSize != 4 && modulateProgram_.name() != 0;
    cache_.useProgram(program ? modulateProgram_.name() : 0);
    if (program)
        ++counters_.programDraws;
}

}  // namespace d3d9impl
