#pragma once
// Process-wide values of the game program that every layer reads.  The entry
// point sets them; tests set them to drive the code under test.
//
// Main thread only.

class RenderWnd;

// The game's render window: controllers read the pointer position from it and
// views add their render stages to it.  Null until the render system exists.
extern RenderWnd* gRenderWnd;
// True while the main loop runs; false before it and after it ended.
extern bool gIsEngineRunning;
// True while another window is in the foreground.
extern bool gIsWindowInactive;
// True when the sound system started; volume changes act only then.
extern bool gIsSoundEnabled;
