// Scripts as state machines: splitting a text into states, sending events,
// the argument texts, the manager's default script and reload in place.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "CorvelView/LUA/lua_fsm/lua_event_args.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Despite its name, loadFromFile gets the script's bytes from memory here; the name only labels
// the script, for instance in log lines. The result is null when the text holds no state marker.
IntrusivePtr<LuaFsm> load(const std::string& text, const char* name = "test")
{
    return IntrusivePtr<LuaFsm>(
        LuaFsm::loadFromFile(name, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size())));
}

// Reads the recorder script below CORVEL_SOURCE_DIR, or below the working directory if that is not
// set. A file that cannot be opened gives an empty text, which load turns into null, so the
// fixture's SetUp reports it.
std::string recorderScript()
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/CorvelView/lua/recorder.lua", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts the scripts logged through ShowLogWarning, in order.
std::vector<std::string> warnings(const LogCapture& log)
{
    // The line for 'careful' has 25 characters: 17 of head, 7 of text and the closing quote. The
    // length 25 - 17 - 1 leaves the 7 of the text.
    std::vector<std::string> out;
    const std::string head = "ShowLogWarning: \"";
    for (const LoggedLine& line : log.lines())
        if (line.text.compare(0, head.size(), head) == 0)
            out.push_back(line.text.substr(head.size(), line.text.size() - head.size() - 1));
    return out;
}

// Sends one event through a fresh instance in `state`.
void send(LuaFsm& fsm, const char* state, const char* event, const char* args)
{
    // The instance lives for this one event only. What the handler changed stays in the state,
    // which belongs to the script, so a later send sees it.
    std::unique_ptr<LuaFsmInst> inst(fsm.createInst());
    inst->setState(state);
    inst->executeEvent(event, args);
}

// The text before the first marker runs once for each state, in that state's own globals. A raises
// its x from 1 to 2 and then to 3, while B in between still sees 1.
TEST(LuaFsmTest, PrefixRunsIndependentlyInEveryState)
{
    auto fsm = load("x = 1\n"
                    "---A\nfunction onE() x = x + 1 ShowLogWarning('A' .. x) end\n"
                    "---B\nfunction onE() ShowLogWarning('B' .. x) end\n");
    ASSERT_TRUE(fsm);
    EXPECT_EQ(fsm->getStates().size(), 2u);
    LogCapture log;
    send(*fsm, "A", "onE", "''");
    send(*fsm, "B", "onE", "''");
    send(*fsm, "A", "onE", "''");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"A2", "B1", "A3"}));
}

TEST(LuaFsmTest, MarkersCutTheTextWhereverTheyStand)
{
    struct Case {
        const char* text;
        std::vector<std::string> states;
    };
    // A name runs from the marker to the next white space, so a tab or a carriage return ends it
    // as a line feed does, and a marker at the very end of the text still makes a state.
    const Case cases[] = {
        // A blank after the marker: the state has the empty name.
        {"--- word\nf = 1\n", {""}},
        {"---A\tx = 1\n---B\r\n---C", {"A", "B", "C"}},
        // The marker inside a comment cuts there: A's chunk ends in an open
        // long comment and does not compile; the rest is a state "".
        {"---A\nfunction f() end --[[ note --- rest ]]\n", {""}},
        // Four hyphens: the state's name starts with the fourth.
        {"----x\n", {"-x"}},
        // The later of two equal names wins (one state).
        {"---A\n---A\n", {"A"}},
    };
    for (const Case& c : cases) {
        auto fsm = load(c.text);
        ASSERT_TRUE(fsm) << c.text;
        std::vector<std::string> names;
        for (const auto& [key, state] : fsm->getStates()) {
            // The map is keyed by a value computed from the name, so lookups and this table have
            // to use the same stateKey.
            EXPECT_EQ(key, LuaFsm::stateKey(state->getName().c_str()));
            names.push_back(state->getName());
        }
        // The map's order follows the keys, not the names, so the names are sorted before
        // comparing; the expected lists are written in sorted order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.states) << c.text;
    }
    // Without a marker there is no state to hold the code, so loading gives null. Two hyphens are
    // an ordinary comment.
    EXPECT_FALSE(load("x = 1 -- no marker\n"));
    EXPECT_FALSE(load(""));
}

