// The hidden-object games: the HOB list and HOB files read into the
// manager's tables, the rounds' fixed and drawn slots, finishing rounds, the
// round scripts, the save blobs through a save, a restart and a load, and on
// the device the round's objects shown at scene entry, the hint and the
// sample attic.

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/HiddenObjects/hidden_objects_manager.h"
#include "CorvelView/HiddenObjects/hidden_objects_scene.h"
#include "CorvelView/HiddenObjects/hidden_objects_xml_parser.h"
#include "CorvelView/HiddenObjects/hob_game_object.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/Localization/string_base.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "engine/font_man.h"
#include "engine/scene_object2d.h"
#include "engine/scene_ortho.h"
#include "engine/texture_man.h"
#include "engine/texture_mask.h"
#include "engine_dx/render_system_dx.h"
#include "engine_dx/scripted_display.h"
#include "math/random.h"
#include "save_folder.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace M = THiddenObjectsManager;
namespace P = THiddenObjectsXmlParser;

namespace {

// The folder belongs to episode 1, which SetUp selects before anything is read.
const char kList[] = "episode01/hiddenobjects/hob_list.xml";

// A "---name" line opens the handlers of one state, and each handler logs a line the tests look
// for. The state "roundX" matches no round of the HOB, so a test can tell the state chosen by name
// from the round index, which falls back to 0.
const char kRoundScript[] =
    "---round0\n"
    "function onEnter(a) ShowLogWarning('round0 onEnter [' .. a .. ']') end\n"
    "function onComplete(a) ShowLogWarning('round0 onComplete [' .. a .. ']') end\n"
    "---round1\n"
    "function onExit(a) ShowLogWarning('round1 onExit [' .. a .. ']') end\n"
    "---roundX\n"
    "function onEnter(a) ShowLogWarning('roundX onEnter') end\n";

// One part with an item picture at (x, y) of 10 x 10 (any path does on the
// device: a missing file gives the default texture).
std::string part(const char* name, int x, int y)
{
    return std::string("<part name=\"") + name + "\"><part_texture path=\"t/" + name +
           ".png\" /><texture_position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" z=\"0\" /></part>";
}

// There is no part_quantity here, and the reader then gives the object one instance, so setting
// part 0 found completes it.
std::string plain(const char* name, int x, int y)
{
    return std::string("<o name=\"") + name + "\"><parts>" + part(name, x, y) + "</parts></o>";
}

// A HOB: "group0" of a, b, c (objects 0 .. 2), "group_custom" of d
// (object 3); round 0 holds a fixed, one draw and d; round 1 two draws.
std::string sampleHob(const std::string& rounds = "", const std::string& tail = "")
{
    // An s element with an "o" attribute is a fixed slot, one without it is a draw from the group
    // "g". With group0 read first, a, b and c become objects 0, 1 and 2, and d becomes 3.
    const std::string defaultRounds =
        "<r><round box=\"box0\" script=\"hob/rounds\"><s g=\"group0\" o=\"a\" /><s g=\"group0\" />"
        "<s g=\"group_custom\" o=\"d\" /></round>"
        "<round box=\"box1\" script=\"hob/rounds\"><s g=\"group0\" /><s g=\"group0\" /></round></r>";
    // The tail lands after the rounds and before the closing tag, where the background effects and
    // then the sprites are read. Tests name the effects' element "particles" or "p" and both are
    // read.
    return "<hob f=\"found_font\" n=\"not_found_font\"><groups><group0>" + plain("a", 10, 10) +
           plain("b", 100, 10) + plain("c", 200, 10) + "</group0><group_custom>" + plain("d", 300, 10) +
           "</group_custom></groups><fx><files><e f=\"fx/found.psysl\" /></files><t v=\"3\" /></fx>" +
           (rounds.empty() ? defaultRounds : rounds) + tail + "</hob>";
}

// Gives the whole round in slot order, with -1 for a slot that holds no object, so that a test can
// compare it in one go.
std::vector<int32_t> slots(int32_t hob, int32_t round)
{
    std::vector<int32_t> out;
    for (int32_t i = 0; i < M::GetRoundObjectCount(hob, round); ++i)
        out.push_back(M::GetRoundSlot(hob, round, i));
    return out;
}

// A random source that answers the queued values, then 0, 1, 2 ...
std::vector<int32_t> gQueue;
// SetUp sets this back to 0, but a second load within a test goes on from where the first one
// stopped.
int32_t gCounter = 0;
// A draw that hits a taken object asks again, so the fallback has to rise: a single repeated value
// could offer the same taken object without end.
int32_t queued()
{
    if (gQueue.empty())
        return gCounter++;
    const int32_t value = gQueue.front();
    gQueue.erase(gQueue.begin());
    return value;
}

class HiddenObjectsTest : public ::testing::Test {
protected:
    // The random source has to be in place before a test loads a HOB, because the rounds are drawn
    // while loading. The Lua manager likewise comes before the state machines that rounds and
    // objects create from the script.
    void SetUp() override
    {
        ASSERT_TRUE(sandbox_.ok());
        TSystemSettings::SetCurrentEpisode(1);
        sandbox_.write("hob/rounds.lua", kRoundScript);
        LuaFsmMan::initialize();
        gQueue.clear();
        gCounter = 0;
        setRandomSource(&queued);
        forgetList();
    }
    void TearDown() override
    {
        // The manager is shut down ahead of the Lua manager, since its rounds and objects refer to
        // state machines.
        setRandomSource(nullptr);
        M::Shutdown();
        forgetList();
        LuaFsmMan::shutdown();
    }

