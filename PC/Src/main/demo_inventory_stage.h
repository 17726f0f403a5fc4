#pragma once
// The inventory of the sample location: a strip along the bottom of the
// window shows the inventory's pictures in slot order, each with its tooltip
// (the location's object scripts put items in).  Every click also shows the next of a cycle of texts under
// the caption.  Texts come from the localized strings in the font table's
// fonts, and are asked for again when the strings file is saved.
//
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "demo_texts.h"
#include "engine/input_handler.h"
#include "engine/render_stage.h"

class RenderWnd;
class Scene2d;
class SceneObject2d;
class SceneText;

class DemoInventoryStage : public RenderStage, public InputHandler {
public:
    // Where the strip's first slot stands, and the step to the next one.
    static constexpr float kStripLeft = 560.0f;
    static constexpr float kStripTop = 694.0f;
    static constexpr float kSlotStep = 150.0f;

    explicit DemoInventoryStage(RenderWnd& window);
    ~DemoInventoryStage() override;

    // Brings the strip up to date with the inventory and draws it over the
    // stages before it.
    void render() override;
    // Any click moves the cyclic text on.
    void onLeftButtonDown(RenderWnd& wnd, uint32_t x, uint32_t y) override;

private:
    struct Slot {
        std::string item;
        SceneObject2d* picture = nullptr;
        SceneText* text = nullptr;
    };

    // Rebuilds the slots when the inventory or the strings changed.
    void updateStrip();
    void clearStrip();

    std::unique_ptr<Scene2d> scene_;
    SceneText* clickText_ = nullptr;
    std::vector<Slot> slots_;
    DemoStringsWatch strings_;
};
