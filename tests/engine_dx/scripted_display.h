#pragma once
// The display the render-system tests run on: one scripted adapter whose
// only mode, and desktop, is width x height at 60 Hz.

#include "platform/d3d9/d3d9_test.h"

inline void scriptSingleModeAdapter(UINT width, UINT height)
{
    d3d9test::ScriptedAdapter adapter;
    adapter.description = "Scripted adapter";
    adapter.modes = {{width, height, 60, D3DFMT_X8R8G8B8}};
    adapter.desktop = {width, height, 60, D3DFMT_X8R8G8B8};
    d3d9test::setScriptedAdapters({adapter});
}