    // The HOB list's entries live for the whole process, and a list read
    // sets only those it reaches: none is left from an earlier test's list.
    static void forgetList()
    {
        M::SetHobCount(0);
        // Runs over the full table and not up to the count, since setting the count to 0 does not
        // by itself empty the names and paths. The list test relies on this when it expects an
        // empty path for an entry that was not reached.
        for (int32_t hob = 0; hob < M::kMaxHobs; ++hob) {
            M::SetHobName(hob, "");
            M::SetHobPath(hob, "");
        }
    }

    // Writes the list of one HOB "hob_a" and its file, and reads them.
    void load(const std::string& hob)
    {
        // Both files must exist before the two Initialize calls, and the parser goes first because
        // it sets the HOB count, names and paths. A test that wants certain draws fills gQueue
        // before calling this.
        sandbox_.write(kList, "<hob_list><h name=\"hob_a\" path=\"hob/a.xml\" /></hob_list>");
        sandbox_.write("hob/a.xml", hob);
        P::Initialize();
        M::Initialize();
    }

    SaveFolder folder_;
    PhysFsSandbox sandbox_;
    // Capturing starts when the fixture is constructed, ahead of SetUp, and lines pile up over the
    // whole test. A test that expects a message like an earlier one has to clear the log in
    // between.
    LogCapture log_;
};

// Three states of the list are tried in turn: no file, a second entry without a path, and XML that
// does not parse.
TEST_F(HiddenObjectsTest, TheListStopsAtAnEntryWithoutPathAndKeepsTheEarlierOnes)
{
    P::Initialize();
    EXPECT_EQ(M::GetHobCount(), 0);
    EXPECT_TRUE(log_.contains("THiddenObjectsXmlParser: could not open file \"Episode01/HiddenObjects/hob_list.xml\"", 3));

    sandbox_.write(kList,
                   "<hob_list><h name=\"one\" path=\"hob/one.xml\" /><h name=\"two\" /><h name=\"three\" "
                   "path=\"hob/three.xml\" /></hob_list>");
    P::Initialize();
    EXPECT_TRUE(log_.contains("THiddenObjectsXmlParser: could not parse file \"hob_list.xml\": TiXmlExt::AttributeException caught", 3));
    // The count is that of the listed entries, three, although reading stopped at the second.
    // Entry 2 therefore counts but keeps the empty path that forgetList gave it.
    EXPECT_EQ(M::GetHobCount(), 3);
    EXPECT_STREQ(M::GetHobName(0), "one");
    EXPECT_STREQ(M::GetHobPath(0), "hob/one.xml");
    EXPECT_STREQ(M::GetHobPath(2), "");

    // The h element is not closed here, so the document itself is malformed, unlike the list
    // above, which parses but lacks an attribute.
    sandbox_.write(kList, "<hob_list><h name=\"one\" path=\"hob/one.xml\"></hob_list>");
    // The message expected below is the beginning of the one already logged for the missing path,
    // so without the clear the check would pass on the old line.
    log_.clear();
    EXPECT_EQ(P::GetHOBScenesQuantity(), 0);
    EXPECT_TRUE(log_.contains("THiddenObjectsXmlParser: could not parse file \"hob_list.xml\": ", 3));
}

TEST_F(HiddenObjectsTest, ObjectsTakeTheirOptionalChildrenOnlyInOrder)
{
    // "plain" has none of the optional children, "short" promises three parts and brings two, and
    // "masked" has requires_drag, part_quantity and script in that order. The parts of "masked"
    // are called q with an attribute n, and still their names are read.
    const std::string objects =
        "<hob f=\"x\" n=\"y\"><groups><group0>"
        "<o name=\"plain\"><parts>" + part("p", 0, 0) + "</parts></o>"
        "<o name=\"short\"><part_quantity v=\"3\" /><parts>" + part("s0", 0, 0) + part("s1", 0, 0) + "</parts></o>"
        "<o name=\"masked\"><requires_drag v=\"1\" /><part_quantity v=\"2\" /><script f=\"hob/rounds\" s=\"round1\" />"
        "<parts><q n=\"m0\"><part_texture path=\"t/item.png\" /><mask_position x=\"1\" y=\"2\" z=\"3\" /></q>"
        "<q n=\"m1\"><fx_texture path=\"t/fx.png\" /><fx_position x=\"4\" y=\"5\" z=\"6\" />"
        "<particles><e f=\"fx/own.psysl\" /></particles></q></parts></o>"
        "</group0></groups><fx><files><e f=\"fx/found.psysl\" /></files><t v=\"3\" /></fx></hob>";
    load(objects);
    EXPECT_TRUE(log_.contains("HOB PARSER ERROR: Item parameter parts doesn't equal real parts quantity!", 3));
    ASSERT_EQ(M::GetObjectsQuantity(), 3);
    EXPECT_STREQ(M::GetFoundFont(), "x");
    EXPECT_STREQ(M::GetNotFoundFont(), "y");

    THobGameObject* plainObject = M::GetObject(0, 0);
    EXPECT_EQ(plainObject->GetName(), "plain");
    EXPECT_EQ(plainObject->GetInstanceCount(), 1);
    EXPECT_FALSE(plainObject->IsDraggable());
    EXPECT_EQ(plainObject->GetStateMachine(), nullptr);
    EXPECT_TRUE(plainObject->GetItemSprite(0)->IsDefined());

    EXPECT_EQ(M::GetObject(0, 1)->GetInstanceCount(), 3) << "the count of part_quantity stays";

    THobGameObject* masked = M::GetObject(0, 2);
    EXPECT_TRUE(masked->IsDraggable());
    ASSERT_NE(masked->GetStateMachine(), nullptr);
    // The state named in the script element's "s" is set while loading, with no round entered yet.
    EXPECT_EQ(masked->GetStateMachine()->getCurrentState().value_or(0), LuaFsm::stateKey("round1"));
    EXPECT_EQ(masked->GetPartName(0), "m0");
    // The item's path is dropped and its stray position skipped.
    EXPECT_FALSE(masked->GetItemSprite(0)->IsDefined());
    // Part m0 gives a mask position but no mask texture, and the position alone does not define
    // the sprite.
    EXPECT_FALSE(masked->GetMaskSprite(0)->IsDefined());
    const TSceneSprite* fx = masked->GetFxSprite(1);
    ASSERT_TRUE(fx->IsDefined());
    EXPECT_STREQ(fx->texturePath, "t/fx.png");
    // Packs the three coordinates into one number: 4, 5 and 6 give 400 + 50 + 6 = 456, so a
    // swapped or missing value shows.
    EXPECT_EQ(fx->x * 100 + fx->y * 10 + fx->z, 456);
    EXPECT_EQ(masked->GetFxFadeOutTime(), 3.0);
}

// A part quantity of 0 drops the object, and those after it move up: b is third in the file but
// becomes object 1. Its requires_drag must not carry over to b either. The fixed slot naming the
// dropped object stays at -1, giving {-1, 1}.
TEST_F(HiddenObjectsTest, AnObjectOfNoPartsIsLeftOutAndItsSlotStaysEmpty)
{
    load("<hob f=\"x\" n=\"y\"><groups><group0>" + plain("a", 0, 0) +
         "<o name=\"none\"><requires_drag v=\"1\" /><part_quantity v=\"0\" /><parts>" + part("n0", 0, 0) +
         "</parts></o>" + plain("b", 0, 0) +
         "</group0></groups><fx><files /><t v=\"3\" /></fx>"
         "<r><round box=\"b\" script=\"hob/rounds\"><s g=\"group0\" o=\"none\" /><s g=\"group0\" o=\"b\" />"
         "</round></r></hob>");
    EXPECT_TRUE(log_.contains("THiddenObjectsXmlParser: HOB 0 object \"none\" has part quantity 0", 3));
    ASSERT_EQ(M::GetObjectsQuantity(), 2);
    EXPECT_EQ(M::GetObject(0, 1)->GetName(), "b");
    EXPECT_FALSE(M::GetObject(0, 1)->IsDraggable());
    EXPECT_EQ(slots(0, 0), (std::vector<int32_t>{-1, 1}));
}

TEST_F(HiddenObjectsTest, ParticleEntriesHonourPreTimeOnlySecondAndZSecondOrThird)
{
    load(sampleHob("",
                   "<particles><e f=\"a.psysl\" Z=\"-7\" pre_time=\"2\" /><e f=\"b.psysl\" pre_time=\"1.5\" Z=\"-9\" />"
                   "<e f=\"c.psysl\" /></particles>"
                   "<sprites><s><t p=\"t/frame.png\" /><at x=\"1\" y=\"2\" z=\"-5\" /></s>"
                   "<s><t p=\"t/exit.png\" /><at x=\"900\" y=\"8\" /></s></sprites>"));
    ASSERT_EQ(M::GetParticlesQuantity(), 3);
    // The attributes of a come as Z, pre_time, so its pre_time stands third and is ignored,
    // leaving 0. Those of b come as pre_time, Z, and both count. With neither given, c gets the
    // defaults 0 and -40.
    struct Case {
        const char* file;
        double preTime;
        double z;
    } const cases[] = {{"a.psysl", 0.0, -7.0}, {"b.psysl", 1.5, -9.0}, {"c.psysl", 0.0, -40.0}};
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_STREQ(M::GetParticleName(i), cases[i].file);
        EXPECT_EQ(M::GetParticlePreTime(i), cases[i].preTime) << i;
        EXPECT_EQ(M::GetParticleZ(i), cases[i].z) << i;
    }
    EXPECT_TRUE(M::GetHobSprite(0)->IsDefined());
    EXPECT_EQ(M::GetHobSprite(0)->z, -5);
    EXPECT_FALSE(M::GetHobSprite(1)->IsDefined()) << "a position with two attributes is refused";
}

