#pragma once
// A loaded script: a Lua 5.1 state machine read from a ".lua" file.
//
// The text is split into named script states at every "---"; each state's
// chunk (the text before the first "---" followed by the state's own text)
// runs once in a Lua state of its own, with the math and string libraries and
// the game's exported functions, and defines the state's event functions.
// Game code talks to a script through LuaFsmInst; the resource manager
// (LuaFsmMan) loads one LuaFsm per script and reloads it in place.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "intrusive_ptr/intrusive_ptr.h"

struct lua_State;
class LuaFsmInst;

class LuaFsm : public IntrusivePtrBase {
public:
    // Thrown by State's constructor when its chunk does not compile or run.
    class Exception {};

    // Every run of a chunk or an event handler may take this many Lua
    // instructions (counted every kHookInterval), thousands of times what
    // any script of the game needs; a run past it is stopped with an error.
    static constexpr long kMaxInstructions = 20000000;
    static constexpr int kHookInterval = 1000;

    // One script state and the Lua state its chunk ran in.
    class State : public IntrusivePtrBase {
    public:
        // Opens a Lua state, registers the exports and runs the chunk; throws
        // Exception (logged) when the chunk does not compile or run.
        State(const std::string& name, const std::string& chunk);
        ~State() override;
        State(const State&) = delete;
        State& operator=(const State&) = delete;

        const std::string& getName() const { return name_; }
        lua_State* getLuaState() const { return luaState_; }

    private:
        friend class LuaFsm;
        std::string name_;
        lua_State* luaState_ = nullptr;
        // The last failure of a handler ("event\nmessage"), not logged again.
        std::string lastFailure_;
        // Handlers stopped for running too long: not called again.
        std::set<std::string> stopped_;
    };

    typedef std::map<uint32_t, IntrusivePtr<State>> StateMap;

    ~LuaFsm() override;
    LuaFsm(const LuaFsm&) = delete;
    LuaFsm& operator=(const LuaFsm&) = delete;

    // The "lua" loader: a new script named `name`, or null when the text has
    // no "---".  States that do not compile are logged and left out.
    static LuaFsm* loadFromFile(const char* name, const uint8_t* data, uint32_t size);

    // Takes over the other script's name and states (a reload); the states
    // this one held go when nothing else holds them.
    void assign(const LuaFsm& other);

    // A new instance on this script with no current state; the caller owns it.
    LuaFsmInst* createInst();

    // Sends the event to the state of that key: the global function named
    // after the event is called with the values of `argText` as Lua strings.
    // A missing state or function is ignored; an argument text that is not a
    // list of single-quoted literals and numbers is refused (logged); a Lua
    // error is logged as "Lua: <message>", once while the same handler keeps
    // failing the same way.  A handler that runs past kMaxInstructions is
    // stopped, logged with the script's name, and not called again.
    void executeEvent(uint32_t stateKey, const char* eventName, const char* argText);

    const std::string& getName() const { return name_; }
    const StateMap& getStates() const { return states_; }
    // The state of that name, or null.
    State* findState(const char* name) const;

    // The key a state name is known by: the CRC-32 of the name.
    static uint32_t stateKey(const char* name);

private:
    explicit LuaFsm(const std::string& name);

    std::string name_;
    StateMap states_;
};
