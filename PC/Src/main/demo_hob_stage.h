#pragma once
// The sample attic's first round over the location, as a hidden-object scene
// will show it: the attic's HOB list and file read into the hidden-object
// games' tables, every object created, those of the drawing pool that the
// round did not pick hidden again, and the exit sign in the top-right corner.
// Round 0 asks for the copper coins (the first at kFirstCoinX, kFirstCoinY),
// one object drawn from the pool and the broken vase; their lines in the list
// of objects to find stand above the coins.  A click on a plain object's part
// finds it: it goes, a gold ring flashes where it lay with a burst of sparks,
// its line counts down, and the attic's script records the click.  Drawn by
// its own render stage over the stages added before it (it clears only the
// depth buffer).
//
// Needs the font table, the strings, the script manager and the episode's
// settings; owns the hidden-object games' tables while it lives.  Main thread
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

    // Steps the objects and the scene by the time since the previous frame,
    // then draws them.
    void render() override;
    // Finds the part of a plain object of the round under the pointer.
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;

private:
    std::unique_ptr<Scene2d> scene_;
    std::chrono::steady_clock::time_point last_;
};
