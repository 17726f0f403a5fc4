#pragma once
// The OpenGL state the device last applied to its context, so that a draw
// touches only what changed since the one before.  Every setter compares with
// the value held and calls GL only on a difference; forget() makes the next
// call of each setter emit again.  Code that changes the same state behind
// the cache's back must go through it or tell it (forgetTexture and the
// like), or the cache would skip a call that is needed.
//
// Thread rule: used with the device's context current, on the device's thread.

#include <array>
#include <cstdint>

#include "platform/d3d9/gl_functions.h"

namespace d3d9impl {

// One texture unit's fixed-function combiner, the way the device fills it:
// colour and alpha halves with their mode, scale, and three sources and
// operands each (a source of 0 is not set).
struct CombinerState {
    GLint combine[2] = {0, 0};  // colour, alpha
    GLfloat scale[2] = {0, 0};
    GLint source[2][3] = {};
    GLint operand[2][3] = {};
    GLfloat colour[4] = {0, 0, 0, 0};

    bool operator==(const CombinerState& o) const;
};

class GlStateCache {
public:
    static constexpr int kUnits = 8;

    // Binds the entry points and forgets every value.
    void reset(const GlFunctions* gl);
    // The next call of every setter emits.
    void forget();

    enum Cap { DepthTest, Blend, AlphaTest, CullFace, Lighting, ColorMaterial, ScissorTest, CapCount };
    void enable(Cap cap, bool on);

    void depthFunc(GLenum func);
    void depthMask(bool write);
    void blendFunc(GLenum src, GLenum dst, GLenum srcAlpha, GLenum dstAlpha);
    void blendEquation(GLenum colour, GLenum alpha);
    void alphaFunc(GLenum func, GLfloat ref);
    void frontFace(GLenum face);
    void cullFace(GLenum face);
    void polygonMode(GLenum mode);
    void shadeModel(GLenum mode);
    void colorMask(bool r, bool g, bool b, bool a);
    void viewport(GLint x, GLint y, GLsizei w, GLsizei h);
    void depthRange(GLfloat n, GLfloat f);

    void activeTexture(int unit);
    void clientActiveTexture(int unit);
    // Enables one target on the unit (GL_TEXTURE_2D, GL_TEXTURE_CUBE_MAP or 0
    // for none) and disables the other.
    void unitTarget(int unit, GLenum target);
    void bindTexture(int unit, GLenum target, GLuint name);
    // What glDeleteTextures did to the bindings of the name.
    void forgetTexture(GLuint name);
    void combiner(int unit, const CombinerState& state);

    enum Array { VertexArray, NormalArray, ColorArray, ArrayCount };
    void clientArray(Array array, bool on);
    void texCoordArray(int unit, bool on);
    // The current colour when no colour array feeds it: known to be opaque
    // white or not (a draw from a colour array leaves it undefined).
    void currentColourWhite();
    void currentColourUnknown() { colourWhite_ = false; }

    void bindBuffer(GLenum target, GLuint name);  // GL_ARRAY_BUFFER or GL_ELEMENT_ARRAY_BUFFER
    GLuint arrayBuffer() const { return arrayBuffer_; }
    // What deleting the buffer did: unbound, and no array points into it.
    void forgetBuffer(GLuint name);

    // Where the vertex arrays point: the array buffer bound when they were
    // set (0 for client memory), the base within it, the stride, and the
    // layout that cut the vertex into arrays (the FVF and, per unit, the
    // coordinate set it reads).
    struct ArraysSource {
        GLuint buffer = 0;
        const void* base = nullptr;
        GLsizei stride = 0;
        uint32_t fvf = 0;
        std::array<uint32_t, kUnits> sets{};

        bool operator==(const ArraysSource& o) const;
    };
    // True when the arrays already point as `source` says, so setting their
    // pointers again would change nothing; records `source` otherwise.
    bool pointArraysAt(const ArraysSource& source);
    // The GLSL program drawn with, 0 for fixed function.
    void useProgram(GLuint name);
    void bindDrawFramebuffer(GLuint name);
    GLuint drawFramebuffer() const { return drawFramebuffer_; }
    void forgetFramebuffer() { drawFramebuffer_ = kUnknown; }

private:
    static constexpr GLuint kUnknown = 0xFFFFFFFFu;

    const GlFunctions* gl_ = nullptr;
    std::array<int8_t, CapCount> caps_{};  // -1 unknown, 0 off, 1 on
    GLenum depthFunc_ = kUnknown;
    int depthMask_ = -1;
    std::array<GLenum, 4> blendFunc_{};
    std::array<GLenum, 2> blendEquation_{};
    GLenum alphaFunc_ = kUnknown;
    GLfloat alphaRef_ = -1.0f;
    GLenum frontFace_ = kUnknown;
    GLenum cullFace_ = kUnknown;
    GLenum polygonMode_ = kUnknown;
    GLenum shadeModel_ = kUnknown;
    int colorMask_ = -1;
    std::array<GLint, 4> viewport_{};
    std::array<GLfloat, 2> depthRange_{};

    int activeUnit_ = -1;
    int clientActiveUnit_ = -1;
    std::array<GLenum, kUnits> unitTarget_{};
    std::array<std::array<GLuint, 2>, kUnits> bound_{};  // 2D, cube
    std::array<CombinerState, kUnits> combiners_{};
    std::array<bool, kUnits> combinerKnown_{};

    std::array<int8_t, ArrayCount> arrays_{};
    std::array<int8_t, kUnits> texCoordArrays_{};
    bool colourWhite_ = false;

    ArraysSource arraysSource_{};
    bool arraysKnown_ = false;

    GLuint arrayBuffer_ = kUnknown;
    GLuint elementBuffer_ = kUnknown;
    GLuint drawFramebuffer_ = kUnknown;
    GLuint program_ = kUnknown;
};

}  // namespace d3d9impl
