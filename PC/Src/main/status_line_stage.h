#pragma once
// A line of text along the top of the window showing the general settings
// the program runs with and the keys held now, so a player sees at a glance
// how the run is set up and that the game receives the keyboard.  Drawn by
// its own render stage over the stages added before it (it clears only the
// depth buffer).
//
// Main thread only.

#include <memory>
#include <string>

#include "engine/render_stage.h"

class RenderWnd;
class Scene2d;
class SceneText;

class StatusLineStage : public RenderStage {
public:
    // The colour of the line's text (opaque ARGB): a magenta that nothing else
    // in the sample location uses.
    static constexpr uint32_t kTextColour = 0xFFFF5CFFu;

    explicit StatusLineStage(RenderWnd& window);
    ~StatusLineStage() override;

    // Lays the text out again when the settings or the held keys changed, then draws it.
    void render() override;

    // The line for the current settings and held keys.
    static std::string composeText();

private:
    std::unique_ptr<Scene2d> scene_;
    SceneText* text_ = nullptr;
    std::string shown_;
};
