#pragma once
// The render stage of the level being played: the background, the objects
// and the overlays in their fixed order, then the cursor over everything
// after a depth clear.  Added to the render window on entering a level and
// removed with all the window's stages on leaving.
//
// Main thread only.

#include "engine/render_stage.h"

class TLevelRenderStage : public RenderStage {
public:
    // Background, objects, HUD, journal, reactive texts, plague-rat panel,
    // map, options, message box, tutorials, cut scene, item flights; each
    // overlay draws only while it is shown.
    void render() override;
};
