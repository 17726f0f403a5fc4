/*
 * Forwards left-button releases over the scene's sprites to a Lua state machine and advances the
 * delayed script calls once per frame. The scene is held by reference and must outlive this stage.
 */
#include "demo_script.h"

#include <algorithm>
#include <string>

#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/LuaTimers/lua_timers.h"
#include "engine/render_wnd.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"

DemoScriptStage::DemoScriptStage(RenderWnd& window, Scene2d& scene)
    : scene_(scene), last_(std::chrono::steady_clock::now())
{
    // Without the script manager or the script, script_ stays null and clicks are ignored;
    // render() still steps the timers.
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
    // A release at 120, 45 over a sprite of group name "star3" joins "star3", "120" and "45".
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
}
