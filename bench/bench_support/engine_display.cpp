/*
 * Scripts a one-mode adapter and unpaced presents before the render system starts, and undoes both
 * once it has shut down.
 */
#include "bench_support/engine_display.h"

#include "engine_dx/render_system_dx.h"
#include "platform/d3d9/d3d9_test.h"

namespace bench {

EngineDisplay::EngineDisplay(const wchar_t* title, int width, int height)
{
    d3d9test::ScriptedAdapter adapter;
    adapter.description = "Scripted adapter";
    adapter.modes = {{UINT(width), UINT(height), 60, D3DFMT_X8R8G8B8}};
    adapter.desktop = adapter.modes[0];
    d3d9test::setScriptedAdapters({adapter});
    d3d9test::setPresentsUnpaced(true);
    try {
        RenderSystemDX::initialize(title, 0, 0, width, height);
    } catch (...) {
        // No destructor runs when the constructor throws, so the settings made above would
        // otherwise outlive the failed display.
        d3d9test::clearScriptedAdapters();
        d3d9test::setPresentsUnpaced(false);
        throw;
    }
}

EngineDisplay::~EngineDisplay()
{
    RenderSystemDX::shutdown();
    d3d9test::clearScriptedAdapters();
    d3d9test::setPresentsUnpaced(false);
}

}  // namespace bench
