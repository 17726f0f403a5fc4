#pragma once
// The render stage of the cut-scene viewer: the viewer's GUI, the message
// box, the options panel, the cut scene (which covers everything while it
// plays) and the game cursor last.
//
// Main thread only.

#include "engine/render_stage.h"

class TTrophyCutScenesViewerRenderStage : public RenderStage {
public:
    void render() override;
};
