// The functions scripts call: their registration, argument checks, error
// lines, and the exports whose results a script reads.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>
#include <vector>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/LUA/lua_exports/lua_exports.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/game_globals.h"
#include "math/random.h"
#include "save_folder.h"
#include "test_support/fake_opener.h"
#include "script_state.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {


// Ninety-three entries leave ninety-two globals because ShowVStrike1Tutorial stands twice, at 70
// and 71, and the second registration lands on the same name. The indexes are literal, so an entry
// inserted early in the table shifts the later names and fails these checks.
TEST(LuaExportsTest, RegistersNinetyThreeTimesAsNinetyTwoGlobals)
{
    size_t count = 0;
    const LuaExports::Registration* table = LuaExports::registrations(count);
    ASSERT_EQ(count, 93u);
    EXPECT_STREQ(table[0].name, "ShowText");
    EXPECT_STREQ(table[21].name, "DetectIntersection");
    EXPECT_STREQ(table[46].name, "GetRandom");
    EXPECT_STREQ(table[70].name, "ShowVStrike1Tutorial");
    EXPECT_STREQ(table[71].name, "ShowVStrike1Tutorial");
    EXPECT_STREQ(table[84].name, "ShowBrowser");
    EXPECT_STREQ(table[85].name, "StrSub");
    EXPECT_STREQ(table[92].name, "ShowCredits");

    ScriptState state;
    std::set<std::string> functions;
    std::set<std::string> tables;
    // A nil key starts the walk over the globals. lua_next then takes the previous key from the
    // stack and pushes the next key and value, which puts the name at -2 and its value at -1.
    lua_pushnil(state.get());
    while (lua_next(state.get(), LUA_GLOBALSINDEX) != 0) {
        const std::string name = lua_tostring(state.get(), -2);
        if (lua_type(state.get(), -1) == LUA_TFUNCTION)
            functions.insert(name);
        else if (lua_type(state.get(), -1) == LUA_TTABLE)
            tables.insert(name);
        // Drops only the value; the key has to stay on the stack, as the next lua_next continues
        // from it.
        lua_pop(state.get(), 1);
    }
    // Together with the loop below this is an exact match: ninety-two functions exist and every
    // table name is among them, so no library function such as print can be a global.
    EXPECT_EQ(functions.size(), 92u);
    for (size_t i = 0; i < count; ++i)
        EXPECT_EQ(functions.count(table[i].name), 1u) << table[i].name;
    // Opening Lua's base library would add a table named _G here, so this also shows that it stays
    // closed.
    EXPECT_EQ(tables, (std::set<std::string>{"math", "string"}));
}