TEST(LuaFsmTest, AStateThatDoesNotCompileIsLeftOutAndLogged)
{
    LogCapture log;
    // Bad fails on its syntax. Raises compiles, but its chunk indexes nil when it is run during
    // loading. Both are left out with the same kind of line, and the script as a whole still loads
    // with Good.
    auto fsm = load("---Good\nfunction onE() ShowLogWarning('good') end\n"
                    "---Bad\nfunction (\n"
                    "---Raises\nlocal t = nil\nt.x = 1\n",
                    "scripts/broken");
    ASSERT_TRUE(fsm);
    EXPECT_NE(fsm->findState("Good"), nullptr);
    EXPECT_EQ(fsm->findState("Bad"), nullptr);
    EXPECT_EQ(fsm->findState("Raises"), nullptr);
    EXPECT_TRUE(log.contains("Error while compiling Lua state Bad: [string ", 3)) << "Lua's own message";
    EXPECT_TRUE(log.contains("Error while compiling Lua state Raises", 3));
    EXPECT_TRUE(log.contains("Error while compiling Lua script scripts/broken", 3));
    send(*fsm, "Good", "onE", "''");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"good"}));
}

// A state's chunk runs during loading, so the endless loop in Loads is stopped there and the state
// is dropped. In S only the handlers loop or fail, so S itself loads.
TEST(LuaFsmTest, EndlessLoopsAreStoppedAndRepeatedFailuresLoggedOnce)
{
    LogCapture log;
    auto fsm = load("---Loads\nwhile true do end\n"
                    "---S\nfunction onUpdate() while true do end end\n"
                    "function onFail() local t = nil; t.x = 1 end\n"
                    "function onOther() ShowLogWarning('still here') end\n",
                    "scripts/endless");
    ASSERT_TRUE(fsm);
    EXPECT_EQ(fsm->findState("Loads"), nullptr);
    EXPECT_TRUE(log.contains("Error while compiling Lua state Loads: ", 3));
    EXPECT_TRUE(log.contains("ran more than 20000000 instructions and was stopped", 3));

    std::unique_ptr<LuaFsmInst> inst(fsm->createInst());
    inst->setState("S");
    // Drops the lines from loading, which also report a stop, so that the counts below cover the
    // events alone.
    log.clear();
    // Three frames, as a game loop would send them: without the limits on stopping and logging
    // each message would appear three times.
    for (int frame = 0; frame < 3; ++frame) {
        inst->executeEvent("onUpdate", "");
        inst->executeEvent("onFail", "");
    }
    // Only the stopped handler is barred; the other handlers of the same state go on working.
    inst->executeEvent("onOther", "");
    int stopped = 0, failed = 0;
    for (const LoggedLine& line : log.lines()) {
        // A position of 0 ties the match to the start of the line. The comparison yields 0 or 1,
        // so adding it counts the lines.
        stopped += line.text.find("Lua: script scripts/endless state S: onUpdate stopped") == 0;
        failed += line.text.find("attempt to index") != std::string::npos &&
                  line.text.find("(script scripts/endless state S, onFail)") != std::string::npos;
    }
    EXPECT_EQ(stopped, 1) << "stopped once, then never called again";
    EXPECT_EQ(failed, 1) << "the same failure every frame is logged once, with its script, state and event";
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"still here"}));
}

TEST(LuaFsmTest, OnlyMathAndStringAndTheExportsAreOpen)
{
    // Each missing library function is nil as a global, so the script can test for it without
    // raising an error. It prints "closed" only if all seven are nil.
    auto fsm = load("---S\nfunction onE()\n"
                    "  ShowLogWarning(string.format('%d', math.floor(2.5)))\n"
                    "  ShowLogWarning((print == nil and pairs == nil and tostring == nil and require == nil\n"
                    "    and io == nil and os == nil and loadstring == nil) and 'closed' or 'open')\n"
                    "end\n");
    ASSERT_TRUE(fsm);
    LogCapture log;
    send(*fsm, "S", "onE", "''");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"2", "closed"}));
}

// Each test gets its own fixture and so loads the script anew; that is why the counters in the
// expected texts start at #1. A failed ASSERT in SetUp keeps the test body from running with a
// null script.
class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fsm_ = load(recorderScript(), "tests/recorder");
        ASSERT_TRUE(fsm_);
    }
    IntrusivePtr<LuaFsm> fsm_;
};

// The recorder writes each argument as s: and its text, or - if it is missing, then a count kept
// by the state. Both '12' and the bare 3 arrive as strings.
TEST_F(RecorderTest, EventsReachTheCurrentStateWithTheirValuesAsTexts)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    inst->setState("First");
    inst->executeEvent("onEvent", "'door', '12', 3");
    // Two quotes are one empty argument, shown as "s:", while the empty text sent to Second below
    // passes no argument at all.
    inst->executeEvent("onEvent", "''");
    inst->setState("Second");
    inst->executeEvent("onEvent", "");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"First onEvent s:door s:12 s:3 #1",
                                                       "First onEvent s: - - #2", "Second onEvent - - - #1"}));
}

