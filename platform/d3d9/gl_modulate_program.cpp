/*
 * Builds and deletes a small GLSL program that multiplies a 2D texture by the vertex colour.
 * create() compiles both shaders, links them and points the sampler at unit 0, storing the program
 * name only once everything has succeeded, so a failed attempt leaves the object empty. Both
 * create() and destroy() need the owning context current and a GlFunctions table already loaded.
 */
#include "platform/d3d9/gl_modulate_program.h"

namespace d3d9impl {

namespace {

// gl_FrontColor and gl_TexCoord are the built-in varyings, so glShadeModel
// flattens the colour exactly as it does for fixed function.
const char* const kVertexSource =
    "#version 110\n"
    "void main()\n"
    "{\n"
    "    gl_Position = ftransform();\n"
    "    gl_FrontColor = gl_Color;\n"
    "    gl_BackColor = gl_Color;\n"
    "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
    "}\n";

// Multiplies per channel, alpha included: a texel value of 0.5 with a colour of 0.5 gives 0.25.
const char* const kFragmentSource =
    "#version 110\n"
    "uniform sampler2D picture;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(picture, gl_TexCoord[0].st) * gl_Color;\n"
    "}\n";

// Returns 0 on failure, having deleted the rejected shader, so the caller only owns a nonzero
// result.
GLuint compile(const GlFunctions& gl, GLenum type, const char* source)
{
    const GLuint shader = gl.CreateShader(type);
    if (!shader)
        return 0;
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint compiled = GL_FALSE;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        gl.DeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

bool GlModulateProgram::create(const GlFunctions& gl)
{
    // A repeated call keeps the existing program; destroy() must come first to build a new one.
    if (program_)
        return true;
    if (!gl.CreateShader || !gl.CreateProgram)
        return false;
    const GLuint vertex = compile(gl, GL_VERTEX_SHADER, kVertexSource);
    // A failed vertex shader also leaves fragment at 0, so the one test below covers both
    // failures.
    const GLuint fragment = vertex ? compile(gl, GL_FRAGMENT_SHADER, kFragmentSource) : 0;
    if (!fragment) {
        if (vertex)
            gl.DeleteShader(vertex);
        return false;
    }
    const GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vertex);
    gl.AttachShader(program, fragment);
    gl.LinkProgram(program);
    // The program keeps the shaders it was linked from.
    gl.DeleteShader(vertex);
    gl.DeleteShader(fragment);
    GLint linked = GL_FALSE;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        gl.DeleteProgram(program);
        return false;
    }
    // The picture is stage 0's texture, on unit 0.
    GLint previous = 0;
    // glUniform1i writes to the program in use, so this one is bound briefly and the previous one
    // is then restored.
    glGetIntegerv(GL_CURRENT_PROGRAM, &previous);
    gl.UseProgram(program);
    gl.Uniform1i(gl.GetUniformLocation(program, "picture"), 0);
    gl.UseProgram(GLuint(previous));
    program_ = program;
    return true;
}

void GlModulateProgram::destroy(const GlFunctions& gl)
{
    if (program_)
        gl.DeleteProgram(program_);
    // Zeroing the name makes a second destroy() harmless and lets create() build again.
    program_ = 0;
}

}  // namespace d3d9impl
