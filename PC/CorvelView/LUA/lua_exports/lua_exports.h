#pragma once
// The native functions every script state can call: the scripts' way to act
// on the game.  Each export checks its arguments' kinds, calls one game
// module and returns 0 or 1 results.  Wrong arguments are logged ("ERROR
// <Name>\n" unless the export has its own text) and the script goes on: no
// export raises a Lua error, so no Lua error unwinds through C++ frames.
//
// Main thread only, inside LuaFsm::executeEvent.

#include <cstddef>

struct lua_State;

namespace LuaExports {

typedef int (*Function)(lua_State* L);

struct Registration {
    const char* name;
    Function function;
};

// The registrations in the order registerAll makes them (one name is
// registered twice, so there is one global less than registrations).
const Registration* registrations(size_t& count);

// Opens the math and string libraries in the state and registers every
// export as a global function.
void registerAll(lua_State* L);

}  // namespace LuaExports
