/*
 * Remembers a script and the key of one of its states, and forwards events to the script under
 * that key.
 */
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"

#include "logger/logger.h"

LuaFsmInst::LuaFsmInst(LuaFsm* fsm) : fsm_(fsm) {}

LuaFsmInst::~LuaFsmInst() = default;

uint32_t LuaFsmInst::setState(const char* name)
{
    const uint32_t key = LuaFsm::stateKey(name);
    currentState_ = key;
    return key;
}

void LuaFsmInst::executeEvent(const char* eventName, const char* argText)
{
    DEBUG_CHECK(currentState_);
    // Tests whether a key was set, not its value, so a key of zero still counts.
    if (!currentState_ || !fsm_)
        return;
    fsm_->executeEvent(*currentState_, eventName, argText);
}
