#include "CorvelView/LUA/lua_fsm/lua_fsm.h"

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <vector>

#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "logger/logger.h"
#include "name/name.h"

namespace {

const char kMarker[] = "---";
const size_t kMarkerLength = 3;

bool endsName(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The instructions a running call may still take, per Lua state, innermost
// call last: a handler may send events that run other states, or its own.
struct Budget {
    lua_State* state;
    long left;
    bool exhausted;
};
std::vector<Budget> gBudgets;

void countHook(lua_State* L, lua_Debug*)
{
    for (auto it = gBudgets.rbegin(); it != gBudgets.rend(); ++it) {
        if (it->state != L)
            continue;
        it->left -= LuaFsm::kHookInterval;
        if (it->left <= 0) {
            it->exhausted = true;
            luaL_error(L, "ran more than %d instructions and was stopped", int(LuaFsm::kMaxInstructions));
        }
        return;
    }
}

// A protected call of the function and arguments on top of the stack within
// the instruction budget; `exhausted` tells whether the budget stopped it.
int boundedCall(lua_State* L, int arguments, bool& exhausted)
{
    gBudgets.push_back({L, LuaFsm::kMaxInstructions, false});
    const int result = lua_pcall(L, arguments, 0, 0);
    exhausted = gBudgets.back().exhausted;
    gBudgets.pop_back();
    return result;
}

const char* errorText(lua_State* L)
{
    const char* message = lua_tostring(L, -1);
    return message ? message : "(error object is not a string)";
}

}  // namespace

LuaFsm::State::State(const std::string& name, const std::string& chunk) : name_(name)
{
    luaState_ = luaL_newstate();
    DEBUG_CHECK(luaState_);
    if (!luaState_) {
        LOG_MESSAGE(3, "Error while compiling Lua state %s", name_.c_str());
        throw Exception();
    }
    LuaExports::registerAll(luaState_);
    lua_sethook(luaState_, countHook, LUA_MASKCOUNT, kHookInterval);
    bool exhausted = false;
    if (luaL_loadstring(luaState_, chunk.c_str()) != 0 || boundedCall(luaState_, 0, exhausted) != 0) {
        LOG_MESSAGE(3, "Error while compiling Lua state %s: %s", name_.c_str(), errorText(luaState_));
        lua_close(luaState_);
        luaState_ = nullptr;
        throw Exception();
    }
}

LuaFsm::State::~State()
{
    if (luaState_)
        lua_close(luaState_);
}

LuaFsm::LuaFsm(const std::string& name) : name_(name) {}

LuaFsm::~LuaFsm() = default;

uint32_t LuaFsm::stateKey(const char* name)
{
    return crc32OfString(name ? name : "");
}

LuaFsm* LuaFsm::loadFromFile(const char* name, const uint8_t* data, uint32_t size)
{
    // The text ends at its first zero byte, as a C text would.
    const char* bytes = reinterpret_cast<const char*>(data);
    const std::string text(bytes, data ? strnlen(bytes, size) : 0);
    const size_t first = text.find(kMarker);
    if (first == std::string::npos)
        return nullptr;

    // Uncounted until the caller takes it.
    std::unique_ptr<LuaFsm> fsm(new LuaFsm(name ? name : ""));
    const std::string prefix = text.substr(0, first);
    size_t begin = first;
    while (begin != std::string::npos) {
        const size_t next = text.find(kMarker, begin + kMarkerLength);
        const std::string stateText =
            text.substr(begin, next == std::string::npos ? std::string::npos : next - begin);
        size_t nameEnd = kMarkerLength;
        while (nameEnd < stateText.size() && !endsName(stateText[nameEnd]))
            ++nameEnd;
        const std::string stateName = stateText.substr(kMarkerLength, nameEnd - kMarkerLength);
        try {
            // A later state of the same name replaces the earlier one.
            fsm->states_[stateKey(stateName.c_str())] = new State(stateName, prefix + stateText);
        } catch (const Exception&) {
            LOG_MESSAGE(3, "Error while compiling Lua script %s", fsm->name_.c_str());
        }
        begin = next;
    }
    return fsm.release();
}

void LuaFsm::assign(const LuaFsm& other)
{
    if (&other == this)
        return;
    name_ = other.name_;
    states_ = other.states_;
}

LuaFsmInst* LuaFsm::createInst()
{
    return new LuaFsmInst(this);
}

LuaFsm::State* LuaFsm::findState(const char* name) const
{
    auto it = states_.find(stateKey(name));
    return it != states_.end() ? it->second.get() : nullptr;
}

void LuaFsm::executeEvent(uint32_t stateKey, const char* eventName, const char* argText)
{
    auto it = states_.find(stateKey);
    if (it == states_.end() || !eventName)
        return;
    // Held for the call: a handler may send events that end up replacing
    // this script's states.
    const IntrusivePtr<State> state = it->second;
    lua_State* L = state->getLuaState();
    if (!L || state->stopped_.count(eventName) != 0)
        return;
    const int top = lua_gettop(L);
    lua_getfield(L, LUA_GLOBALSINDEX, eventName);
    if (lua_type(L, -1) != LUA_TFUNCTION) {
        lua_settop(L, top);
        return;
    }
    // The values reach the handler as strings, never as code.
    std::vector<std::string> values;
    if (!LuaEventArgs::parse(argText, values)) {
        LOG_MESSAGE(3, "Lua: event %s refused: its arguments are not quoted values: %s", eventName,
                    argText ? argText : "(null)");
        lua_settop(L, top);
        return;
    }
    if (!lua_checkstack(L, static_cast<int>(values.size()) + 1)) {
        LOG_MESSAGE(3, "Lua: event %s refused: too many arguments", eventName);
        lua_settop(L, top);
        return;
    }
    for (const std::string& value : values)
        lua_pushlstring(L, value.data(), value.size());
    bool exhausted = false;
    if (boundedCall(L, static_cast<int>(values.size()), exhausted) != 0) {
        // A handler that keeps failing the same way (one called every frame)
        // is logged once; one stopped for running too long is not called
        // again, so the game goes on at its pace.
        const std::string message = errorText(L);
        const std::string failure = std::string(eventName) + '\n' + message;
        if (exhausted) {
            LOG_MESSAGE(3, "Lua: script %s state %s: %s stopped, it ran more than %ld instructions; it is not called "
                           "again",
                        name_.c_str(), state->getName().c_str(), eventName, kMaxInstructions);
            state->stopped_.insert(eventName);
        } else if (failure != state->lastFailure_) {
            LOG_MESSAGE(3, "Lua: %s (script %s state %s, %s)", message.c_str(), name_.c_str(),
                        state->getName().c_str(), eventName);
        }
        state->lastFailure_ = failure;
    } else if (!state->lastFailure_.empty() &&
               state->lastFailure_.compare(0, std::strlen(eventName) + 1, std::string(eventName) + '\n') == 0) {
        state->lastFailure_.clear();
    }
    lua_settop(L, top);
}
