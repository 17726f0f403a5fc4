#pragma once
// The stand-in drawn over the level being played: the status line.  It is
// made once, on the first frame of play, and kept for the whole run; on each
// entry into a level it is put back over the level's stages (leaving a level
// removes every stage of the window).
//
// Needs the font table (read by the start-up state).  Main thread only.

#include <memory>
#include <vector>

#include "engine/render_stage.h"

class RenderWnd;

class DemoLevelOverlays {
public:
    explicit DemoLevelOverlays(RenderWnd& window);
    ~DemoLevelOverlays();

    // Once a frame, after the game's update: while `playing` (the level
    // state is current) the stand-ins are drawn after the level's stages.
    void update(bool playing);

private:
    RenderWnd& window_;
    std::vector<std::unique_ptr<RenderStage>> stages_;
    // Whether the window holds the forwarders now; they clear it when the
    // window deletes them.
    bool attached_ = false;
};
