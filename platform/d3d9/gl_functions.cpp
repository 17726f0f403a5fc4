/*
 * Looks up OpenGL functions by name through SDL and stores the resulting pointers in a GlFunctions
 * table. The lookups fall into two groups: a failure in the first makes load() return false and
 * can be reported by name, while a failure in the second, the GLSL group, only clears the pointers
 * that mark GLSL as available. A GL context has to be current before load() runs, because SDL
 * resolves the names against it.
 */
#include "platform/d3d9/gl_functions.h"

#include <SDL2/SDL.h>

namespace d3d9impl {

namespace {

// F is deduced from the table member, so the untyped address SDL returns is cast to exactly that
// member's function type.
template <class F>
bool fetch(F& f, const char* name, const char** missing)
{
    f = reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
    // Only the first absent name is kept, since a later failure finds *missing already set. The
    // name is a string literal, so it stays valid after load() returns.
    if (!f && missing && !*missing)
        *missing = name;
    return f != nullptr;
}

}  // namespace

bool GlFunctions::load(const char** missing)
{
    // fetch() reads *missing to decide whether a name was already recorded, so it must start out
    // null.
    if (missing)
        *missing = nullptr;
    bool ok = true;
    // &= does not short-circuit, so the remaining lookups still run after a failure. If
    // glGenQueries and glFenceSync are both absent, the result is false and the name reported is
    // glGenQueries.
    ok &= fetch(GenFramebuffers, "glGenFramebuffers", missing);
    ok &= fetch(DeleteFramebuffers, "glDeleteFramebuffers", missing);
    ok &= fetch(BindFramebuffer, "glBindFramebuffer", missing);
    ok &= fetch(FramebufferTexture2D, "glFramebufferTexture2D", missing);
    ok &= fetch(FramebufferRenderbuffer, "glFramebufferRenderbuffer", missing);
    ok &= fetch(CheckFramebufferStatus, "glCheckFramebufferStatus", missing);
    ok &= fetch(GenRenderbuffers, "glGenRenderbuffers", missing);
    ok &= fetch(DeleteRenderbuffers, "glDeleteRenderbuffers", missing);
    ok &= fetch(BindRenderbuffer, "glBindRenderbuffer", missing);
    ok &= fetch(RenderbufferStorage, "glRenderbufferStorage", missing);
    ok &= fetch(BlitFramebuffer, "glBlitFramebuffer", missing);
    ok &= fetch(GenQueries, "glGenQueries", missing);
    ok &= fetch(DeleteQueries, "glDeleteQueries", missing);
    ok &= fetch(BeginQuery, "glBeginQuery", missing);
    ok &= fetch(EndQuery, "glEndQuery", missing);
    ok &= fetch(GetQueryObjectuiv, "glGetQueryObjectuiv", missing);
    ok &= fetch(ActiveTexture, "glActiveTexture", missing);
    ok &= fetch(ClientActiveTexture, "glClientActiveTexture", missing);
    ok &= fetch(BlendFuncSeparate, "glBlendFuncSeparate", missing);
    ok &= fetch(BlendEquationSeparate, "glBlendEquationSeparate", missing);
    ok &= fetch(GenBuffers, "glGenBuffers", missing);
    ok &= fetch(DeleteBuffers, "glDeleteBuffers", missing);
    ok &= fetch(BindBuffer, "glBindBuffer", missing);
    ok &= fetch(BufferData, "glBufferData", missing);
    ok &= fetch(BufferSubData, "glBufferSubData", missing);
    ok &= fetch(GenerateMipmap, "glGenerateMipmap", missing);
    ok &= fetch(FenceSync, "glFenceSync", missing);
    ok &= fetch(ClientWaitSync, "glClientWaitSync", missing);
    ok &= fetch(DeleteSync, "glDeleteSync", missing);
    // Tracked apart from ok, with no name reported, so a context without GLSL still loads
    // successfully.
    bool glsl = true;
    glsl &= fetch(CreateShader, "glCreateShader", nullptr);
    glsl &= fetch(ShaderSource, "glShaderSource", nullptr);
    glsl &= fetch(CompileShader, "glCompileShader", nullptr);
    glsl &= fetch(GetShaderiv, "glGetShaderiv", nullptr);
    glsl &= fetch(DeleteShader, "glDeleteShader", nullptr);
    glsl &= fetch(CreateProgram, "glCreateProgram", nullptr);
    glsl &= fetch(AttachShader, "glAttachShader", nullptr);
    glsl &= fetch(LinkProgram, "glLinkProgram", nullptr);
    glsl &= fetch(GetProgramiv, "glGetProgramiv", nullptr);
    glsl &= fetch(DeleteProgram, "glDeleteProgram", nullptr);
    glsl &= fetch(UseProgram, "glUseProgram", nullptr);
    glsl &= fetch(GetUniformLocation, "glGetUniformLocation", nullptr);
    glsl &= fetch(Uniform1i, "glUniform1i", nullptr);
    // GlModulateProgram::create() tests CreateShader and CreateProgram, so clearing them makes it
    // return false before any GLSL call.
    if (!glsl) {
        CreateShader = nullptr;
        CreateProgram = nullptr;
        UseProgram = nullptr;
    }
    return ok;
}

}  // namespace d3d9impl
