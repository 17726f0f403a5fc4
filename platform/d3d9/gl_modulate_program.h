#pragma once
// The GLSL program the device draws with when its fixed-function setup is the
// one sprites use: stage 0 modulates a 2D texture by the vertex colour, no
// later stage runs and lighting is off.  It computes what the texture
// combiner computes (position by ftransform(), texel times primary colour,
// flat shading and alpha test still applied by GL), but the software
// rasteriser runs it faster than the program it generates for the combiner.
// Any other setup draws with fixed function.
//
// Thread rule: used with the device's context current, on the device's thread.

#include "platform/d3d9/gl_functions.h"

namespace d3d9impl {

class GlModulateProgram {
public:
    GlModulateProgram() = default;
    GlModulateProgram(const GlModulateProgram&) = delete;
    GlModulateProgram& operator=(const GlModulateProgram&) = delete;

    // Compiles and links the program in the current context; false (and no
    // program) when the context has no GLSL or the program does not link.
    bool create(const GlFunctions& gl);
    // Deletes the program from the current context.
    void destroy(const GlFunctions& gl);

    // The program's name, 0 when there is none.
    GLuint name() const { return program_; }

private:
    GLuint program_ = 0;
};

}  // namespace d3d9impl
