#pragma once
// The render stage of the episodes list: the list's GUI, then the game
// cursor.
//
// Main thread only.

#include "engine/render_stage.h"

class TEpisodesListRenderStage : public RenderStage {
public:
    void render() override;
};
