#pragma once
// The render stage of the barking-dog puzzle, in its own order: the puzzle's
// scene, a depth clear, the skip bar, the message box, the HUD, the journal,
// the reactive texts, the tutorial, the options panel and the cursor last
// (TBarkingDogView::Render).  Added on the puzzle's view enter, removed with
// all the window's stages on its leave.
//
// Main thread only.

#include "engine/render_stage.h"

class TBarkingDogRenderStage : public RenderStage {
public:
    void render() override;
};
