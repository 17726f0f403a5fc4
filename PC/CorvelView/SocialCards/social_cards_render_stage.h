#pragma once
// The render stage of the social cards album: the album's GUI, the current
// page's cards, the teeth, the options panel when open and the game cursor
// last.
//
// Main thread only.

#include "engine/render_stage.h"

class TSocialCardsRenderStage : public RenderStage {
public:
    void render() override;
};
