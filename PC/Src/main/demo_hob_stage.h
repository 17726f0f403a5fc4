#pragma once
// The sample attic's copper coins hidden in the grass of the location, as a
// hidden-object scene will show them: three coins and their line in the list
// of objects to find ("Copper coins (3)").  A click on a coin finds it: the
// coin goes, a gold ring flashes where it lay with a burst of sparks, the
// line counts down, and the attic's script records the click.  Drawn by its
// own render stage over the stages added before it (it clears only the
// depth buffer).
//
// Needs the font table, the strings and the script manager.  Main thread
// only.

#include <chrono>
#include <memory>

#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;
class Scene2d;

class DemoHobStage : public RenderStage, public InputHandler {
public:
    // Where the first coin lies and the size of its picture.
    static constexpr int kFirstCoinX = 720;
    static constexpr int kFirstCoinY = 640;

    explicit DemoHobStage(RenderWnd& window);
    ~DemoHobStage() override;

    // Steps the coins and the scene by the time since the previous frame,
    // then draws them.
    void render() override;
    // Finds the coin under the pointer.
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;

private:
    std::unique_ptr<Scene2d> scene_;
    THobGameObject coins_;
    std::chrono::steady_clock::time_point last_;
};