TEST_F(HiddenObjectsTest, FixedSlotsAreTakenOnceAndUnknownNamesLeaveTheSlotEmpty)
{
    load(sampleHob("<r><round box=\"b\" script=\"hob/rounds\"><s g=\"group0\" o=\"b\" /><s g=\"group0\" o=\"b\" />"
                   "<s g=\"group0\" o=\"nothing\" /><s g=\"group_custom\" o=\"d\" /></round></r>"));
    // The second slot asks for b again and stays empty because the first has taken it, the third
    // names an unknown object, and the last takes d, object 3.
    EXPECT_EQ(slots(0, 0), (std::vector<int32_t>{1, -1, -1, 3}));
    EXPECT_TRUE(log_.contains("names no object \"nothing\"", 3));
    EXPECT_TRUE(M::IsRoundPrepared(0, 0));
    // The file has one round, so round 1 has nothing to prepare.
    EXPECT_FALSE(M::IsRoundPrepared(0, 1));
}

TEST_F(HiddenObjectsTest, DrawsNeverRepeatAnObjectAndAnExhaustedGroupLeavesTheSlotEmpty)
{
    // Round 0: "a" fixed (0), then draws of 0 (taken), 0, 1 -> "b".  Round 1:
    // 0 -> "a", then 0, 0 ... until 2 -> "c".
    gQueue = {0, 0, 1, 0, 0, 0, 2};
    load(sampleHob());
    EXPECT_EQ(slots(0, 0), (std::vector<int32_t>{0, 1, 3}));
    // Taken objects are tracked per round: a is fixed in round 0 and can still be drawn in round
    // 1.
    EXPECT_EQ(slots(0, 1), (std::vector<int32_t>{0, 2}));

    // Four draws from a pool of three and two from missing groups.
    M::Shutdown();
    // Queued ahead of load, which does the drawing. The three values take a, b and c, so the
    // fourth draw finds the pool used up and has to give -1 instead of asking for ever. The groups
    // "nowhere" and "empty" do not exist, which ends the same way.
    gQueue = {0, 1, 2};
    load(sampleHob("<r><round box=\"b\" script=\"hob/rounds\"><s g=\"group0\" /><s g=\"group0\" />"
                   "<s g=\"group0\" /><s g=\"group0\" /><s g=\"nowhere\" /><s g=\"empty\" /></round></r>"
                   "<p /><sp />"));
    const std::vector<int32_t> drawn = slots(0, 0);
    // An assertion, because the checks below index up to slot 5.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[2], 2);
    EXPECT_EQ(drawn[3], -1);
    EXPECT_EQ(drawn[4], -1);
    EXPECT_EQ(drawn[5], -1);
    EXPECT_TRUE(log_.contains("group \"group0\" has no object left to draw", 3));
    EXPECT_TRUE(log_.contains("group \"nowhere\" has no object left to draw", 3));
}