// StrSub takes a text, a start counted from zero and a length, unlike Lua's own string.sub, which
// counts from one and takes an end position.
TEST(LuaExportsTest, StrSubCountsFromZeroAndStaysInsideTextAndBuffer)
{
    ScriptState state;
    const std::string longText(300, 'x');
    // Defines the global that the case StrSub(long, 50, 250) reads: 250 characters remain from
    // position 50, yet 199 come back, the most one call returns here.
    state.run("long = string.rep('x', 300)");
    struct Case {
        const char* call;
        std::string expected;
    };
    // A negative start moves to 0 without shortening the length, so -5 with 3 gives "abc". A
    // length past the end is cut to what is left, and a zero or negative one gives "". Numeric
    // strings count as numbers: '1' and '2' on 12345 give "23". A start that is not a number, or a
    // missing length, gives nil instead of a text.
    const Case cases[] = {
        {"StrSub('abcdef', 2, 3)", "cde"},
        {"StrSub('abcdef', 0, 6)", "abcdef"},
        {"StrSub('abcdef', 4, 2.9)", "ef"},
        {"StrSub('abcdef', 2, 0)", ""},
        {"StrSub('abcdef', 2, -4)", ""},
        {"StrSub('abcdef', -5, 3)", "abc"},
        {"StrSub('abcdef', 6, 3)", ""},
        {"StrSub('abcdef', 1e300, 3)", ""},
        {"StrSub('abcdef', 2, 1e300)", "cdef"},
        {"StrSub(long, 50, 250)", std::string(199, 'x')},
        {"StrSub(12345, '1', '2')", "23"},
        {"StrSub('abcdef', 0/0, 2)", "nil"},
        {"StrSub('abcdef', 1)", "nil"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.eval(c.call), c.expected) << c.call;
}

// A refused call must not raise a Lua error, since that would abort the rest of the calling
// script; it writes one fixed line and returns.
TEST(LuaExportsTest, WrongArgumentsLogTheErrorLineAndTheScriptGoesOn)
{
    struct Case {
        const char* call;
        const char* line;
    };
    // The expected lines are exact and do not always follow the export's name: DetectIntersection
    // reports DetectMasksIntersection, TollivexVSVasnetko reports "Vasnetko Wins!", and
    // UnlockCutScene has no line end. 2147483648 is one more than the largest 32-bit signed
    // integer, so it is refused like the infinities.
    const Case cases[] = {
        {"ShowText()", "ERROR ShowText\n"},
        {"ShowDialog('reactive')", "ERROR ShowDialog\n"},
        {"ShowCustomDialog('a', 'b', 'c')", "ERROR ShowCustomDialog\n"},
        {"SetQuillblade('x', 1)", "ERROR SetQuillblade\n"},
        {"SetVisible('x', 'true')", "ERROR SetVisible\n"},
        {"DetectIntersection('a')", "ERROR DetectMasksIntersection\n"},
        {"PlayMusic('theme', 'loud')", "ERROR PlayMusic\n"},
        {"PlayAmbient(true)", "ERROR PlayAmbient\n"},
        {"StopMusic()", "ERROR StopMusic\n"},
        {"SetParameter('a')", "ERROR SetParameter\n"},
        {"TollivexVSVasnetko()", "ERROR Vasnetko Wins!\n"},
        {"UnlockCutScene(false)", "ERROR UnlockCutScene"},
        {"PellucorClickInset('a')", "ERROR PellucorClickInset\n"},
        {"CloseInset('x')", "ERROR CloseInset\n"},
        // Numbers that are no integers are refused before any conversion.
        {"GetRandom(0/0)", "ERROR GetRandom\n"},
        {"GetRandom(1/0)", "ERROR GetRandom\n"},
        {"GetRandom(3e9)", "ERROR GetRandom\n"},
        {"GoToLocation(-1/0)", "ERROR GoToLocation\n"},
        {"SetPosition('door', 0/0, 1)", "ERROR SetPosition\n"},
        {"SetPosition('door', 1, 2147483648)", "ERROR SetPosition\n"},
        {"SetHintEnabled('a', 'b', 1/0)", "ERROR SetHintEnabled\n"},
        {"AddInventoryObjectFromPosition('key', 1e300, 0)", "ERROR AddInventoryObjectFromPosition\n"},
        {"CallLuaFunctionWithDelay('f', 0/0)", "ERROR CallLuaFunctionWithDelay\n"},
    };
    // A new script state and a new capture for each case, so neither an `after` nor an error line
    // left by an earlier call can satisfy the checks.
    for (const Case& c : cases) {
        ScriptState state;
        LogCapture log;
        // run returns the error text, empty when the chunk ran through. The assignment behind the
        // call is reached only if the call came back normally.
        EXPECT_EQ(state.run(std::string(c.call) + "; after = true"), "") << c.call;
        EXPECT_EQ(state.global("after"), "true") << c.call;
        bool found = false;
        // Compares whole lines, not parts of them, so the presence or absence of the final line
        // end counts too. Other lines may be in the log; one match at level 3 is enough.
        for (const LoggedLine& line : log.lines())
            found |= line.level == 3 && line.text == c.line;
        EXPECT_TRUE(found) << c.call;
    }
}

TEST(LuaExportsTest, ArgumentKindsFollowLuaConversions)
{
    ScriptState state;
    LogCapture log;
    // A number passes as text, a numeric string as number; a flag must be a
    // boolean, and a second argument of PlaySfx that is none is ignored.
    EXPECT_EQ(state.run("ShowText(12); PlayMusic('theme', '2'); PlaySfx('click', 'yes'); StopAllMusic('x');"
                        "StopAllAmbients(); PellucorUseVDetectCorrect(1, 2)"),
              "");
    // No line of any level may report an error. What the calls do beyond that is not checked here.
    for (const LoggedLine& line : log.lines())
        EXPECT_EQ(line.text.find("ERROR"), std::string::npos) << line.text;
}

// A constant draw makes the results of GetRandom predictable: 12345 leaves 45 when divided by 100
// and 4 when divided by 7.
int32_t fixedRandom()
{
    return 12345;
}

TEST(LuaExportsTest, GetRandomDrawsFromTheGamesGenerator)
{
    // The source is global to the process, so the previous one is kept and put back at the end.
    // The checks between are EXPECTs, which do not leave the test early and skip that step.
    const RandomSource previous = setRandomSource(&fixedRandom);
    ScriptState state;
    EXPECT_EQ(state.eval("GetRandom(100)"), "45");
    // The fraction is dropped before the draw: a limit of 100 gives 45, while 101 would give 23.
    EXPECT_EQ(state.eval("GetRandom(100.9)"), "45");
    EXPECT_EQ(state.eval("GetRandom('7')"), "4");
    // A limit of zero gives 0 instead of dividing by zero; 0.5 in the next line is cut to the same
    // limit.
    EXPECT_EQ(state.eval("GetRandom(0)"), "0");
    EXPECT_EQ(state.eval("GetRandom(0.5)"), "0");
    setRandomSource(previous);
}

TEST(LuaExportsTest, LogLinesOfTheUtilities)
{
    ScriptState state;
    LogCapture log;
    // With a text argument TollivexVSVasnetko writes two lines, the timer line with its argument
    // and "Tollivex Wins!"; without one it writes the other outcome, as the table of wrong
    // arguments shows.
    state.run("ShowLogWarning('careful'); TollivexVSVasnetko('f'); AddCard('owl'); DumpInventory()");
    EXPECT_TRUE(log.contains("ShowLogWarning: \"careful\"", 3));
    EXPECT_TRUE(log.contains("TLuaTimers::PermissionToComeAboardGrantedShnukums(f)", 3));
    EXPECT_TRUE(log.contains("Tollivex Wins!\n", 3));
    EXPECT_TRUE(log.contains("Card added owl", 3));
    EXPECT_TRUE(log.contains("Call LUA function DumpInventory", 3));
}

// The exports that act on the interactive objects of every level.
class ObjectExportsTest : public ::testing::Test {
protected:
    // Puts the two objects under different first indexes, door in 1 and lamp in 0, so an export
    // that searched only one of them would miss an object. The door gets its state names before
    // SetCurrentState picks one by name; the lamp gets none.
    void SetUp() override
    {
        TInteractiveObjectsModel::Allocate(2);
        door_ = TInteractiveObjectsModel::GetObject(1, 3);
        door_->SetName("door");
        door_->SetStateName(0, "closed");
        door_->SetStateName(1, "open");
        door_->SetCurrentState("closed");
        // The initial and the current position start equal, at 5, 6 on layer 2, so tests can move
        // the door and still know where RestoreInitialPosition must bring it.
        door_->SetInitialPosition(5, 6, 2);
        door_->SetPosition(5, 6, 2);
        lamp_ = TInteractiveObjectsModel::GetObject(0, 0);
        lamp_->SetName("lamp");
        lamp_->SetPosition(100, 200, 7);
    }
    void TearDown() override { TInteractiveObjectsModel::Free(); }

    // Both pointers belong to the model and are dead once TearDown has called Free; the fixture
    // never deletes them.
    TInteractiveObjectModel* door_ = nullptr;
    TInteractiveObjectModel* lamp_ = nullptr;
    ScriptState state_;
};

TEST_F(ObjectExportsTest, StatesAndFlags)
{
    LogCapture log;
    EXPECT_EQ(state_.run("GoToState('door', 'open')"), "");
    EXPECT_TRUE(log.contains("GoToState: door open", 3));
    EXPECT_EQ(state_.eval("GetState('door')"), "open");
    EXPECT_EQ(state_.eval("IsInState('door', 'open')"), "true");
    EXPECT_EQ(state_.eval("IsInState('door', 'Open')"), "false");
    // A state the object lacks changes nothing.
    state_.run("GoToState('door', 'ajar')");
    EXPECT_EQ(state_.eval("GetState('door')"), "open");
    // An object without states reports an empty state name, yet it is not "in" the empty state, so
    // GetState and IsInState must not be treated as interchangeable.
    EXPECT_EQ(state_.eval("GetState('lamp')"), "");
    EXPECT_EQ(state_.eval("IsInState('lamp', '')"), "false");
    state_.run("SetVisible('door', false); SetInteractive('lamp', false)");
    EXPECT_EQ(door_->IsVisible(), 0);
    // Hiding the door leaves it interactive: the two flags are independent.
    EXPECT_EQ(door_->IsInteractive(), 1);
    EXPECT_EQ(lamp_->IsInteractive(), 0);
}

TEST_F(ObjectExportsTest, Positions)
{
    struct Case {
        const char* chunk;
        int32_t x, y, layer;
    };
    // The cases share one door, so each starts where the one before left it. SetPosition names no
    // layer and keeps layer 2, while ImportPosition takes the lamp's layer 7 along with its place;
    // a case added after it starts from layer 7.
    const Case cases[] = {
        {"SetPosition('door', 10.4, 20.6)", 10, 21, 2},
        {"SetPosition('door', -0.7, '3')", 0, 3, 2},
        {"SetPosition('door', -2.7, 8); SavePosition('door'); SetPosition('door', 1, 1); RestorePosition('door')",
         -2, 8, 2},
        {"SetPosition('door', 1, 1); RestoreInitialPosition('door')", 5, 6, 2},
        {"ImportPosition('door', 'lamp')", 100, 200, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(state_.run(c.chunk), "") << c.chunk;
        EXPECT_EQ(door_->GetX(), c.x) << c.chunk;
        EXPECT_EQ(door_->GetY(), c.y) << c.chunk;
        EXPECT_EQ(door_->GetLayer(), c.layer) << c.chunk;
    }
}

TEST_F(ObjectExportsTest, UnknownObjectsAreNamedAndNothingChanges)
{
    struct Case {
        const char* chunk;
        const char* line;
    };
    // ImportPosition is refused when either of its names is unknown, the object to move or the one
    // to copy from.
    const Case cases[] = {
        {"GoToState('ghost', 'open')", "Lua: GoToState: \"ghost\" is not a valid interactive object"},
        {"RestoreInitialPosition('ghost')", "Lua: RestoreInitialPosition: \"ghost\" is not a valid interactive object"},
        {"SavePosition('ghost')", "Lua: SavePosition: \"ghost\" is not a valid interactive object"},
        {"RestorePosition('ghost')", "Lua: RestorePosition: \"ghost\" is not a valid interactive object"},
        {"ImportPosition('ghost', 'door')", "Lua: ImportPosition: \"ghost\" is not a valid interactive object"},
        {"ImportPosition('door', 'ghost')", "Lua: ImportPosition: \"ghost\" is not a valid interactive object"},
        {"SetPosition('ghost', 1, 2)", "Lua: SetPosition: \"ghost\" is not a valid interactive object"},
    };
    // Each call leaves two lines: one from the export, with its own name, and one from the name
    // lookup. The chunk itself still ends without an error.
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(state_.run(c.chunk), "") << c.chunk;
        EXPECT_TRUE(log.contains(c.line, 3)) << c.chunk;
        EXPECT_TRUE(log.contains("Object name of \"ghost\" not found", 3)) << c.chunk;
    }
    // The door was the target of ImportPosition from the ghost, so its unchanged place shows that
    // the refusal comes before any write.
    EXPECT_EQ(door_->GetX(), 5);
    EXPECT_EQ(door_->GetLayer(), 2);
    // State queries on an unknown object give nil, but DetectIntersection gives false. A condition
    // treats both alike; a script comparing with false does not.
    EXPECT_EQ(state_.eval("IsInState('ghost', 'open')"), "nil");
    EXPECT_EQ(state_.eval("GetState('ghost')"), "nil");
    EXPECT_EQ(state_.eval("DetectIntersection('ghost', 'door')"), "false");
}

// The exports that act on the inventory.
class InventoryExportsTest : public ::testing::Test {
protected:
    // The item file is written before the model is initialized. Its element names, key and rope,
    // are the names scripts pass to the exports.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.ok());
        sandbox_.write("inventory/_items.xml",
                       "<inventory_items><key texture=\"key.png\" tooltip=\"k\"/>"
                       "<rope texture=\"rope.png\" tooltip=\"r\"/></inventory_items>");
        TInventoryModel::Initialize();
        gIsEngineRunning = false;
    }
    void TearDown() override { TInventoryModel::Shutdown(); }

    PhysFsSandbox sandbox_;
    ScriptState state_;
};

