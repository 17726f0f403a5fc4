/*
 * Registers the script loader under "lua" and builds the default script from text in memory with
 * that same loader.
 */
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"

#include <cstring>

#include "logger/logger.h"

namespace {

// The marker line is itself a Lua comment, so the chunk runs and defines no handlers.
const char kDefaultScript[] = "---state01\n";

}  // namespace

LuaFsmMan::LuaFsmMan()
{
    registerLoader("lua", &LuaFsm::loadFromFile, nullptr);
    LuaFsm* fallback = LuaFsm::loadFromFile("default", reinterpret_cast<const uint8_t*>(kDefaultScript),
                                            static_cast<uint32_t>(std::strlen(kDefaultScript)));
    DEBUG_CHECK("default" && fallback);
    defaultResource_ = fallback;
}

LuaFsmMan::~LuaFsmMan() = default;
