#include "demo_objects_stage.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>

#include "CorvelModel/interactive_objects_model.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/InteractiveObjects/interactive_object_look.h"
#include "CorvelView/InteractiveObjects/interactive_object_view.h"
#include "CorvelView/InteractiveObjects/interactive_objects_view.h"
#include "bounded_text/bounded_text.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "particle/particle_system_component.h"

namespace {

struct ObjectEntry {
    const char* name;
    int32_t x;
    int32_t y;
    int32_t z;
    const char* states[2];
};

// In file order: the first is the bottom-most.
const ObjectEntry kObjects[] = {
    {"lantern", 208, 502, 10, {"lit", "dim"}},
    {"candle", 636, 566, 8, {"burning", "out"}},
    {"key", 420, 640, 5, {"lying", "dimmed"}},
    {"feather", 820, 520, 0, {"resting", nullptr}},
};

// The pivot is where the object stands and where its effects sit.
TInteractiveObjectLook look(const char* picture, double pivotX, double pivotY, bool animationSet = false)
{
    TInteractiveObjectLook look;
    copyTextBounded(look.texturePath, picture, "DemoObjectsStage");
    look.pivotX = pivotX;
    look.pivotY = pivotY;
    look.isAnimationSet = animationSet ? 1 : 0;
    return look;
}

bool parameterIs(const char* name, const char* value)
{
    return std::strcmp(TGameParameters::GetParameter(name), value) == 0;
}

}  // namespace

DemoObjectsStage::DemoObjectsStage(RenderWnd& window) : window_(window), last_(std::chrono::steady_clock::now())
{
    if (TInteractiveObjectsModel::GetLevelsQuantity() == 0) {
        TInteractiveObjectsModel::Allocate(1);
        ownsModels_ = true;
    }
    for (int32_t i = 0; i < int32_t(std::size(kObjects)); ++i) {
        const ObjectEntry& entry = kObjects[i];
        TInteractiveObjectModel* model = TInteractiveObjectsModel::GetObject(0, i);
        model->Reset();
        model->SetName(entry.name);
        model->SetScriptPath((std::string("demo/") + entry.name).c_str());
        for (int32_t s = 0; s < 2 && entry.states[s]; ++s)
            model->SetStateName(s, entry.states[s]);
        model->SetCurrentState(entry.states[0]);
        model->SetInitialPosition(entry.x, entry.y, entry.z);
        model->RestoreInitialPosition();
        model->SavePosition();
    }
    if (parameterIs("demo_dimmed_key", "yes"))
        TInteractiveObjectsModel::GetObject(0, 2)->SetCurrentState("dimmed");
    if (parameterIs("lantern", "dim"))
        TInteractiveObjectsModel::GetObject(0, 0)->SetCurrentState("dim");
    for (int32_t i = 0; i < int32_t(std::size(kObjects)); ++i)
        TInteractiveObjectsModel::GetObject(0, i)->ResetStateChanged();

    TInteractiveObjectsView::SetCurrentLevel(0);
    TInteractiveObjectsView::Initialize();
    fill();
    window.attachInputHandler(this, false);
}

DemoObjectsStage::~DemoObjectsStage()
{
    TInteractiveObjectsView::Shutdown();
    if (ownsModels_)
        TInteractiveObjectsModel::Free();
}

void DemoObjectsStage::fill()
{
    namespace View = TInteractiveObjectsView;
    for (int32_t i = 0; i < int32_t(std::size(kObjects)); ++i)
        View::AttachObject(i, TInteractiveObjectsModel::GetObject(0, i));

    // The lantern breathes while lit and goes out over a second; it takes
    // clicks on its body only.
    TInteractiveObjectLook lit = look("anims/lantern_lit", 48.0, 72.0, true);
    lit.fadeIn = 1.0;
    View::SetObjectLook(0, 0, 0, lit);
    View::AddObjectParticleEffect(0, 0, "particles/glow.psysl", 0.0);
    TInteractiveObjectLook dim = look("demo/lantern_dim", 48.0, 72.0);
    dim.fadeOut = 1.0;
    View::SetObjectLook(0, 1, 0, dim);
    View::SetObjectMask(0, 160, 430, 10, "demo/lantern_mask", 0, 0);

    // The candle flickers with sparks that stop at once when it is blown
    // out; the blown-out candle has a line of text under it.
    TInteractiveObjectLook burning = look("anims/candle", 16.0, 6.0, true);
    burning.particlesImmediateStop = 1;
    View::SetObjectLook(1, 0, 0, burning);
    View::AddObjectParticleEffect(1, 0, "particles/sparks.psysl", 0.0);
    TInteractiveObjectLook out = look("demo/candle_out", 16.0, 6.0);
    copyTextBounded(out.textKey, "demo/candle_out", "DemoObjectsStage");
    copyTextBounded(out.textFont, "state", "DemoObjectsStage");
    out.textX = 560.0;
    out.textY = 630.0;
    out.textWidth = 160.0;
    out.textHeight = 24.0;
    out.horizontalAlignment = 1;
    View::SetObjectLook(1, 1, 0, out);

    // The key lights up under the pointer; taken, it dims (the dimmed look
    // fades in while the lying one fades out).
    TInteractiveObjectLook lying = look("demo/key", 0.0, 0.0);
    lying.fadeIn = 0.6;
    View::SetObjectLook(2, 0, 0, lying);
    View::SetObjectLook(2, 0, 1, look("demo/key_over", 0.0, 0.0));
    TInteractiveObjectLook dimmed = look("demo/key_dim", 0.0, 0.0);
    dimmed.fadeOut = 0.6;
    View::SetObjectLook(2, 1, 0, dimmed);

    // The feather sways about its quill and can be dragged.
    TInteractiveObjectLook feather = look("anims/feather_object", 30.0, 60.0, true);
    feather.draggable = 1;
    View::SetObjectLook(3, 0, 0, feather);
}

void DemoObjectsStage::setCandleSparksEnabled(bool enabled)
{
    if (SceneObject2d* candle = TInteractiveObjectsView::GetSlot(1).GetData(0).GetSprite())
        ParticleMesh::setGeneratorsEnabled(candle, enabled);
}

void DemoObjectsStage::onLeftButtonDown(RenderWnd&, uint32_t, uint32_t)
{
    pressed_ = true;
    leftHeld_ = true;
}

void DemoObjectsStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    leftHeld_ = false;
    clicked_ = true;
    clickX_ = int32_t(x);
    clickY_ = int32_t(y);
}

void DemoObjectsStage::onRightButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    rightClicked_ = true;
    rightX_ = int32_t(x);
    rightY_ = int32_t(y);
}

void DemoObjectsStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    const int32_t x = int32_t(window_.getLastMouseX());
    const int32_t y = int32_t(window_.getLastMouseY());
    namespace View = TInteractiveObjectsView;
    View::SetMousePosition(x, y);
    View::SetHover(x, y, leftHeld_ ? 1 : 0);
    if (pressed_)
        View::SetLeftButtonPressed();
    if (clicked_)
        View::SetLeftClick(clickX_, clickY_);
    if (rightClicked_)
        View::SetRightClick(rightX_, rightY_);
    pressed_ = clicked_ = rightClicked_ = false;
    View::Update(dt, true);
    View::Render();
}
