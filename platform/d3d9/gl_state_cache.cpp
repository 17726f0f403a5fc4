/*
 * Filters redundant OpenGL calls by holding the value last sent for each piece of state and
 * comparing each request with it before issuing. reset() has to run first, since it supplies the
 * function table and fills the record with sentinels that ordinary requests do not match; after
 * that the setters may come in any order. Setters for a texture unit go through activeTexture() or
 * clientActiveTexture(), so unit selection is filtered as well. pointArraysAt() and the forget
 * functions issue no GL themselves: they compare or correct the record, and the GL work belongs to
 * the caller.
 */
#include "platform/d3d9/gl_state_cache.h"

#include <cstring>

namespace d3d9impl {

namespace {

// Indexed by Cap, so the order must follow that enum; a new value needs its name at the same
// position.
constexpr GLenum kCapNames[GlStateCache::CapCount] = {GL_DEPTH_TEST, GL_BLEND,    GL_ALPHA_TEST,
                                                      GL_CULL_FACE,  GL_LIGHTING, GL_COLOR_MATERIAL,
                                                      GL_SCISSOR_TEST};
constexpr GLenum kArrayNames[GlStateCache::ArrayCount] = {GL_VERTEX_ARRAY, GL_NORMAL_ARRAY,
                                                          GL_COLOR_ARRAY};

// In these tables the first index is the half, 0 for colour and 1 for alpha, matching the arrays
// of CombinerState; the second, where present, is the source number.
constexpr GLenum kCombine[2] = {GL_COMBINE_RGB, GL_COMBINE_ALPHA};
constexpr GLenum kScale[2] = {GL_RGB_SCALE, GL_ALPHA_SCALE};
constexpr GLenum kSource[2][3] = {{GL_SOURCE0_RGB, GL_SOURCE1_RGB, GL_SOURCE2_RGB},
                                  {GL_SOURCE0_ALPHA, GL_SOURCE1_ALPHA, GL_SOURCE2_ALPHA}};
constexpr GLenum kOperand[2][3] = {{GL_OPERAND0_RGB, GL_OPERAND1_RGB, GL_OPERAND2_RGB},
                                   {GL_OPERAND0_ALPHA, GL_OPERAND1_ALPHA, GL_OPERAND2_ALPHA}};

}  // namespace

bool CombinerState::operator==(const CombinerState& o) const
{
    // A byte comparison works because the members are all 32-bit values with no padding between
    // them; a member that introduced padding could make equal states compare unequal. Zero and
    // negative zero also differ here, which costs only a repeated call.
    return std::memcmp(this, &o, sizeof(CombinerState)) == 0;
}

bool GlStateCache::ArraysSource::operator==(const ArraysSource& o) const
{
    return buffer == o.buffer && base == o.base && stride == o.stride && fvf == o.fvf && sets == o.sets;
}

// On false the new source is already recorded as current, so the caller must set the pointers
// before the next draw; otherwise a second call with the same source would return true for arrays
// that were never pointed there.
bool GlStateCache::pointArraysAt(const ArraysSource& source)
{
    if (arraysKnown_ && arraysSource_ == source)
        return true;
    arraysSource_ = source;
    arraysKnown_ = true;
    return false;
}

void GlStateCache::reset(const GlFunctions* gl)
{
    gl_ = gl;
    // Needed even on a new object: several members start as zeros, which would read as real values
    // such as "off" or "texture 0" rather than as unknown.
    forget();
}

void GlStateCache::forget()
{
    caps_.fill(-1);
    depthFunc_ = kUnknown;
    depthMask_ = -1;
    blendFunc_.fill(kUnknown);
    blendEquation_.fill(kUnknown);
    alphaFunc_ = kUnknown;
    alphaRef_ = -1.0f;
    frontFace_ = cullFace_ = polygonMode_ = shadeModel_ = kUnknown;
    colorMask_ = -1;
    viewport_.fill(-1);
    depthRange_.fill(-1.0f);
    activeUnit_ = clientActiveUnit_ = -1;
    unitTarget_.fill(kUnknown);
    for (auto& b : bound_)
        b.fill(kUnknown);
    // The combiner values themselves stay as they were; the cleared flag makes combiner() ignore
    // them, just as arraysKnown_ does for arraysSource_.
    combinerKnown_.fill(false);
    arrays_.fill(-1);
    texCoordArrays_.fill(-1);
    colourWhite_ = false;
    arraysKnown_ = false;
    arrayBuffer_ = elementBuffer_ = drawFramebuffer_ = kUnknown;
    program_ = kUnknown;
}

void GlStateCache::useProgram(GLuint name)
{
    // Without the entry point the request is dropped and program_ is left alone, so the record
    // never claims a program that was not set.
    if (program_ == name || !gl_->UseProgram)
        return;
    program_ = name;
    gl_->UseProgram(name);
}

void GlStateCache::enable(Cap cap, bool on)
{
    // The unknown value -1 equals neither 0 nor 1, so the first request emits whichever way it
    // goes.
    if (caps_[cap] == int8_t(on))
        return;
    caps_[cap] = int8_t(on);
    if (on)
        glEnable(kCapNames[cap]);
    else
        glDisable(kCapNames[cap]);
}

void GlStateCache::depthFunc(GLenum func)
{
    if (depthFunc_ != func)
        glDepthFunc(depthFunc_ = func);
}

void GlStateCache::depthMask(bool write)
{
    if (depthMask_ != int(write)) {
        depthMask_ = int(write);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
    }
}

void GlStateCache::blendFunc(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha)
{
    // One GL call sets all four factors, so they are compared and stored as a unit: a change in
    // one sends the other three again.
    const std::array<GLenum, 4> next{src, dst, srcAlpha, dstAlpha};
    if (blendFunc_ != next) {
        blendFunc_ = next;
        gl_->BlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
    }
}

void GlStateCache::blendEquation(GLenum colour, GLenum alpha)
{
    const std::array<GLenum, 2> next{colour, alpha};
    if (blendEquation_ != next) {
        blendEquation_ = next;
        gl_->BlendEquationSeparate(colour, alpha);
    }
}

void GlStateCache::alphaFunc(GLenum func, GLfloat ref)
{
    if (alphaFunc_ != func || alphaRef_ != ref) {
        alphaFunc_ = func;
        alphaRef_ = ref;
        glAlphaFunc(func, ref);
    }
}

void GlStateCache::frontFace(GLenum face)
{
    if (frontFace_ != face)
        glFrontFace(frontFace_ = face);
}

void GlStateCache::cullFace(GLenum face)
{
    if (cullFace_ != face)
        glCullFace(cullFace_ = face);
}

void GlStateCache::polygonMode(GLenum mode)
{
    if (polygonMode_ != mode)
        glPolygonMode(GL_FRONT_AND_BACK, polygonMode_ = mode);
}

void GlStateCache::shadeModel(GLenum mode)
{
    if (shadeModel_ != mode)
        glShadeModel(shadeModel_ = mode);
}

void GlStateCache::colorMask(bool r, bool g, bool b, bool a)
{
    // Packs the flags into bits 0 to 3, so red, green and blue without alpha give 1 + 2 + 4 = 7.
    // Results lie in 0 to 15 and cannot equal the unknown value -1.
    const int mask = int(r) | int(g) << 1 | int(b) << 2 | int(a) << 3;
    if (colorMask_ != mask) {
        colorMask_ = mask;
        glColorMask(r, g, b, a);
    }
}

void GlStateCache::viewport(GLint x, GLint y, GLsizei w, GLsizei h)
{
    // The unknown record has a width and height of -1, which GL rejects as sizes, so no valid
    // viewport is mistaken for it.
    const std::array<GLint, 4> next{x, y, w, h};
    if (viewport_ != next) {
        viewport_ = next;
        glViewport(x, y, w, h);
    }
}

void GlStateCache::depthRange(GLfloat n, GLfloat f)
{
    const std::array<GLfloat, 2> next{n, f};
    if (depthRange_ != next) {
        depthRange_ = next;
        glDepthRange(n, f);
    }
}

void GlStateCache::activeTexture(int unit)
{
    if (activeUnit_ != unit) {
        activeUnit_ = unit;
        gl_->ActiveTexture(GLenum(GL_TEXTURE0 + unit));
    }
}

// GL keeps this selector apart from the one activeTexture() sets: this one directs texture
// coordinate arrays, the other directs bindings, enables and combiner settings. Hence the two
// separate records.
void GlStateCache::clientActiveTexture(int unit)
{
    if (clientActiveUnit_ != unit) {
        clientActiveUnit_ = unit;
        gl_->ClientActiveTexture(GLenum(GL_TEXTURE0 + unit));
    }
}

void GlStateCache::unitTarget(int unit, GLenum target)
{
    if (unitTarget_[size_t(unit)] == target)
        return;
    activeTexture(unit);
    const GLenum old = unitTarget_[size_t(unit)];
    // With the old target unknown either one could be enabled, so each one not wanted is switched
    // off. Once it is known a single disable is enough: going from GL_TEXTURE_2D to
    // GL_TEXTURE_CUBE_MAP disables the first and enables the second.
    if (old == kUnknown) {
        if (target != GL_TEXTURE_2D)
            glDisable(GL_TEXTURE_2D);
        if (target != GL_TEXTURE_CUBE_MAP)
            glDisable(GL_TEXTURE_CUBE_MAP);
    } else if (old != 0) {
        glDisable(old);
    }
    if (target != 0)
        glEnable(target);
    unitTarget_[size_t(unit)] = target;
}

void GlStateCache::bindTexture(int unit, GLenum target, GLuint name)
{
    // A unit has separate bindings for 2D and cube textures, so binding one leaves the other's
    // record valid. Any target but the cube map lands in the 2D slot.
    GLuint& slot = bound_[size_t(unit)][target == GL_TEXTURE_CUBE_MAP ? 1 : 0];
    if (slot == name)
        return;
    activeTexture(unit);
    glBindTexture(target, name);
    slot = name;
}

void GlStateCache::forgetTexture(GLuint name)
{
    // GL puts binding 0 in place of a deleted texture, so 0 is the true value here. Keeping the
    // old name would skip the bind when GL hands that name out again for a new texture.
    for (auto& unit : bound_)
        for (GLuint& slot : unit)
            if (slot == name)
                slot = 0;
}

void GlStateCache::combiner(int unit, const CombinerState& state)
{
    CombinerState& held = combiners_[size_t(unit)];
    const bool known = combinerKnown_[size_t(unit)];
    // A state with unset sources can miss this shortcut although nothing differs, because the held
    // copy carries older values in those places. The comparisons below then emit no combiner
    // settings.
    if (known && held == state)
        return;
    activeTexture(unit);
    // The mode is set only while the unit is unknown, so other code that changes
    // GL_TEXTURE_ENV_MODE has to be followed by forget().
    if (!known)
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    if (!known || std::memcmp(held.colour, state.colour, sizeof(state.colour)) != 0)
        glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, state.colour);
    for (int half = 0; half < 2; ++half) {
        if (!known || held.combine[half] != state.combine[half])
            glTexEnvi(GL_TEXTURE_ENV, kCombine[half], state.combine[half]);
        if (!known || held.scale[half] != state.scale[half])
            glTexEnvf(GL_TEXTURE_ENV, kScale[half], state.scale[half]);
        for (int i = 0; i < 3; ++i) {
            if (state.source[half][i] == 0)
                continue;  // unused by the mode: GL keeps whatever it had
            if (!known || held.source[half][i] != state.source[half][i])
                glTexEnvi(GL_TEXTURE_ENV, kSource[half][i], state.source[half][i]);
            if (!known || held.operand[half][i] != state.operand[half][i])
                glTexEnvi(GL_TEXTURE_ENV, kOperand[half][i], state.operand[half][i]);
        }
    }
    // Unset sources keep their old values, which the held copy still names.
    CombinerState next = state;
    // If source 2 was GL_TEXTURE and is now 0, the record keeps GL_TEXTURE, and a later request
    // for it with the same operand emits nothing. On an unknown unit the 0 stays, so the first
    // real source differs from it and is sent.
    if (known)
        for (int half = 0; half < 2; ++half)
            for (int i = 0; i < 3; ++i)
                if (next.source[half][i] == 0) {
                    next.source[half][i] = held.source[half][i];
                    next.operand[half][i] = held.operand[half][i];
                }
    held = next;
    combinerKnown_[size_t(unit)] = true;
}