TEST_F(HiddenObjectsTest, FileQueriesCountRoundsAndGroupsAndDrawMembers)
{
    // These queries go back to the file by HOB index. A round, group or HOB that is not there
    // answers 0 or an empty name and is not a failure.
    load(sampleHob());
    EXPECT_EQ(P::GetHiddenObjectsQuantityFromXml(0, 0), 3);
    EXPECT_EQ(P::GetHiddenObjectsQuantityFromXml(0, 3), 0);
    EXPECT_EQ(P::GetGroupElementsQuantity(0, "group0"), 3);
    EXPECT_EQ(P::GetGroupElementsQuantity(0, "group_none"), 0);
    // Set after load, so that the rounds' draws do not use it up. The value is reduced to the
    // group's size: 5 modulo 3 is 2, the third member, c.
    gQueue = {5};
    EXPECT_EQ(P::GetRandomObjectFromGroup(0, "group0"), "c");
    EXPECT_EQ(P::GetRandomObjectFromGroup(0, "group_none"), "");
    EXPECT_EQ(P::GetGroupElementsQuantity(7, "group0"), 0);
}

TEST_F(HiddenObjectsTest, UnknownNamesMeanHobZeroRoundZeroAndGoToHobRequestsTheScene)
{
    sandbox_.write(kList,
                   "<hob_list><h name=\"hob_a\" path=\"hob/a.xml\" /><h name=\"hob_b\" path=\"hob/b.xml\" /></hob_list>");
    sandbox_.write("hob/a.xml", sampleHob());
    sandbox_.write("hob/b.xml", sampleHob());
    P::Initialize();
    M::Initialize();
    TCorvelModel& model = TCorvelGame::Instance().GetModel();

    // The round name matches no round, so the index becomes 0, while the script state is still set
    // by the name given. That is why the onEnter of roundX runs below and not that of round0.
    M::GoToHob("hob_b", "roundX");
    EXPECT_EQ(M::GetCurrentHob(), 1);
    EXPECT_EQ(M::GetCurrentRound(), 0);
    EXPECT_EQ(model.GetRequestedState(), GameState::HiddenObjectsScene);
    EXPECT_EQ(model.IsReloadRequested(), 0);
    ASSERT_NE(M::GetRoundStateMachine(1, 0), nullptr);
    EXPECT_EQ(M::GetRoundStateMachine(1, 0)->getCurrentState().value_or(0), LuaFsm::stateKey("roundX"));
    M::RunRoundEnterEvent();
    EXPECT_TRUE(log_.contains("roundX onEnter"));

    // An unknown HOB plays the one before, while finishing records HOB 0.
    M::GoToHob("hob_nowhere", "round1");
    EXPECT_EQ(M::GetCurrentHob(), 1);
    EXPECT_EQ(M::GetCurrentRound(), 1);
    // Unknown names are looked up as HOB 0 round 0, which is not finished yet. After the last
    // SetHOBFinished below the same question answers true.
    EXPECT_FALSE(M::IsHobFinished("hob_nowhere", "nothing"));
    // Finishing looks the HOB up by name and so records 0 for the unknown one, although the
    // current index is still 1. The checks below confirm it: hob_a has round1 finished and hob_b
    // does not.
    M::SetHOBFinished();
    EXPECT_TRUE(log_.contains("HOB 0 round 1 is finished", 3));
    EXPECT_TRUE(M::IsHobFinished("hob_a", "round1"));
    EXPECT_FALSE(M::IsHobFinished("hob_b", "round1"));
    // Goes by the same name lookup, for round 1 of HOB 1 has not been recorded.
    EXPECT_TRUE(M::IsCurrentRoundFinished());
    M::GoToHob("hob_a", "round0");
    M::SetHOBFinished();
    EXPECT_TRUE(M::IsHobFinished("hob_nowhere", "nothing")) << "HOB 0 round 0";
}