TEST_F(RecorderTest, MissingStatesAndHandlersAreIgnoredSilently)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    // Selecting a state the script does not have is accepted; events sent afterwards simply find
    // no handler.
    inst->setState("Nowhere");
    inst->executeEvent("onEvent", "''");
    inst->setState("Second");
    inst->executeEvent("onUnknown", "''");
    // A global that is no function is no handler.
    inst->executeEvent("calls", "''");
    // The whole log must be empty, not just the scripts' warnings: scripts need not define every
    // event, so a missing handler is no error.
    EXPECT_TRUE(log.lines().empty());
}

// onFail counts and writes its line before it fails. The next event shows #2, so the failure does
// not roll back the state's globals.
TEST_F(RecorderTest, AnErrorInAHandlerIsLoggedAndWhatItDidStays)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    inst->setState("First");
    inst->executeEvent("onFail", "'x'");
    inst->executeEvent("onEvent", "''");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"First onFail s:x - - #1", "First onEvent s: - - #2"}));
    EXPECT_TRUE(log.contains("Lua: ", 3));
    EXPECT_TRUE(log.contains("attempt to index", 3));
}

TEST_F(RecorderTest, AnEventBeforeAnyStateGoesNowhere)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    inst->executeEvent("onEvent", "''");
    EXPECT_TRUE(warnings(log).empty());
    // Sending an event before the first setState is logged at level 1, unlike a state name that is
    // merely unknown, which passes silently.
    EXPECT_TRUE(log.contains("currentState_", 1));
}

// The globals belong to the state of the script, not to the instance: the second instance
// continues the count at #2. Data meant for one instance cannot be kept in them.
TEST_F(RecorderTest, InstancesInOneStateShareItsGlobals)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> first(fsm_->createInst());
    std::unique_ptr<LuaFsmInst> second(fsm_->createInst());
    first->setState("First");
    second->setState("First");
    first->executeEvent("onEvent", "'a'");
    second->executeEvent("onEvent", "'b'");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"First onEvent s:a - - #1", "First onEvent s:b - - #2"}));
}

TEST_F(RecorderTest, ArgumentTextsThatAreNotQuotedValuesAreRefused)
{
    // Each would run as code if the text were pasted into a call.
    const char* refused[] = {
        "'x'); ShowLogWarning('injected'); ('",
        "ShowLogWarning('injected')",
        "'a' .. 'b'",
        "'it's'",
        "'unterminated",
        "'a',",
        "'a' 'b'",
        "{}",
        "'\\n'",
        "0x10",
    };
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    inst->setState("First");
    // One instance takes all the texts, but each gets its own capture, so the "refused" line must
    // come from that text.
    for (const char* text : refused) {
        LogCapture log;
        inst->executeEvent("onEvent", text);
        EXPECT_TRUE(warnings(log).empty()) << text;
        EXPECT_TRUE(log.contains("refused", 3)) << text;
    }
}

TEST_F(RecorderTest, QuotedValuesArriveUnchanged)
{
    LogCapture log;
    std::unique_ptr<LuaFsmInst> inst(fsm_->createInst());
    inst->setState("First");
    // join puts a backslash before quotes and backslashes, so it's travels as 'it\'s'. The last
    // value holds a quote, a bracket and a comment mark, and must still arrive as one plain
    // string.
    const std::string args = LuaEventArgs::join({"it's", "back\\slash", "')ShowLogWarning('no')--"});
    inst->executeEvent("onEvent", args.c_str());
    EXPECT_EQ(warnings(log),
              (std::vector<std::string>{"First onEvent s:it's s:back\\slash s:')ShowLogWarning('no')-- #1"}));
}

