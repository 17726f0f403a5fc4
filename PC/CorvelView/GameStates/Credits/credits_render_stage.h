#pragma once
// The render stage of the credits: the background GUI, the scrolling text,
// the overlay GUI in front of it, and the game cursor last.  The credits
// view owns what the stage draws and removes the stage first on leave.
//
// Main thread only.

#include "engine/render_stage.h"

class SceneOrtho;

namespace Gui {
class GuiManager;
}

class TCreditsRenderStage : public RenderStage {
public:
    // Any of the three may be null; it is then skipped.
    TCreditsRenderStage(Gui::GuiManager* background, SceneOrtho* text, Gui::GuiManager* overlay)
        : background_(background), text_(text), overlay_(overlay)
    {
    }
    // Clears depth, draws background, text, overlay, then the cursor.
    void render() override;

private:
    Gui::GuiManager* background_;
    SceneOrtho* text_;
    Gui::GuiManager* overlay_;
};