TEST_F(HiddenObjectsTest, ACompletedRoundAnswersTrueOnceAndSendsItsEvents)
{
    load(sampleHob());
    M::GoToHob("hob_a", "round0");
    M::RunRoundEnterEvent();
    EXPECT_TRUE(log_.contains("round0 onEnter []"));
    EXPECT_FALSE(M::IsRoundComplete());
    // Walks the slots of the current round and sets each instance of their objects found. The
    // lookup by slot index works here because round 0 of the sample has no empty slot.
    for (int32_t slot = 0; slot < M::GetRoundObjectCount(0, 0); ++slot) {
        THobGameObject* object = M::GetObject(0, M::GetRoundObjectIndex(slot));
        for (int32_t i = 0; i < object->GetInstanceCount(); ++i)
            object->SetFound(i, 1);
    }
    // The call that answers true also records the round as finished and clears the found flags, so
    // the answer must be used when it comes: asking again gives false.
    EXPECT_TRUE(M::IsRoundComplete());
    EXPECT_FALSE(M::IsRoundComplete());
    EXPECT_TRUE(M::IsHobFinished("hob_a", "round0"));
    EXPECT_FALSE(M::GetObject(0, 0)->IsFound(0)) << "finishing clears the HOB's found flags";
    EXPECT_STREQ(M::GetRoundMessageBox(), "box0");
    // True sends onComplete and false sends onExit, to the script state of the round last entered.
    M::RunRoundEvent(true);
    EXPECT_TRUE(log_.contains("round0 onComplete []"));

    M::GoToHob("hob_a", "round1");
    M::RunRoundEvent(false);
    EXPECT_TRUE(log_.contains("round1 onExit []"));
    M::GetObject(0, 1)->SetFound(0, 1);
    M::ResetRound();
    EXPECT_FALSE(M::GetObject(0, 1)->IsFound(0));
    // A reset does more than clear found flags: the round also loses its prepared slots.
    EXPECT_FALSE(M::IsRoundPrepared(0, 1));
}

