#pragma once
// The HUD's inventory slots as the sample location shows them until the HUD
// itself draws: one disc per slot that "GUI/HUD/config.xml" asks for, in a
// row over the sky, each a placed-picture record with its top-left corner at
// (kLeft + kStep * slot, kTop).  Drawn by its own render stage over the
// stages added before it (it clears only the depth buffer).
//
// Main thread only.

#include <memory>

#include "CorvelView/SceneSprite/scene_sprite.h"
#include "engine/render_stage.h"

class RenderWnd;
class Scene2d;

class DemoHudSlotsStage : public RenderStage {
public:
    // The row holds at most this many slots.
    static constexpr int kMaxSlots = 7;
    static constexpr int kLeft = 40;
    static constexpr int kTop = 330;
    static constexpr int kStep = 70;
    // A 64 x 64 gold disc on a clear ground.
    static constexpr const char* kSlotPicture = "samples/disc.png";

    // Reads the HUD's configuration and places the slots' discs.
    explicit DemoHudSlotsStage(RenderWnd& window);
    ~DemoHudSlotsStage() override;

    void render() override;

private:
    std::unique_ptr<Scene2d> scene_;
    TSceneSprite slots_[kMaxSlots];
};