// Having an item and having found it are separate facts: removal ends the first and keeps the
// second, and an item that was found and removed can be added again.
TEST_F(InventoryExportsTest, AddQueryAndRemoveItems)
{
    LogCapture log;
    EXPECT_EQ(state_.eval("HasInventoryObject('key')"), "false");
    EXPECT_EQ(state_.eval("WasInventoryObjectFound('key')"), "false");
    state_.run("AddInventoryObject('key'); AddInventoryObjectNoFly('rope')");
    EXPECT_TRUE(log.contains("Call LUA function AddInventoryObject", 3));
    EXPECT_TRUE(log.contains("\"key\"", 3));
    // Both items count at once, whether added by the plain export or by the NoFly one.
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 2);
    EXPECT_EQ(state_.eval("HasInventoryObject('rope')"), "true");
    state_.run("RemoveInventoryObject('key')");
    EXPECT_EQ(state_.eval("HasInventoryObject('key')"), "false");
    EXPECT_EQ(state_.eval("WasInventoryObjectFound('key')"), "true");
    state_.run("AddInventoryObjectFromPosition('key', 10, 20)");
    EXPECT_EQ(state_.eval("HasInventoryObject('key')"), "true");
}

TEST_F(InventoryExportsTest, UnknownItemsAreRefused)
{
    const char* exports[] = {"AddInventoryObject",    "AddInventoryObjectNoFly", "RemoveInventoryObject",
                             "HasInventoryObject",    "WasInventoryObjectFound"};
    // Each export puts its own name into the line, so the expected text is built from the name
    // being called.
    for (const char* name : exports) {
        LogCapture log;
        EXPECT_EQ(state_.eval(std::string(name) + "('ghost')"), "nil") << name;
        EXPECT_TRUE(log.contains(std::string("Lua: ") + name + ": \"ghost\" is not a valid inventory object", 3))
            << name;
    }
    // Stands outside the loop because this export also needs two coordinates; without them it
    // would fail on its arguments, not on the item.
    EXPECT_EQ(state_.eval("AddInventoryObjectFromPosition('ghost', 1, 2)"), "nil");
    EXPECT_EQ(TInventoryModel::GetVisibleItemsQuantity(), 0);
}