TEST_F(HiddenObjectsTest, BlobsRestoreSlotsAndFoundFlagsAfterARestart)
{
    // Round 0: a, b, d; round 1: b, c.  Both rounds hold "b".
    gQueue = {1, 1, 2};
    load(sampleHob());
    ASSERT_EQ(slots(0, 0), (std::vector<int32_t>{0, 1, 3}));
    ASSERT_EQ(slots(0, 1), (std::vector<int32_t>{1, 2}));
    // Finishing comes before the found flag is set on c, since finishing clears the flags and
    // would wipe it.
    M::GoToHob("hob_a", "round1");
    M::SetHOBFinished();
    M::GetObject(0, 2)->SetFound(0, 1);
    // The two calls hand over the finished table and the rounds' blobs, and Save then writes the
    // file. Called after Save, they would come too late for it.
    M::SaveFinished();
    M::SaveRounds();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string saved = SaveFolder::read(folder_.savePath());
    EXPECT_NE(saved.find("<hobs_game_indexes01>"), std::string::npos);
    // The digits are HOB, round and slot, so hob_011 holds the found flags of HOB 0, round 1, slot
    // 1. Slots count from 0, hence hob_003 would be a fourth slot of round 0 and hob_012 a third
    // of round 1.
    EXPECT_NE(saved.find("<hob_011>"), std::string::npos);
    EXPECT_EQ(saved.find("<hob_003>"), std::string::npos) << "round 0 has three slots";
    EXPECT_EQ(saved.find("<hob_012>"), std::string::npos) << "round 1 has two slots";
    // Round 0's "b" was saved found, round 1's (saved later) not found: the
    // later blob wins.
    SaveFolder::write(folder_.savePath(),
                      saved.substr(0, saved.find("<hob_001>")) + "<hob_001>01000000" +
                          std::string(72, '0') + saved.substr(saved.find("</hob_001>")));

    M::Shutdown();
    // Round 0 now gets a, c, d and round 1 gets c, a.
    gQueue = {2, 2, 0};  // a different draw for the restart
    P::Initialize();
    M::Initialize();
    // If the new draw happened to equal the saved one, the checks after loading would prove
    // nothing.
    ASSERT_NE(slots(0, 1), (std::vector<int32_t>{1, 2}));
    // Load reads the file first, and the two calls after it then copy the finished table and the
    // rounds into the manager.
    ASSERT_TRUE(TSaveLoadView::Load());
    M::LoadFinished();
    M::LoadRounds();
    EXPECT_EQ(slots(0, 0), (std::vector<int32_t>{0, 1, 3}));
    EXPECT_EQ(slots(0, 1), (std::vector<int32_t>{1, 2}));
    EXPECT_TRUE(M::IsHobFinished("hob_a", "round1"));
    EXPECT_FALSE(M::IsHobFinished("hob_a", "round0"));
    // Object c is held by round 1 alone, so no other blob overrides its flag.
    EXPECT_TRUE(M::GetObject(0, 2)->IsFound(0));
    EXPECT_FALSE(M::GetObject(0, 1)->IsFound(0));
    EXPECT_FALSE(M::GetObject(0, 0)->IsFound(0));
}

TEST_F(HiddenObjectsTest, AnEditedSaveLoadsOnlySlotsOfTheHobsObjectsAndBlobsOfTheirSize)
{
    load(sampleHob());
    // Kept for the last check, where the refused blob must leave the freshly drawn slots as they
    // were.
    const std::vector<int32_t> round1 = slots(0, 1);
    // Slot 0 names object 4 (the HOB has four), slot 1 -2, slot 2 object 3.
    std::string indexes = "04000000FEFFFFFF03000000";
    // Fills the table up to its twelve slots with -1, so the blob has the right size, 12 times 8
    // hex digits, and is judged slot by slot. Object 4 is just past the last valid index 3, and
    // FEFFFFFF reads as -2 with the low byte first.
    for (int i = 3; i < 12; ++i)
        indexes += "FFFFFFFF";
    // The finished table and the slots of round 1 hold two bytes each, too short for their tables,
    // and are refused as a whole.
    SaveFolder::write(folder_.savePath(),
                      "<root><hobs_finished>0100</hobs_finished><hobs_game_indexes00>" + indexes +
                          "</hobs_game_indexes00><hobs_game_indexes01>0000</hobs_game_indexes01></root>");
    ASSERT_TRUE(TSaveLoadView::Load());
    M::LoadFinished();
    M::LoadRounds();
    EXPECT_FALSE(M::IsHobFinished("hob_a", "round0")) << "a finished table of another size is refused";
    EXPECT_EQ(M::GetRoundSlot(0, 0, 0), -1);
    EXPECT_EQ(M::GetRoundSlot(0, 0, 1), -1);
    EXPECT_EQ(M::GetRoundSlot(0, 0, 2), 3);
    EXPECT_TRUE(log_.contains("saved HOB 0 round 0 slot 0 names object 4 of 4, left empty", 3));
    EXPECT_EQ(slots(0, 1), round1) << "a slot table of another size is refused";
}

