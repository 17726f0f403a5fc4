#pragma once
// One scripted thing's view of a script: the script (kept alive) and the key
// of its current script state.  Game code sends events through it.
//
// Made by LuaFsm::createInst and owned by the caller through a plain
// pointer.  Main thread only.

#include <cstdint>
#include <optional>

#include "CorvelView/LUA/lua_fsm/lua_fsm.h"
#include "intrusive_ptr/intrusive_ptr.h"

class LuaFsmInst : public IntrusivePtrBase {
public:
    explicit LuaFsmInst(LuaFsm* fsm);
    ~LuaFsmInst() override;
    LuaFsmInst(const LuaFsmInst&) = delete;
    LuaFsmInst& operator=(const LuaFsmInst&) = delete;

    // Makes the state of that name current and returns its key; the script
    // need not have it (events then go nowhere).
    uint32_t setState(const char* name);
    // Sends the event to the current state (LuaFsm::executeEvent).  Before
    // any setState the debug check "currentState_" fails and nothing runs.
    void executeEvent(const char* eventName, const char* argText);

    LuaFsm* getFsm() const { return fsm_.get(); }
    const std::optional<uint32_t>& getCurrentState() const { return currentState_; }

private:
    IntrusivePtr<LuaFsm> fsm_;
    std::optional<uint32_t> currentState_;
};