void GlStateCache::clientArray(Array array, bool on)
{
    if (arrays_[array] == int8_t(on))
        return;
    arrays_[array] = int8_t(on);
    if (on)
        glEnableClientState(kArrayNames[array]);
    else
        glDisableClientState(kArrayNames[array]);
}

void GlStateCache::texCoordArray(int unit, bool on)
{
    if (texCoordArrays_[size_t(unit)] == int8_t(on))
        return;
    // The enable below acts on the selected client unit, so the selection has to come first.
    clientActiveTexture(unit);
    texCoordArrays_[size_t(unit)] = int8_t(on);
    if (on)
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    else
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void GlStateCache::currentColourWhite()
{
    // Only white is tracked, so after a draw fed by a colour array the caller must use
    // currentColourUnknown(), or this would skip the call that restores white.
    if (!colourWhite_) {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        colourWhite_ = true;
    }
}

void GlStateCache::bindBuffer(GLenum target, GLuint name)
{
    // Any target other than GL_ELEMENT_ARRAY_BUFFER shares the array buffer's slot, so a third
    // kind of target would corrupt that record.
    GLuint& slot = target == GL_ELEMENT_ARRAY_BUFFER ? elementBuffer_ : arrayBuffer_;
    if (slot != name) {
        slot = name;
        gl_->BindBuffer(target, name);
    }
}

void GlStateCache::forgetBuffer(GLuint name)
{
    // A later buffer may get the same name; arrays into this one are gone.
    if (arraysKnown_ && arraysSource_.buffer == name)
        arraysKnown_ = false;
    // Deleting a bound buffer returns the binding to 0, so 0 is recorded rather than unknown.
    if (arrayBuffer_ == name)
        arrayBuffer_ = 0;
    if (elementBuffer_ == name)
        elementBuffer_ = 0;
}

void GlStateCache::bindDrawFramebuffer(GLuint name)
{
    if (drawFramebuffer_ != name) {
        drawFramebuffer_ = name;
        gl_->BindFramebuffer(GL_DRAW_FRAMEBUFFER, name);
    }
}

}  // namespace d3d9impl
