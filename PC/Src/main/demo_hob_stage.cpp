#include "demo_hob_stage.h"

#include <algorithm>
#include <string>

#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "engine/render_system.h"
#include "engine/render_wnd.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"

namespace {

const char* const kFolder = "episode01/hiddenobjects/attic/";

std::string attic(const char* file)
{
    return std::string(kFolder) + file;
}

}  // namespace

DemoHobStage::DemoHobStage(RenderWnd& window)
    : scene_(new Scene2d(window, "attic", true)), last_(std::chrono::steady_clock::now())
{
    // What the attic's HOB file will say, filled in here as its reader will.
    THiddenObjectsManager::SetLabelFonts("hob_found", "hob_not_found");
    coins_.SetName("hob_attic/coin");
    coins_.SetInstanceCount(3);
    const int at[3][2] = {{kFirstCoinX, kFirstCoinY}, {820, 675}, {930, 635}};
    for (int32_t i = 0; i < 3; ++i) {
        coins_.SetPartName(i, ("coin" + std::to_string(i)).c_str());
        coins_.GetItemSprite(i)->Set(attic("coin.png").c_str(), at[i][0], at[i][1], 0);
        coins_.GetFxSprite(i)->Set(attic("coin_fx.png").c_str(), at[i][0] - 8, at[i][1] - 8, -1);
        coins_.AddFoundEffectName(i, attic("found.psysl").c_str());
    }
    coins_.SetFxFadeOutTime(2.5);
    coins_.CreateStateMachine(attic("attic").c_str());
    coins_.SetStateMachineState("idle");
    coins_.Create(*scene_);
    // The list of objects to find: one line, above the coins.
    coins_.GetLabel()->setPosition(700.0f, 606.0f, -10.0f);
    window.attachInputHandler(this, false);
}

DemoHobStage::~DemoHobStage()
{
    coins_.ReleaseSprites();
    coins_.Release();
}

void DemoHobStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    coins_.Update(dt);
    scene_->update(dt);
    RenderSystem::instance()->clear(kClearDepth, 0, 1.0f);
    scene_->render();
}

void DemoHobStage::onLeftButtonDown(RenderWnd&, uint32_t x, uint32_t y)
{
    const int32_t part = coins_.HitTest(static_cast<int32_t>(x), static_cast<int32_t>(y));
    if (part == THobGameObject::kNoPart)
        return;
    coins_.CountClick();
    coins_.SetFound(part, 1);
    coins_.OnClick();
}