TEST_F(HiddenObjectsTest, TablesRefuseWhatDoesNotFit)
{
    std::string list = "<hob_list>";
    // Each table gets one entry more than it holds: 11 HOBs for 10, 5 rounds for 4, 13 slots for
    // 12 and 6 effects for 5. The surplus is dropped with a log line and the earlier entries stay.
    for (int i = 0; i < 11; ++i)
        list += "<h name=\"h" + std::to_string(i) + "\" path=\"hob/a.xml\" />";
    sandbox_.write(kList, list + "</hob_list>");
    std::string rounds = "<r>";
    for (int r = 0; r < 5; ++r) {
        rounds += "<round box=\"b\" script=\"hob/rounds\">";
        for (int s = 0; s < 13; ++s)
            rounds += "<s g=\"group_custom\" o=\"d\" />";
        rounds += "</round>";
    }
    std::string particles = "<p>";
    for (int i = 0; i < 6; ++i)
        particles += "<e f=\"p" + std::to_string(i) + ".psysl\" />";
    sandbox_.write("hob/a.xml", sampleHob(rounds + "</r>", particles + "</p>"));
    P::Initialize();
    M::Initialize();
    EXPECT_EQ(M::GetHobCount(), 10);
    EXPECT_STREQ(M::GetHobName(9), "h9");
    EXPECT_EQ(M::GetRoundObjectCount(0, 0), 12);
    // Round 3 is the last one kept. All its slots ask for d, so slot 0 gets object 3 and slot 1
    // finds it taken.
    EXPECT_EQ(M::GetRoundSlot(0, 3, 0), 3);
    EXPECT_EQ(M::GetRoundSlot(0, 3, 1), -1);
    EXPECT_EQ(M::GetParticlesQuantity(), 5);
    for (const char* line : {"11 HOBs listed, only the first 10 kept", "has more than 4 rounds", "has 13 slots",
                             "has 5 background effects, \"p5.psysl\" left out"})
        EXPECT_TRUE(log_.contains(line, 3)) << line;
}

// On the device: items created in a scene, so that entry shows the round's
// objects and the hint finds the centres of the items left.
class HiddenObjectsSceneTest : public HiddenObjectsTest {
protected:
    void SetUp() override
    {
        HiddenObjectsTest::SetUp();
        // The adapter has to be scripted before the render system starts, as it is what the device
        // is created on.
        scriptSingleModeAdapter(1024, 768);
        RenderSystemDX::initialize(L"Hidden objects", 0, 0, 1024, 768);
        system_ = RenderSystemDX::instance();
        ASSERT_NE(system_->getDevice(), nullptr);
        // Attached before a test creates items, so that the mask manager is told of their textures
        // as they load.
        TextureMan::instance()->attachILLoadCallback(TextureMaskMan::instance(), false);
        FontMan::initialize();
        StringBase::initialize();
        TFonts::Initialize();
        scene_ = new Scene2d(*system_->getWindow(0), "hidden objects", true);
    }
    void TearDown() override
    {
        // Sprites are released while the manager and the scene still exist. The loop covers the
        // whole object table, so it does not depend on how many objects the test loaded.
        for (int32_t i = 0; i < M::kMaxObjects; ++i)
            M::GetObject(M::GetCurrentHob(), i)->ReleaseSprites();
        HiddenObjectsTest::TearDown();
        // The labels in the scene use fonts, so the scene goes before the fonts and their manager.
        delete scene_;
        TFonts::Shutdown();
        StringBase::shutdown();
        FontMan::shutdown();
        // TearDown also runs when SetUp stopped at an assertion, and then there may be no render
        // system to take down.
        if (system_) {
            TextureMan::instance()->detachILLoadCallback(TextureMaskMan::instance());
            RenderSystemDX::shutdown();
        }
        d3d9test::clearScriptedAdapters();
    }

    // Creates the objects of the current HOB, so GoToHob has to be called first.
    void createObjects()
    {
        for (int32_t i = 0; i < M::GetObjectsQuantity(); ++i)
            M::GetObject(M::GetCurrentHob(), i)->Create(*scene_);
    }
    // Needs createObjects first, since the item's scene object does not exist before that.
    static bool shown(int32_t object)
    {
        return M::GetObject(M::GetCurrentHob(), object)->GetItemSprite(0)->object->isEnabled();
    }

    RenderSystemDX* system_ = nullptr;
    Scene2d* scene_ = nullptr;
};

TEST_F(HiddenObjectsSceneTest, EntryHidesOnlyTheUndrawnObjectsOfTheDrawingGroup)
{
    // Round 0's value is queued as well because load draws both rounds, in file order.
    gQueue = {1, 0, 2};  // round 0 draws b, round 1 a, then c
    load(sampleHob());
    M::GoToHob("hob_a", "round1");
    createObjects();
    M::ShowRoundObjects();
    // Round 1 holds a and c. Since d is not in that round either, what keeps it shown is that the
    // round does not draw from its group.
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1)) << "b of group0 was not drawn";
    EXPECT_TRUE(shown(2));
    EXPECT_TRUE(shown(3)) << "group_custom stays in the picture";
}

