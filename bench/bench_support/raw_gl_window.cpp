/*
 * Builds an SDL window and its OpenGL context in order, leaving null whatever failed, so the
 * destructor releases only what exists.
 */
#include "bench_support/raw_gl_window.h"

namespace bench {

RawGlWindow::RawGlWindow(const char* title, int width, int height)
{
    SDL_Init(SDL_INIT_VIDEO);
    // SDL reads these attributes when it creates the window and context, so they come first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window_ = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_OPENGL);
    context_ = window_ ? SDL_GL_CreateContext(window_) : nullptr;
    if (context_)
        SDL_GL_SetSwapInterval(0);
}

RawGlWindow::~RawGlWindow()
{
    if (context_) {
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(context_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_Quit();
}

}  // namespace bench
