#include "demo_script.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"

namespace {

// The lantern's alpha while dimmed.
const float kDimmedLantern = 0.2f;

}  // namespace

DemoScriptStage::DemoScriptStage(RenderWnd& window, Scene2d& scene)
    : scene_(scene), last_(std::chrono::steady_clock::now())
{
    if (LuaFsmMan* scripts = LuaFsmMan::instance()) {
        if (LuaFsm* fsm = scripts->loadResource("demo/demo")) {
            script_.reset(fsm->createInst());
            script_->setState("demo");
        }
    }
    window.attachInputHandler(this, false);
}

DemoScriptStage::~DemoScriptStage() = default;

void DemoScriptStage::onLeftButtonUp(RenderWnd&, uint32_t x, uint32_t y)
{
    SceneObject2d* picked = scene_.pick(x, y);
    if (!picked || !script_)
        return;
    const std::string args = LuaEventArgs::join(
        {picked->getName().getGroupName(), std::to_string(x), std::to_string(y)});
    script_->executeEvent("onLMouseUp", args.c_str());
}

void DemoScriptStage::render()
{
    const auto now = std::chrono::steady_clock::now();
    const double dt = std::min(std::chrono::duration<double>(now - last_).count(), 0.5);
    last_ = now;
    TLuaTimers::Update(dt);
    const bool dimmed = std::strcmp(TGameParameters::GetParameter("lantern"), "dim") == 0;
    if (dimmed == lanternDimmed_)
        return;
    auto* lantern = dynamic_cast<SceneObject2d*>(scene_.getRoot()->findByName(Name<SceneNode>("lantern")));
    if (!lantern)
        return;
    // The breathing animation writes the lantern's alpha every frame: it
    // rests while the lantern is dimmed, and the glow around it goes out.
    lanternDimmed_ = dimmed;
    lantern->setAnimationsEnabledRecursive(!dimmed);
    if (dimmed)
        lantern->setAlphaBase(kDimmedLantern);
    if (SceneNode* glow = scene_.getRoot()->findByName(Name<SceneNode>("glow")))
        glow->setEnabled(!dimmed);
}