TEST_F(HiddenObjectsSceneTest, TheHintAnswersTheCentreOfAnItemLeftToFind)
{
    load(sampleHob());
    M::GoToHob("hob_a", "round0");
    createObjects();
    // Round 0 holds a (0), b (1) and d (3); a is found.
    M::GetObject(0, 0)->SetFound(0, 1);
    const SceneObject2d* b = M::GetObject(0, 1)->GetItemSprite(0)->object;
    // The picture is the default texture, so its width is read here and not written as a number.
    const float width = b->getWidth();
    // Two items are left, b and d, and 2 modulo 2 is 0, which picks the first, b.
    gQueue = {2};
    Vector3 at;
    ASSERT_TRUE(M::GetHintPosition(at));
    for (const char* line : {"[03] HINT THiddenObjectsScene: HOB index 0", "[04] HINT THiddenObjectsScene: Round index 0",
                             "[05] HINT THiddenObjectsScene: not found objects quantity 2",
                             "[12] HINT THiddenObjectsScene: not found object name b instanceIndex 0",
                             "[12] HINT THiddenObjectsScene: not found object name d instanceIndex 0",
                             "[06] HINT THiddenObjectsScene: position index of not found objects 0",
                             "[07] HINT THiddenObjectsScene: position of not found objects X:"})
        EXPECT_TRUE(log_.contains(line, 3)) << line;
    // Half the width is taken in whole pixels: a width of 33 would add 16, not 16.5.
    EXPECT_EQ(at.x, 100.0f + static_cast<float>(static_cast<int>(width) / 2));

    M::GetObject(0, 1)->SetFound(0, 1);
    M::GetObject(0, 3)->SetFound(0, 1);
    // A value no hint would leave there, to show that a failed call does not touch the result.
    at = Vector3(-1.0f, -1.0f, -1.0f);
    EXPECT_FALSE(M::GetHintPosition(at)) << "nothing is left to find";
    EXPECT_EQ(at.x, -1.0f);
}

TEST_F(HiddenObjectsSceneTest, TheSampleAtticHasItsPoolRoundsEffectsAndSigns)
{
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // The last argument appends the folder to the search path, so files in the sandbox are found
    // first.
    ASSERT_NE(PHYSFS_mount((std::string(source) + "/content").c_str(), nullptr, 1), 0);
    P::Initialize();
    M::Initialize();
    // No line from the parser may appear at all, so a mere warning about the sample content fails
    // the test too.
    EXPECT_FALSE(log_.contains("THiddenObjectsXmlParser"));
    EXPECT_FALSE(log_.contains("HOB PARSER ERROR"));
    ASSERT_EQ(M::GetHobCount(), 1);
    EXPECT_STREQ(M::GetHobName(0), "hob_attic");
    // The pool holds exactly what round 0 draws (the coins, the button and
    // the vase), so every start deals the same round, and the vase shows in
    // that round only; the second round's trinkets come after it.
    const int32_t pool = P::GetGroupElementsQuantity(0, "group0");
    EXPECT_EQ(pool, 3);
    EXPECT_EQ(M::GetObjectsQuantity(), pool + 2);
    const int32_t vaseIndex = 2;
    THobGameObject* vase = M::GetObject(0, vaseIndex);
    EXPECT_TRUE(vase->IsDraggable());
    // Its outline, where the shards go, is drawn: a hint may point there.
    EXPECT_TRUE(vase->GetItemSprite(0)->IsDefined());
    EXPECT_FALSE(vase->IsFoundForHint(0));
    for (int32_t round = 0; round < 2; ++round) {
        const std::vector<int32_t> held = slots(0, round);
        EXPECT_GE(held.size(), 2u);
        for (int32_t index : held)
            EXPECT_NE(index, -1) << "round " << round;
        ASSERT_NE(M::GetRoundStateMachine(0, round), nullptr);
    }
    // The order matters here, since slots follow the round's entries: the vase, object 2, stands
    // in the middle slot.
    EXPECT_EQ(slots(0, 0), (std::vector<int32_t>{0, vaseIndex, 1})) << "round 0: coins, vase, button";
    EXPECT_EQ(slots(0, 1), (std::vector<int32_t>{3, 4})) << "round 1: bead, thimble";
    EXPECT_GT(M::GetObject(0, 0)->GetFxFadeOutTime(), 0.0);
    EXPECT_EQ(M::GetParticlesQuantity(), 1);
    EXPECT_TRUE(M::GetHobSprite(0)->IsDefined());
    EXPECT_TRUE(M::GetHobSprite(1)->IsDefined());
    M::GoToHob("hob_attic", "round1");
    M::RunRoundEnterEvent();
    EXPECT_TRUE(log_.contains("attic round1 onEnter"));
}

}  // namespace
