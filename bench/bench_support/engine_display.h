#pragma once
// The engine's render system for a benchmark: a scripted adapter with one
// mode of the window's size and presents that never wait for the refresh
// rate (a frame's own work is timed), then RenderSystemDX with one window; the
// destructor shuts the render system down and clears the adapters.  Main
// thread only, one at a time.

#include <string>

namespace bench {

class EngineDisplay {
public:
    // Throws what RenderSystemDX::initialize throws, with the adapters cleared.
    EngineDisplay(const wchar_t* title, int width, int height);
    ~EngineDisplay();
    EngineDisplay(const EngineDisplay&) = delete;
    EngineDisplay& operator=(const EngineDisplay&) = delete;
};

}  // namespace bench
