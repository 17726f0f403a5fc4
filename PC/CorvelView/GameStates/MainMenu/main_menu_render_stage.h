#pragma once
// The main menu's render stage: over a cleared depth buffer the menu's GUI
// and scene, then the options panel, the profiles screen, the message box
// and last the cursor.  The render window owns it from its adding.
//
// Main thread only.

#include "engine/render_stage.h"

class TMainMenuRenderStage : public RenderStage {
public:
    void render() override;
};