// The exports that read and write game parameters.
class ParameterExportsTest : public ::testing::Test {
protected:
    // Parameters are static and outlive a test, so they are cleared on both sides. A value left
    // behind would break the check for "none", and a leftover 'browser' parameter could keep
    // ShowBrowser from opening anything.
    void SetUp() override { TGameParameters::Free(); }
    void TearDown() override { TGameParameters::Free(); }

    ScriptState state_;
};

TEST_F(ParameterExportsTest, SetAndGet)
{
    LogCapture log;
    // A parameter that was never set reads as the text "none", not as nil; nil is the answer to an
    // argument that is no name, such as the table below.
    EXPECT_EQ(state_.eval("GetParameter('door')"), "none");
    state_.run("SetParameter('door', 'open'); SetParameter('door', 'shut'); SetParameter('count', 3)");
    EXPECT_EQ(state_.eval("GetParameter('door')"), "shut");
    EXPECT_EQ(state_.eval("GetParameter('count')"), "3");
    // The second SetParameter wrote this line: after the name come the value it replaced and then
    // the new one.
    EXPECT_TRUE(log.contains("-----------------LUA SetParameter \"door\" \"open\" \"shut\"", 6));
    EXPECT_TRUE(log.contains("-----------------LUA GetParameter \"door\" \"shut\"", 6));
    EXPECT_EQ(state_.eval("GetParameter({})"), "nil");
}

