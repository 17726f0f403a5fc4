#pragma once
// A Lua state as the game's scripts get it (the exports registered), for
// tests that run script text and read its globals back.

#include <lua.hpp>

#include <string>

#include "CorvelView/LUA/lua_exports/lua_exports.h"

// A Lua state as scripts get it.
class ScriptState {
public:
    ScriptState() : L_(luaL_newstate()) { LuaExports::registerAll(L_); }
    ~ScriptState() { lua_close(L_); }
    ScriptState(const ScriptState&) = delete;
    ScriptState& operator=(const ScriptState&) = delete;

    lua_State* get() const { return L_; }

    // Runs the chunk; the Lua error message, or "" when it ran through.
    std::string run(const std::string& chunk)
    {
        if (luaL_loadstring(L_, chunk.c_str()) == 0 && lua_pcall(L_, 0, 0, 0) == 0)
            return "";
        std::string message = lua_tostring(L_, -1) ? lua_tostring(L_, -1) : "?";
        lua_pop(L_, 1);
        return message;
    }
    // A global as text: "nil", "true"/"false", or the string or number.
    std::string global(const char* name)
    {
        lua_getfield(L_, LUA_GLOBALSINDEX, name);
        std::string out = "nil";
        if (lua_type(L_, -1) == LUA_TBOOLEAN)
            out = lua_toboolean(L_, -1) ? "true" : "false";
        else if (lua_isstring(L_, -1))
            out = lua_tostring(L_, -1);
        lua_pop(L_, 1);
        return out;
    }
    // Evaluates the expression into the global r and returns it.
    std::string eval(const std::string& expression)
    {
        const std::string error = run("r = " + expression);
        return error.empty() ? global("r") : "error: " + error;
    }

private:
    lua_State* L_;
};
