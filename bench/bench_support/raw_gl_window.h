#pragma once
// A window of its own with a plain OpenGL 2.1 context, double-buffered and
// swapping without waiting for the display, for a benchmark's raw side.  The
// context is current after construction.  Main thread only.

#include <SDL.h>

namespace bench {

class RawGlWindow {
public:
    // Starts SDL's video; ok() tells whether the window and context exist.
    RawGlWindow(const char* title, int width, int height);
    // Deletes the context and the window and quits SDL.
    ~RawGlWindow();
    RawGlWindow(const RawGlWindow&) = delete;
    RawGlWindow& operator=(const RawGlWindow&) = delete;

    bool ok() const { return context_ != nullptr; }
    SDL_Window* window() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
};

}  // namespace bench
