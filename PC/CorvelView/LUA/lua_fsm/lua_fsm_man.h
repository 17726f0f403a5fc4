#pragma once
// The resource manager of scripts: ".lua" files by resource path, reloaded in
// place when they change.  Its default script, "default", has one empty state
// "state01", so a script that cannot be loaded ignores every event.
//
// One manager per process (ResourceMan::initialize / shutdown).  Main thread
// only.

#include "CorvelView/LUA/lua_fsm/lua_fsm.h"
#include "engine/resource_man.h"

class LuaFsmMan : public ResourceMan<LuaFsm, LuaFsmMan> {
public:
    LuaFsmMan();
    ~LuaFsmMan() override;

    // The manager, or null when none exists (no debug check).
    static LuaFsmMan* existing() { return resourceMan_; }
};
