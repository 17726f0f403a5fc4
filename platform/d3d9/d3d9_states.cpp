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

// One half (colour or alpha) of a stage.
struct CombinerNames {
    GLenum combine, scale;
    GLenum source[3];
    GLenum operand[3];
};
constexpr CombinerNames kColourNames = {GL_COMBINE_RGB,
                                        GL_RGB_SCALE,
                                        {GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB},
                                        {GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB}};
constexpr CombinerNames kAlphaNames = {GL_COMBINE_ALPHA,
                                       GL_ALPHA_SCALE,
                                       {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA},
                                       {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA}};

// Sets one half of the current unit's combiner from a stage operation and its
// three arguments (arg0, arg1, arg2).
void setCombiner(const CombinerNames& names, DWORD op, const DWORD args[3], bool alpha)
{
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
        glTexEnvi(GL_TEXTURE_ENV, names.combine, GL_REPLACE);
        glTexEnvf(GL_TEXTURE_ENV, names.scale, 1.0f);
        glTexEnvi(GL_TEXTURE_ENV, names.source[0], GL_PREVIOUS);
        glTexEnvi(GL_TEXTURE_ENV, names.operand[0], alpha ? GL_SRC_ALPHA : GL_SRC_COLOR);
        return;
    }
    glTexEnvi(GL_TEXTURE_ENV, names.combine, mode);
    glTexEnvf(GL_TEXTURE_ENV, names.scale, scale);
    for (int i = 0; i < 3; ++i) {
        if (feed[i] < 0)
            continue;
        const DWORD arg = args[feed[i]];
        glTexEnvi(GL_TEXTURE_ENV, names.source[i], glSource(arg));
        glTexEnvi(GL_TEXTURE_ENV, names.operand[i], alpha ? glAlphaOperand(arg) : glColourOperand(arg));
    }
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

    for (DWORD s = 0; s < D3D9_MAX_TEXTURE_STAGES; ++s) {
        const auto& ts = stageStates_[s];
        if (ts[D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        gl_.ActiveTexture(GL_TEXTURE0 + s);
        IDirect3DBaseTexture9* texture = textures_[s];
        if (!texture && (ts[D3DTSS_COLORARG1] & D3DTA_SELECTMASK) == D3DTA_TEXTURE) {
            // A stage whose first colour argument is a texture that is not
            // there ends the cascade, as Direct3D's reference device does:
            // what the stages before it made is drawn.
            for (DWORD rest = s; rest < D3D9_MAX_TEXTURE_STAGES; ++rest) {
                gl_.ActiveTexture(GL_TEXTURE0 + rest);
                glDisable(GL_TEXTURE_2D);
                glDisable(GL_TEXTURE_CUBE_MAP);
            }
            break;
        }
        if (texture) {
            const auto& ss = samplerStates_[s];
            const GLenum target =
                texture->GetType() == D3DRTYPE_CUBETEXTURE ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
            glTexParameteri(target, GL_TEXTURE_WRAP_S, glAddress(ss[D3DSAMP_ADDRESSU]));
            glTexParameteri(target, GL_TEXTURE_WRAP_T, glAddress(ss[D3DSAMP_ADDRESSV]));
            if (target == GL_TEXTURE_CUBE_MAP)
                glTexParameteri(target, GL_TEXTURE_WRAP_R, glAddress(ss[D3DSAMP_ADDRESSW]));
            if (ss[D3DSAMP_ADDRESSU] == D3DTADDRESS_BORDER || ss[D3DSAMP_ADDRESSV] == D3DTADDRESS_BORDER) {
                float border[4];
                const D3DCOLOR b = ss[D3DSAMP_BORDERCOLOR];
                border[0] = ((b >> 16) & 0xff) / 255.0f;
                border[1] = ((b >> 8) & 0xff) / 255.0f;
                border[2] = (b & 0xff) / 255.0f;
                border[3] = ((b >> 24) & 0xff) / 255.0f;
                glTexParameterfv(target, GL_TEXTURE_BORDER_COLOR, border);
            }
            const bool magLinear = ss[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ||
                                   ss[D3DSAMP_MAGFILTER] == D3DTEXF_ANISOTROPIC;
            glTexParameteri(target, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
            glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                            glMinFilter(ss[D3DSAMP_MINFILTER], ss[D3DSAMP_MIPFILTER],
                                        texture->GetLevelCount()));
        } else {
            // Combining needs an enabled unit; a missing texture reads as
            // opaque black.
            if (!standInTexture_) {
                const uint32_t opaqueBlack = 0xFF000000u;  // bytes R, G, B, A = 0, 0, 0, 255
                glGenTextures(1, &standInTexture_);
                glBindTexture(GL_TEXTURE_2D, standInTexture_);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &opaqueBlack);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            }
            glBindTexture(GL_TEXTURE_2D, standInTexture_);
            glEnable(GL_TEXTURE_2D);
        }
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
        const DWORD colourArgs[3] = {ts[D3DTSS_COLORARG0], ts[D3DTSS_COLORARG1], ts[D3DTSS_COLORARG2]};
        const DWORD alphaArgs[3] = {ts[D3DTSS_ALPHAARG0], ts[D3DTSS_ALPHAARG1], ts[D3DTSS_ALPHAARG2]};
        setCombiner(kColourNames, ts[D3DTSS_COLOROP], colourArgs, false);
        setCombiner(kAlphaNames, ts[D3DTSS_ALPHAOP], alphaArgs, true);
    }
    gl_.ActiveTexture(GL_TEXTURE0);
}

void Device::enableVertexArrays(const uint8_t* base, UINT stride)
{
    const GLsizei glStride = GLsizei(stride);
    size_t offset = 0;
    switch (fvf_ & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZRHW: offset = 16; break;
    case D3DFVF_XYZB1: offset = 16; break;
    case D3DFVF_XYZB2: offset = 20; break;
    case D3DFVF_XYZB3: offset = 24; break;
    case D3DFVF_XYZB4: offset = 28; break;
    default: offset = 12; break;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, glStride, base);
    if (fvf_ & D3DFVF_NORMAL) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, glStride, base + offset);
        offset += 12;
    }
    if (fvf_ & D3DFVF_PSIZE)
        offset += 4;
    if (fvf_ & D3DFVF_DIFFUSE) {
        glEnableClientState(GL_COLOR_ARRAY);
        // A D3DCOLOR lies in memory as blue, green, red, alpha.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, glStride, base + offset);
        offset += 4;
    } else {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // Direct3D's diffuse default: opaque white
    }
    if (fvf_ & D3DFVF_SPECULAR)
        offset += 4;

    // Where each coordinate set lies and how many floats it has.
    static const int kSizes[4] = {2, 3, 4, 1};
    const DWORD sets = std::min<DWORD>((fvf_ & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
    size_t setOffset[8] = {};
    int setSize[8] = {};
    for (DWORD i = 0; i < sets; ++i) {
        setOffset[i] = offset;
        setSize[i] = kSizes[(fvf_ >> (16 + 2 * i)) & 3];
        offset += 4 * size_t(setSize[i]);
    }
    // Each running stage reads the set its D3DTSS_TEXCOORDINDEX names.
    for (DWORD s = 0; s < D3D9_MAX_TEXTURE_STAGES; ++s) {
        if (stageStates_[s][D3DTSS_COLOROP] == D3DTOP_DISABLE)
            break;
        const DWORD set = stageStates_[s][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
        gl_.ClientActiveTexture(GL_TEXTURE0 + s);
        if (set < sets) {
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(setSize[set], GL_FLOAT, glStride, base + setOffset[set]);
        } else {
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);  // the unit's current coordinate
        }
    }
    gl_.ClientActiveTexture(GL_TEXTURE0);
}

void Device::disableVertexArrays()
{
    for (DWORD s = 0; s < D3D9_MAX_TEXTURE_STAGES; ++s) {
        gl_.ClientActiveTexture(GL_TEXTURE0 + s);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    }
    gl_.ClientActiveTexture(GL_TEXTURE0);
    gl_.ActiveTexture(GL_TEXTURE0);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
}

}  // namespace d3d9impl