TEST_F(ParameterExportsTest, NumbersAreStoredFormattedAndBounded)
{
    struct Case {
        const char* value;
        std::string stored;
    };
    // Values are stored as text with four decimals and at least five characters, hence the two
    // blanks before inf. The text ends after 19 characters, so 1e300 keeps only its leading
    // digits. SetParameter, in contrast, stores the number 3 as plain "3".
    const Case cases[] = {
        {"2.5", "2.5000"},
        {"-1", "-1.0000"},
        {"'7'", "7.0000"},
        {"1e300", std::string("1000000000000000052")},
        {"1/0", "  inf"},
    };
    for (const Case& c : cases) {
        state_.run(std::string("SetNumericParameter('n', ") + c.value + ")");
        EXPECT_EQ(state_.eval("GetParameter('n')"), c.stored) << c.value;
    }
}

TEST_F(ParameterExportsTest, ShowBrowserShowsTheSurveyAddressOnce)
{
    SaveFolder folder;
    folder.useSettings("<game_settings><survey_url value=\"https://example.org/survey\"/></game_settings>");
    FakeOpener opener;
    // The first call leaves 'browser' set to "shown", and the second one then opens nothing.
    state_.run("ShowBrowser(); ShowBrowser()");
    EXPECT_EQ(state_.eval("GetParameter('browser')"), "shown");
    const auto calls = opener.calls(2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::vector<std::string>{"https://example.org/survey"});
    // The settings are static as well, so the address must not remain for the next test.
    TSystemSettings::Clear();
}

// An address that is not a web page is never handed to the opener.
TEST_F(ParameterExportsTest, ShowBrowserSkipsAnythingButAWebAddress)
{
    SaveFolder folder;
    folder.useSettings("<game_settings><survey_url value=\"file:///etc/passwd\"/></game_settings>");
    FakeOpener opener;
    LogCapture log;
    state_.run("ShowBrowser()");
    EXPECT_TRUE(log.contains("not a web address"));
    EXPECT_TRUE(opener.calls(0).empty());
    TSystemSettings::Clear();
}

}  // namespace
