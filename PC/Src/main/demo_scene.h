#pragma once
// The sample location shown until the game's own states draw: a 2D scene of
// the window's size with a background, stars, effects and texts from the
// resources, drawn by a render stage that also steps the scene (the
// location's script plays the click on its picture).  The location's objects
// (key, feather, candle, lantern) are drawn over it by DemoObjectsStage.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "demo_texts.h"
#include "engine/input_handler.h"
#include "engine/render_stage.h"
#include "math/math_types.h"

namespace Interp {
class Track;
}
class RenderWnd;
class Scene2d;
class SceneNode;
class SceneObject2d;
class SceneText;
class SceneTextEx;

class DemoSceneStage : public RenderStage, public InputHandler {
public:
    explicit DemoSceneStage(RenderWnd& window);
    ~DemoSceneStage() override;

    // Steps the scene by the time since the previous frame, clears and draws.
    void render() override;
    // The trail effect follows the pointer.
    void onMouseMove(RenderWnd& wnd, uint32_t x, uint32_t y) override;

    Scene2d* getScene() const { return scene_.get(); }
    // Starts or stops the candle's sparks (live ones fly on until they die).
    void setSparksEnabled(bool enabled);
    bool areSparksEnabled() const { return sparksEnabled_; }
    // Fades the stars (1 full, 0 gone) over their twinkling.
    void setStarsFade(float fade);
    float getStarsFade() const { return starsFade_; }

private:
    SceneObject2d* addSprite(const char* name, const char* texture, float x, float y, float z);
    // Sixteen stars scattered over the sky, each twinkling at its own phase.
    void addStars();
    void updateStars();
    // The particle effects of the sample location, each loaded from its
    // layout file onto a node of its own.
    void addEffects();
    void addEffect(const char* name, const char* layout, const Vector3& at, double presimulation);
    // The title, the caption and the line revealed character by character,
    // from the localized strings in the font table's fonts.
    void addTexts();
    // Puts the title's and the caption's texts in place (again after the
    // strings were read again).
    void showTexts();
    void updateTexts(double dt);

    std::unique_ptr<Scene2d> scene_;
    SceneNode* trail_ = nullptr;
    bool sparksEnabled_ = true;
    float starsFade_ = 1.0f;
    SceneText* title_ = nullptr;
    SceneText* caption_ = nullptr;
    SceneTextEx* reveal_ = nullptr;
    DemoStringsWatch strings_;
    // Characters of the reveal line shown so far; -1 until its first layout.
    int revealed_ = -1;
    double revealTime_ = 0.0;
    std::chrono::steady_clock::time_point last_;
    double time_ = 0.0;

    struct Star {
        SceneObject2d* sprite;
        float phase;
    };
    std::unique_ptr<Interp::Track> twinkle_;
    std::vector<Star> stars_;
};