TEST(LuaEventArgsTest, QuoteJoinAndParse)
{
    // No values still give one empty argument, not an empty text, so a handler called with this
    // receives an empty string and not nil.
    EXPECT_EQ(LuaEventArgs::join({}), "''");
    EXPECT_EQ(LuaEventArgs::join({"a", "it's"}), "'a', 'it\\'s'");
    std::vector<std::string> values;
    // Blanks around values and commas are skipped. Numbers keep their spelling, so -1.5e3 stays
    // that text and is not turned into -1500.
    ASSERT_TRUE(LuaEventArgs::parse(" 'a' ,'b\\\\c',  -1.5e3 , 7, '' ", values));
    EXPECT_EQ(values, (std::vector<std::string>{"a", "b\\c", "-1.5e3", "7", ""}));
    const std::vector<std::string> tricky = {"'", "\\", "\\'", "a, 'b'", "\n\t"};
    // values still holds the five texts of the parse above; the result must equal the new list
    // alone, so parse replaces the old content. Real line feeds and tabs inside a value survive
    // the round trip too.
    ASSERT_TRUE(LuaEventArgs::parse(LuaEventArgs::join(tricky).c_str(), values));
    EXPECT_EQ(values, tricky);
    EXPECT_FALSE(LuaEventArgs::parse(nullptr, values));
    // A number needs digits: an exponent without any, or a lone point, is refused.
    EXPECT_FALSE(LuaEventArgs::parse("1e", values));
    EXPECT_FALSE(LuaEventArgs::parse(".", values));
}

// The manager is global, so each test starts it and shuts it down again. The sandbox is a member
// and is destroyed only after TearDown, so its files outlast the manager.
class LuaFsmManTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.ok());
        LuaFsmMan::initialize();
    }
    void TearDown() override { LuaFsmMan::shutdown(); }

    PhysFsSandbox sandbox_;
};

TEST_F(LuaFsmManTest, AScriptThatDoesNotLoadIsTheDefaultScript)
{
    // This file exists but has no marker, so it fails in parsing, whereas scripts/missing has no
    // file at all. Both must end at the same default object.
    sandbox_.write("scripts/plain.lua", "x = 1\n");
    LogCapture log;
    LuaFsm* missing = LuaFsmMan::instance()->loadResource("scripts/missing");
    LuaFsm* plain = LuaFsmMan::instance()->loadResource("Scripts\\Plain");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing, LuaFsmMan::instance()->getDefaultResource());
    EXPECT_EQ(plain, missing);
    // The replacement keeps its own name and not the one asked for, so callers cannot tell from
    // the name which script failed; the level 2 line is the sign of it.
    EXPECT_EQ(missing->getName(), "default");
    ASSERT_EQ(missing->getStates().size(), 1u);
    EXPECT_EQ(missing->getStates().begin()->second->getName(), "state01");
    EXPECT_TRUE(log.contains("load failed. Replacing with default", 2));
}

// An instance is tied to its state by name. A stands second in the new text and has a new handler,
// and inA finds it without another setState.
TEST_F(LuaFsmManTest, InstancesFollowAnEditedScriptByStateName)
{
    sandbox_.write("scripts/live.lua", "---A\nfunction onE() ShowLogWarning('old A') end\n---B\n");
    LuaFsm* fsm = LuaFsmMan::instance()->loadResource("scripts/live");
    ASSERT_NE(fsm, nullptr);
    std::unique_ptr<LuaFsmInst> inA(fsm->createInst());
    std::unique_ptr<LuaFsmInst> inB(fsm->createInst());
    inA->setState("A");
    inB->setState("B");

    LogCapture log;
    sandbox_.write("scripts/live.lua", "---C\n---A\nfunction onE() ShowLogWarning('new A') end\n");
    // The leading slash makes no difference: the name still reaches the script that was loaded
    // without one.
    LuaFsmMan::instance()->reloadResource("/scripts/live");
    // Reloading refills the existing object instead of making a new one, so pointers and instances
    // held elsewhere stay usable.
    EXPECT_EQ(LuaFsmMan::instance()->loadResource("scripts/live"), fsm);
    inA->executeEvent("onE", "''");
    // State B is gone from the new text, so this event goes nowhere and adds no warning.
    inB->executeEvent("onE", "''");
    EXPECT_EQ(warnings(log), (std::vector<std::string>{"new A"}));

    // Reloaded without a marker: the held script takes the default's content.
    sandbox_.write("scripts/live.lua", "broken\n");
    LuaFsmMan::instance()->reloadResource("/scripts/live");
    EXPECT_NE(fsm->findState("state01"), nullptr);
    EXPECT_EQ(fsm->findState("A"), nullptr);
    inA->executeEvent("onE", "''");
    // The one warning is "new A" from before, still in the same capture; state A no longer exists,
    // so the last event added nothing.
    EXPECT_EQ(warnings(log).size(), 1u);
    // The default script itself is untouched.
    EXPECT_EQ(LuaFsmMan::instance()->getDefaultResource()->getStates().size(), 1u);
}

}  // namespace
