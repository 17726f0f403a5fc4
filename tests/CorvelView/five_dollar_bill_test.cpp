// The five-dollar-bill puzzle played through the dispatcher on a device-less
// window: the file and the puzzles it refuses, the glue, turning and dropping
// the pieces, the skip bar, the reward and the saved state, and the search
// for a loose piece's resting place on its own.  The HUD, the
// journal and the sound effects are stand-ins defined here, linked ahead of
// the game library, whose own definitions the linker passes over.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelController/GameStates/Minigames/five_dollar_bill_resting.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/five_dollar_bill_box.h"
#include "CorvelView/Minigames/five_dollar_bill_piece.h"
#include "CorvelView/Minigames/five_dollar_bill_puzzle.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/progress_indicator.h"
#include "engine/scene_object2d.h"
#include "math/random.h"
#include "puzzle_fixture.h"
#include "save_folder.h"

namespace {

bool gOverHud = false;
int gDrops = 0;
// The sound effects played, by name.
std::vector<std::string> gSounds;

}  // namespace

namespace TSoundPlayer {

void PlaySfx(const char* name, bool)
{
    gSounds.push_back(name);
}

}  // namespace TSoundPlayer

namespace THudView {

void InitializeForMinigame() {}
bool UpdateForMinigame(double) { return false; }
void ShutdownForMinigame() {}
void Render() {}
void SetInput(int32_t, int32_t, int32_t) {}
int32_t IsCursorOverHud() { return gOverHud ? 1 : 0; }
void DropDraggedItem()
{
    ++gDrops;
    TCursorView::DropHeldItem();
}

}  // namespace THudView

namespace TJournalView {

bool Update(double) { return false; }
bool IsShown() { return false; }
void Render() {}

}  // namespace TJournalView

namespace {

const std::string kFolder = "episode01/minigames/fivedollarbill/";

// The shuffle's draws: 0, 1, 2, ... so piece 0 takes the first layout
// position turned by 90 degrees (draws 0 and 1), piece 1 the second one
// upright (draw 2 hits the used piece 0, 3 gives piece 1, 4 the angle 0).
int32_t gDraw = 0;
int32_t countingSource()
{
    return gDraw++;
}

// The puzzle file: the bill covers the screen above y 600; the board is
// 300 x 200 at (300, 200); the exit is 100 x 60 at (300, 380), half over
// the board; pieces are 40 x 40 turning about their centres, resting at
// (100, 100) and (900, 100), belonging at (400, 300) and (500, 300).
std::string puzzleFile(int32_t step = 90, int32_t layoutCount = 2, int32_t pieceCount = 2)
{
    std::string layout;
    for (int32_t i = 0; i < layoutCount; ++i)
        layout += i == 0 ? "<p x=\"100\" y=\"100\"/>" : "<p x=\"900\" y=\"100\"/>";
    std::string pieces;
    for (int32_t i = 0; i < pieceCount; ++i)
        pieces += "<piece><t path=\"" + kFolder + "piece\"/><pivot x=\"20\" y=\"20\"/><d x=\"" +
                  std::to_string(400 + 100 * i) + "\" y=\"300\"/></piece>";
    return "<five_follar_bill_puzzle><bg path=\"" + kFolder + "bill\"/><hint path=\"" + kFolder +
           "hint\" x=\"500\" y=\"500\"/><board path=\"" + kFolder + "board\" x=\"300\" y=\"200\"/><exit path=\"" +
           kFolder + "exit\" x=\"300\" y=\"380\"/><done path=\"" + kFolder +
           "board\" x=\"300\" y=\"200\"/><over path=\"" + kFolder + "hint\" x=\"0\" y=\"0\"/><tol v=\"10\"/>" +
           "<step v=\"" + std::to_string(step) + "\"/><layout count=\"2\">" + layout + "</layout><pieces>" +
           pieces +
           "</pieces><puzzle_label><text value=\"t/one\"/><font id=\"plain\"/><position x=\"0\" y=\"0\" z=\"-1\"/>"
           "<size width=\"200\" height=\"30\"/></puzzle_label><complete_label><text value=\"t/two\"/>"
           "<font id=\"plain\"/><position x=\"0\" y=\"500\" z=\"-1\"/><size width=\"200\" height=\"30\"/>"
           "</complete_label></five_follar_bill_puzzle>";
}

// The sample bill's geometry: the table fills the screen under a 56 high
// band, the board is 480 x 220 at (272, 200), the exit strip lies at y 620,
// the tolerance is 25, and the four 240 x 110 pieces, turning about their
// middles, belong on the board's quarters (392, 255), (632, 255),
// (392, 365) and (632, 365).
std::string billFile()
{
    std::string pieces;
    for (int32_t i = 0; i < 4; ++i)
        pieces += "<piece><t path=\"" + kFolder + "wide\"/><pivot x=\"120\" y=\"55\"/><d x=\"" +
                  std::to_string(392 + 240 * (i % 2)) + "\" y=\"" + std::to_string(255 + 110 * (i / 2)) +
                  "\"/></piece>";
    return "<five_follar_bill_puzzle><bg path=\"" + kFolder + "table\"/><hint path=\"" + kFolder +
           "hint\" x=\"472\" y=\"270\"/><board path=\"" + kFolder + "wideboard\" x=\"272\" y=\"200\"/>"
           "<exit path=\"" + kFolder + "strip\" x=\"0\" y=\"620\"/><done path=\"" + kFolder +
           "wideboard\" x=\"272\" y=\"200\"/><over path=\"" + kFolder + "band\" x=\"0\" y=\"0\"/>"
           "<tol v=\"25\"/><step v=\"90\"/><layout count=\"4\"><p x=\"140\" y=\"185\"/>"
           "<p x=\"876\" y=\"185\"/><p x=\"140\" y=\"490\"/><p x=\"876\" y=\"490\"/></layout><pieces>" +
           pieces +
           "</pieces><puzzle_label><text value=\"t/one\"/><font id=\"plain\"/><position x=\"0\" y=\"0\" z=\"-1\"/>"
           "<size width=\"200\" height=\"30\"/></puzzle_label><complete_label><text value=\"t/two\"/>"
           "<font id=\"plain\"/><position x=\"0\" y=\"444\" z=\"-1\"/><size width=\"1024\" height=\"36\"/>"
           "</complete_label></five_follar_bill_puzzle>";
}

// A saved piece of the sample bill: piece `i` with its place on the board,
// placed or not, turned by `rotation`, at (x, y) as it was last drawn and
// resting at (startX, startY).
std::string savedPiece(int32_t i, bool placed, int rotation, int x, int y, int startX, int startY)
{
    return "<piece piece_index=\"" + std::to_string(i) + "\" piece_placed_right=\"" + (placed ? "1" : "0") +
           "\" piece_current_rot=\"" + std::to_string(rotation) + "\" piece_current_x=\"" + std::to_string(x) +
           "\" piece_current_y=\"" + std::to_string(y) + "\" piece_dest_rot=\"0\" piece_dest_x=\"" +
           std::to_string(392 + 240 * (i % 2)) + "\" piece_dest_y=\"" + std::to_string(255 + 110 * (i / 2)) +
           "\" piece_start_x=\"" + std::to_string(startX) + "\" piece_start_y=\"" + std::to_string(startY) + "\"/>";
}

class FiveDollarBillTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        gOverHud = false;
        gDrops = 0;
        gDraw = 0;
        gSounds.clear();
        previousSource_ = setRandomSource(countingSource);
        opaquePicture(kFolder + "bill.png", 1024, 600);
        opaquePicture(kFolder + "hint.png", 20, 20);
        opaquePicture(kFolder + "board.png", 300, 200);
        opaquePicture(kFolder + "exit.png", 100, 60);
        opaquePicture(kFolder + "piece.png", 40, 40);
        opaquePicture(kFolder + "button.png", 80, 30);
        opaquePicture(kFolder + "table.png", 1024, 768);
        opaquePicture(kFolder + "band.png", 1024, 56);
        opaquePicture(kFolder + "wideboard.png", 480, 220);
        opaquePicture(kFolder + "strip.png", 1024, 60);
        opaquePicture(kFolder + "wide.png", 240, 110);
        widgets({20, 20}, {700, 620}, 20, 30, {900, 620});
        rewardBox("reward_five_dollar_bill");
        recorder(kFolder + "gamescript.lua", {"fiveDollar"}, {"onEnter", "onFinish"});
        fs.write("inventory/_items.xml", "<inventory_items><invisi_glue texture=\"g.png\" tooltip=\"g\"/>"
                                         "</inventory_items>");
        TInventoryModel::Initialize();
        TMiniGamesManager::Initialize();
        TFiveDollarBillController::ResetUsedGlueFlag();
        TFiveDollarBillView::ResetSkipStep();
    }
    void TearDown() override
    {
        if (entered_)
            leave();
        TFiveDollarBillView::Unload();
        TInventoryModel::Shutdown();
        TCursorView::DropHeldItem();
        setRandomSource(previousSource_);
        PuzzleFixture::TearDown();
    }

    void load(const std::string& file = puzzleFile())
    {
        fs.write(kFolder + "five_dollar_bill.xml", file);
        TFiveDollarBillView::Load();
    }
    void enter() { PuzzleFixture::enter("pz_five_dollar_bill"); }

    // The sample bill built afresh and the game's save, holding its
    // "five_dollar" section `section`, loaded from `folder` into it.
    void loadSavedBill(SaveFolder& folder, const std::string& section)
    {
        gDraw = 0;
        TFiveDollarBillController::ResetUsedGlueFlag();
        load(billFile());
        ASSERT_TRUE(TFiveDollarBillView::IsBuilt());
        SaveFolder::write(folder.savePath(), "<root><five_dollar>" + section + "</five_dollar></root>");
        ASSERT_TRUE(TSaveLoadView::Load());
        TSaveLoadView::LoadFiveDollar();
    }
    // Takes the piece where it lies and lets it go at (x, y).
    void dragTo(int32_t index, int x, int y)
    {
        TFiveDollarBillPiece& p = *piece(index);
        press(p.startX, p.startY);
        pointAt(x, y);
        frame();
        release(x, y);
    }
    void rightClick(int x, int y)
    {
        pointAt(x, y);
        TInputListener::Instance().onRightButtonDown(*window_, uint32_t(x), uint32_t(y));
        frame();
        TInputListener::Instance().onRightButtonUp(*window_, uint32_t(x), uint32_t(y));
        frame();
    }
    // "invisi_glue" found and in the inventory.
    static void findGlue()
    {
        TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
        TInventoryModel::AddItemToInventory("invisi_glue");
    }
    // The glue carried from the bar and let go over the gold ring (the hint
    // at (500, 500) of the plain puzzle file).
    void applyGlue()
    {
        findGlue();
        TCursorView::SetHeldItem("invisi_glue");
        press(510, 510);
        release(510, 510);
        EXPECT_TRUE(TFiveDollarBillController::IsGlueUsed()) << "the glue let go over the gold ring was not applied";
        closeGlueNote();
    }
    // The glue used brings up its tutorial (each test starts with none seen),
    // which a click made while it is in sight closes.
    void closeGlueNote()
    {
        for (int i = 0; i < 3 && !TTutorialView::IsShown(); ++i)
            frame();
        ASSERT_TRUE(TTutorialView::IsShown()) << "the glue's tutorial did not come";
        // A note counts as seen once it stood on top for three frames; these
        // frames draw nothing else.
        for (int i = 0; i < 3; ++i)
            TTutorialView::Render();
        clickAt(1000, 650);
        EXPECT_FALSE(TTutorialView::IsShown()) << "the glue's tutorial stayed after a click";
    }
    // The sample bill's widgets where the player meets them on its table:
    // Skip at (462, 570) with its gauge growing from (572, 490) to 120
    // high, and Leave moved onto the table at (20, 560); buttons are
    // 80 x 30.  For billFile.
    void widgetsOnTheTable() { widgets({20, 560}, {572, 490}, 16, 120, {462, 570}); }

    // The puzzle's Leave button at `leave`, its skip gauge at `gauge`
    // (`gaugeWidth` wide, growing to `gaugeHeight`) and Skip at `skip`.
    void widgets(std::pair<int, int> leave, std::pair<int, int> gauge, int gaugeWidth, int gaugeHeight,
                 std::pair<int, int> skip)
    {
        const auto at = [](std::pair<int, int> p) {
            return "<position x=\"" + std::to_string(p.first) + "\" y=\"" + std::to_string(p.second) + "\"/>";
        };
        const std::string view = buttonView();
        fs.write(kFolder + "base.gui", "<gui><button id=\"exitPuzzle\">" + at(leave) + view + "</button></gui>");
        fs.write(kFolder + "skip.gui", "<gui><progress id=\"skip_progress\">" + at(gauge) + "<size width=\"" +
                                           std::to_string(gaugeWidth) +
                                           "\"/><file src=\"button.png\"/><views default=\"lerp\">"
                                           "<view progress=\"0\" height=\"1\"/><view progress=\"20\" height=\"" +
                                           std::to_string(gaugeHeight) +
                                           "\"/></views></progress><button id=\"skip_button\">" + at(skip) + view +
                                           "</button></gui>");
    }
    // The box a piece covers where it rests, reckoned in 64 bits so that no
    // place, however far, wraps round onto the table.
    struct Reached {
        int64_t left, top, right, bottom;
        bool Overlaps(const Reached& other) const
        {
            return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
        }
        bool Within(const TFiveDollarBillBox& box) const
        {
            return left >= box.left && right <= box.right && top >= box.top && bottom <= box.bottom;
        }
    };
    static Reached reached(int32_t i)
    {
        int32_t left, up, right, down;
        piece(i)->Reach(left, up, right, down);
        const int64_t x = piece(i)->startX, y = piece(i)->startY;
        return {x - left, y - up, x + right, y + down};
    }
    // Each loose piece of the sample bill lies wholly on its table (y 56 to
    // 620 under the band and above the exit strip), clear of the widgets of
    // widgetsOnTheTable and of every other loose piece's outline, its pivot
    // at least twice the tolerance (50) from each quarter not its own on one
    // axis, drawn where it rests and taken by a press on its middle.
    void expectRestingApart(const std::string& what)
    {
        const TFiveDollarBillBox table{0, 56, 1024, 620};
        const Reached widgets[] = {{462, 570, 542, 600}, {572, 490, 588, 610}, {20, 560, 100, 590}};
        for (int32_t i = 0; i < TFiveDollarBillView::GetPieceCount(); ++i) {
            if (piece(i)->placedRight)
                continue;
            const Reached at = reached(i);
            const std::string which = what + ", piece " + std::to_string(i) + " at (" +
                                      std::to_string(piece(i)->startX) + ", " + std::to_string(piece(i)->startY) + ")";
            EXPECT_TRUE(at.Within(table)) << which << ": off the table";
            for (const Reached& widget : widgets)
                EXPECT_FALSE(at.Overlaps(widget)) << which << ": under the widget at (" << widget.left << ", "
                                                  << widget.top << ")";
            for (int32_t j = 0; j < TFiveDollarBillView::GetPieceCount(); ++j) {
                if (j == i)
                    continue;
                EXPECT_FALSE(std::abs(int64_t(piece(i)->startX) - piece(j)->destX) < 50 &&
                             std::abs(int64_t(piece(i)->startY) - piece(j)->destY) < 50)
                    << which << ": on the quarter of piece " << j;
                if (j > i && !piece(j)->placedRight)
                    EXPECT_FALSE(at.Overlaps(reached(j))) << which << ": overlaps piece " << j;
            }
            EXPECT_EQ(spriteAt(i).x, float(piece(i)->startX)) << which << ": drawn elsewhere";
            EXPECT_EQ(spriteAt(i).y, float(piece(i)->startY)) << which << ": drawn elsewhere";
            EXPECT_EQ(TFiveDollarBillView::GetPieceAt(piece(i)->startX, piece(i)->startY), i)
                << which << ": a press on its middle takes another";
        }
    }
    static TFiveDollarBillPiece* piece(int32_t index) { return TFiveDollarBillView::GetPiece(index); }
    static Vector3 spriteAt(int32_t index) { return piece(index)->sprite.object->getPosition(); }
    int skipProgress()
    {
        return dynamic_cast<Gui::ProgressIndicator*>(anyWidget("skip_progress"))->getProgress();
    }

    RandomSource previousSource_ = nullptr;
};

TEST_F(FiveDollarBillTest, AFileThatCannotBuildThePuzzleLeavesItUnregistered)
{
    struct Case {
        const char* name;
        std::string file;
        const char* logged;
    };
    const Case cases[] = {
        {"step 0", puzzleFile(0), "has a rotation step of 0"},
        {"fewer positions", puzzleFile(90, 1), "has 1 layout positions, fewer than its count 2"},
        {"fewer pieces", puzzleFile(90, 2, 1), "has 1 pieces, fewer than its count 2"},
        {"no label", "<five_follar_bill_puzzle>" + std::string(10, ' ') + "</five_follar_bill_puzzle>",
         "has 0 of its 10 leading elements"},
        {"not XML", "<five_follar_bill_puzzle>", "TFiveDollarBillXmlParser: could not parse file"},
    };
    for (const Case& c : cases) {
        log.clear();
        load(c.file);
        EXPECT_FALSE(TFiveDollarBillView::IsBuilt()) << c.name;
        EXPECT_EQ(TMiniGamesManager::GetPuzzle(MiniGameId::FiveDollarBill), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged, 3)) << c.name;
        EXPECT_TRUE(log.contains("TFiveDollarBillView::Load: the puzzle is not built", 3)) << c.name;
    }
    fs.remove(kFolder + "five_dollar_bill.xml");
    TFiveDollarBillView::Load();
    EXPECT_TRUE(log.contains("TFiveDollarBillXmlParser: could not open file", 3));
    // State 27 with the bill then runs the shared overlays only.
    enter();
    press(600, 500);
    release(600, 500);
    TFiveDollarBillView::SaveState();
    TFiveDollarBillView::SetPieceStart(0, 1.0f, 2.0f);
    EXPECT_TRUE(log.contains("TFiveDollarBillView::SetPieceStart: piece 0 outside the 0 pieces, skipped", 3));
}

TEST_F(FiveDollarBillTest, TheFileShufflesThePiecesOntoTheLayoutWithRandomTurns)
{
    load();
    ASSERT_TRUE(TFiveDollarBillView::IsBuilt());
    EXPECT_EQ(TMiniGamesManager::GetPuzzle(MiniGameId::FiveDollarBill), &TFiveDollarBillView::GetPuzzle());
    ASSERT_EQ(TFiveDollarBillView::GetPieceCount(), 2);
    EXPECT_EQ(piece(0)->startX, 100);
    EXPECT_EQ(piece(0)->currentRotation, 90);
    EXPECT_EQ(piece(1)->startX, 900);
    EXPECT_EQ(piece(1)->currentRotation, 0);
    EXPECT_EQ(piece(0)->destX, 400);
    EXPECT_EQ(piece(1)->destX, 500);
    EXPECT_EQ(piece(0)->destRotation, 0);
    EXPECT_EQ(TFiveDollarBillView::GetTolerance(), 10);
    EXPECT_EQ(TFiveDollarBillView::GetRotationStep(), 90);
    // Pieces turn about their pivots: the piece's middle answers.
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(100, 100), 0);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(130, 100), -1);
}

TEST_F(FiveDollarBillTest, BeforeTheGlueAPressAsksForItButNotOnAWidgetTheHudOrTheExit)
{
    load();
    enter();
    frame();  // the GUIs take their widgets' sizes
    const char* needGlue = "text \"puzzles/five_dollar_bill/need_glue\" has no variant \"reactive_corvel\"";
    const std::pair<int, int> elsewhere[] = {{60, 35}, {350, 420}};  // the exit button, the exit
    for (const auto& [x, y] : elsewhere) {
        press(x, y);
        release(x, y);
    }
    gOverHud = true;
    press(600, 500);
    gOverHud = false;
    EXPECT_FALSE(log.contains(needGlue, 3));
    press(600, 500);
    EXPECT_TRUE(log.contains(needGlue, 3));
    // The pieces do not move without the glue; a press on one to drag it
    // gets the same word as a click.
    log.clear();
    TReactiveText::RemoveAll();
    for (int i = 0; i < 60; ++i)
        frame();
    dragTo(1, 505, 300);
    EXPECT_EQ(piece(1)->placedRight, 0);
    EXPECT_TRUE(log.contains(needGlue, 3)) << "a press on a piece said nothing";
}

// The glue takes effect only pressed and let go over its target, the gold
// ring (the hint at (500, 500)): let go anywhere else, over the bill, beside
// it, on the exit's sign, or pressed off the ring, it is a miss, dropped back
// with the refusal's sound, and the sign takes no click while it is carried.
TEST_F(FiveDollarBillTest, TheGlueTakesEffectOnlyOverTheGoldRing)
{
    load();
    enter();
    frame();
    findGlue();
    struct Miss {
        const char* where;
        std::pair<int, int> pressed;
        std::pair<int, int> released;
    };
    const Miss misses[] = {{"over the bill", {600, 500}, {600, 500}},
                           {"beside the bill", {900, 650}, {900, 650}},
                           {"on the exit's sign", {350, 420}, {350, 420}},
                           {"pressed off the ring", {600, 500}, {510, 510}},
                           {"let go off the ring", {510, 510}, {600, 500}}};
    int drops = 0;
    for (const Miss& miss : misses) {
        gSounds.clear();
        TCursorView::SetHeldItem("invisi_glue");
        press(miss.pressed.first, miss.pressed.second);
        release(miss.released.first, miss.released.second);
        EXPECT_EQ(gDrops, ++drops) << miss.where;
        EXPECT_FALSE(TFiveDollarBillController::IsGlueUsed()) << miss.where;
        EXPECT_TRUE(TInventoryModel::IsItemInInventory("invisi_glue")) << miss.where;
        EXPECT_TRUE(TFiveDollarBillView::IsGlueHintShown()) << miss.where;
        EXPECT_NE(std::find(gSounds.begin(), gSounds.end(), "SFX/minigames/board_game/sfx_wrong_click"),
                  gSounds.end())
            << miss.where;
        EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << miss.where << ": the sign was clicked";
    }

    applyGlue();
    EXPECT_FALSE(TInventoryModel::IsItemInInventory("invisi_glue"));
    EXPECT_EQ(gDrops, drops + 1);
    EXPECT_FALSE(TFiveDollarBillView::IsGlueHintShown());
}

TEST_F(FiveDollarBillTest, ALoadedGameWithTheGlueFoundAndGoneKeepsItApplied)
{
    load();
    TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
    enter();
    frame();
    EXPECT_TRUE(TFiveDollarBillController::IsGlueUsed());
    EXPECT_FALSE(TFiveDollarBillView::IsGlueHintShown());
    EXPECT_TRUE(log.contains("[01] isGlueUsed = true; invisi glue was found", 3));
}

TEST_F(FiveDollarBillTest, RightClicksTurnAPieceByTheStepAndBackToUpright)
{
    load();
    enter();
    applyGlue();
    for (int32_t expected : {90, 180, 270, 0}) {
        log.clear();
        rightClick(900, 100);
        EXPECT_EQ(piece(1)->currentRotation, expected);
        EXPECT_TRUE(log.contains("TFiveDollarBillController: turn of piece 1 made, to " + std::to_string(expected), 3))
            << "the turn to " << expected << " was not logged";
    }
    log.clear();
    rightClick(700, 100);  // no piece there
    EXPECT_EQ(piece(1)->currentRotation, 0);
    EXPECT_FALSE(log.contains("TFiveDollarBillController: turn of piece")) << "a right click on no piece logged a turn";
}

TEST_F(FiveDollarBillTest, DropsFollowTheBoardTheToleranceTheTurnAndTheTable)
{
    load();
    enter();
    applyGlue();
    const std::string place = "SFX/minigames/5_dollar/sfx_place_part";
    const std::string correct = "SFX/minigames/5_dollar/sfx_place_part_correct";
    struct Drop {
        const char* what;
        int32_t piece;
        int x, y;
        int startX, startY;  // where the piece lies afterwards
        int placed;
        std::string sound;  // empty: none
    };
    const Drop drops[] = {
        // Piece 0 is turned by 90: near its place it stays where let go.
        {"turned, within tolerance", 0, 405, 295, 405, 295, 0, ""},
        // Let go over the exit, it is dropped there like anywhere else.
        {"off the board, on the exit", 0, 350, 430, 350, 430, 0, place},
        {"on the board and the exit", 0, 350, 390, 350, 390, 0, place},
        {"on the board, beyond the tolerance", 0, 330, 250, 330, 250, 0, place},
        // Off the board it stays wherever it is let go on the table (the
        // bill's picture under the band), kept whole on it.
        {"off the board, beside the bill", 0, 700, 450, 700, 450, 0, place},
        {"off the board, far from the bill", 0, 200, 550, 200, 550, 0, place},
        {"off the board, at the table's corner", 0, 1020, 598, 1004, 580, 0, place},
        {"off the board, over the band", 0, 150, 5, 150, 40, 0, place},
        {"upright, within tolerance", 1, 508, 292, 500, 300, 1, correct},
    };
    for (const Drop& d : drops) {
        // Each drop is judged on its own: nothing heard yet, the puzzle the
        // state asked for.
        gSounds.clear();
        model().RequestState(GameState::Minigame, 0);
        dragTo(d.piece, d.x, d.y);
        EXPECT_EQ(piece(d.piece)->startX, d.startX) << d.what;
        EXPECT_EQ(piece(d.piece)->startY, d.startY) << d.what;
        EXPECT_EQ(piece(d.piece)->placedRight, d.placed) << d.what;
        EXPECT_EQ(spriteAt(d.piece).x, float(d.startX)) << d.what;
        EXPECT_EQ(spriteAt(d.piece).y, float(d.startY)) << d.what;
        EXPECT_EQ(gSounds, d.sound.empty() ? std::vector<std::string>{} : std::vector<std::string>{d.sound})
            << d.what;
        EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << d.what << ": the drop left the puzzle";
    }
    // The placed piece lies behind the resting one, both behind the band.
    EXPECT_EQ(spriteAt(1).z, -1.0f) << "placed";
    EXPECT_LE(spriteAt(0).z, -2.0f) << "resting";
    EXPECT_GT(spriteAt(0).z, -3.0f) << "resting";
    // A placed piece is not taken again.
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(500, 300), -1);
}

// A piece let go on another piece's quarter, or on another piece, never lies
// flush there: it goes to the nearest place twice the tolerance from that
// quarter's middle on one axis, and clear of the other piece's outline; of
// places as near, the one farther from the bill's middle (the board's middle
// is (450, 300)).  It is taken from there again; let go on the table it
// stays there.
TEST_F(FiveDollarBillTest, APieceLetGoOnAnotherQuarterOrPieceLiesApartAndIsTakenFromThere)
{
    load();
    enter();
    applyGlue();
    struct Drop {
        const char* what;
        int32_t piece;
        int x, y;
        int startX, startY;
    };
    const Drop drops[] = {
        {"on the other quarter's middle", 1, 400, 300, 380, 300},
        {"on the other quarter, a little off", 1, 404, 296, 404, 280},
        {"on the other quarter, off towards the bill's middle", 1, 415, 300, 420, 300},
        {"on the table", 0, 700, 450, 700, 450},
        {"on the other piece", 1, 705, 452, 740, 452},
        {"on the other piece, off its side", 1, 688, 450, 660, 450},
    };
    for (const Drop& d : drops) {
        dragTo(d.piece, d.x, d.y);
        EXPECT_EQ(piece(d.piece)->placedRight, 0) << d.what;
        EXPECT_EQ(piece(d.piece)->startX, d.startX) << d.what;
        EXPECT_EQ(piece(d.piece)->startY, d.startY) << d.what;
        EXPECT_EQ(spriteAt(d.piece).x, float(d.startX)) << d.what;
        EXPECT_EQ(spriteAt(d.piece).y, float(d.startY)) << d.what;
        EXPECT_EQ(TFiveDollarBillView::GetPieceAt(d.startX + 10, d.startY), d.piece) << d.what << ": not taken";
    }
    // Neither hides the other: each answers where it alone lies.
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(715, 450), 0);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(665, 450), 1);
}

// A piece let go across a loose one lies beside it, clear of it, and each is
// taken where it shows.  A turn keeps a piece where it lies, and a piece
// turned upright where it lies on its own quarter is placed: the sound, and
// it snaps flush into its quarter, under the loose piece beside it.
TEST_F(FiveDollarBillTest, APieceTurnedUprightWhereItLiesIsPlacedAndTheOneBesideItStays)
{
    load();
    enter();
    applyGlue();
    dragTo(0, 403, 298);  // turned by 90, on its own quarter
    dragTo(1, 423, 300);  // upright, across it
    ASSERT_EQ(piece(0)->startX, 403);
    ASSERT_EQ(piece(1)->startX, 443) << "not beside the piece it was let go on";
    ASSERT_EQ(piece(1)->startY, 300);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(390, 298), 0);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(430, 300), 1);

    for (const int32_t rotation : {180, 270}) {
        rightClick(403, 298);
        EXPECT_EQ(piece(0)->currentRotation, rotation);
        EXPECT_EQ(spriteAt(0).x, 403.0f) << "turned away from where it lies";
        EXPECT_EQ(spriteAt(0).y, 298.0f) << "turned away from where it lies";
    }
    gSounds.clear();
    rightClick(403, 298);
    EXPECT_EQ(piece(0)->placedRight, 1) << "upright where it lies on its quarter, not placed";
    EXPECT_EQ(gSounds, (std::vector<std::string>{"SFX/minigames/5_dollar/sfx_spin_part",
                                                 "SFX/minigames/5_dollar/sfx_place_part_correct"}));
    EXPECT_EQ(spriteAt(0).x, 400.0f);
    EXPECT_EQ(spriteAt(0).y, 300.0f);
    EXPECT_EQ(spriteAt(0).z, -1.0f);
    EXPECT_EQ(piece(1)->startX, 443) << "the piece beside it moved";
    EXPECT_LT(spriteAt(1).z, spriteAt(0).z) << "the loose piece is not drawn over the placed one";
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(430, 300), 1) << "the placed piece takes clicks";
}

// The two bills players saved looking whole: three pieces placed, the fourth
// lying upright a pixel off its quarter, not placed.  Entering the puzzle
// finds it in its place: it locks with the sound, flush, and the whole bill,
// its caption and the reward follow.
TEST_F(FiveDollarBillTest, ASavedBillWhosePieceLiesUprightInItsPlaceIsFinishedOnEntering)
{
    struct Saved {
        const char* profile;
        int32_t loose;
        int startX, startY;
    };
    const Saved saves[] = {{"Second", 3, 632, 364}, {"the other", 2, 391, 364}};
    for (const Saved& saved : saves) {
        SaveFolder folder;
        std::string pieces;
        for (int32_t i = 0; i < 4; ++i) {
            const bool loose = i == saved.loose;
            pieces += savedPiece(i, !loose, 0, 0, 0, loose ? saved.startX : 392 + 240 * (i % 2),
                                 loose ? saved.startY : 255 + 110 * (i / 2));
        }
        ASSERT_NO_FATAL_FAILURE(loadSavedBill(folder, pieces + "<skip_step value=\"4\"/>")) << saved.profile;
        ASSERT_EQ(piece(saved.loose)->placedRight, 0) << saved.profile;
        // The glue was applied in that game: found and gone from the bar.
        TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
        gSounds.clear();
        enter();
        frame();
        EXPECT_EQ(piece(saved.loose)->placedRight, 1) << saved.profile;
        EXPECT_EQ(gSounds, std::vector<std::string>{"SFX/minigames/5_dollar/sfx_place_part_correct"})
            << saved.profile;
        EXPECT_EQ(spriteAt(saved.loose).x, float(piece(saved.loose)->destX)) << saved.profile;
        EXPECT_EQ(spriteAt(saved.loose).y, float(piece(saved.loose)->destY)) << saved.profile;
        EXPECT_EQ(spriteAt(saved.loose).z, -1.0f) << saved.profile;
        EXPECT_TRUE(TFiveDollarBillView::IsCompletedBillShown()) << saved.profile;
        EXPECT_TRUE(TFiveDollarBillView::IsCompleteCaptionShown()) << saved.profile;
        clickAt(512, 300);
        ASSERT_TRUE(TMessageBoxView::IsShown()) << saved.profile;
        clearReports();
        closeBox();
        frame();
        EXPECT_EQ(reports(),
                  (std::vector<std::string>{"reward_five_dollar_bill onClose []", "fiveDollar onFinish []"}))
            << saved.profile;
        EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << saved.profile;
        leave();
    }
}

// Where loose pieces may rest on the sample bill's table (y 56 to 620 under
// the band and above the exit strip), with its widgets where the player
// meets them: Skip at (462, 570) with its gauge growing from (572, 490) to
// 120 high, and Leave moved onto the table at (20, 560) so that it is in
// reach; buttons are 80 x 30.  Each case starts from a saved state (all
// pieces loose), then lets pieces go or turns them as a player does; after
// entering and after every step each loose piece lies wholly on the table,
// clear of every widget and of every other loose piece's outline, its pivot
// at least twice the tolerance (50) from each quarter not its own on one
// axis, drawn where it rests and taken by a press on its middle.  A turned
// piece stays where it lay.
TEST_F(FiveDollarBillTest, NoLoosePieceRestsUnderAnotherPieceOrAWidget)
{
    struct Lay {
        int rotation, x, y;
    };
    struct Step {
        // 'd' let go at (x, y); 't' turned where it lies at (x, y), 'r' the
        // same, refused for want of room
        char kind;
        int32_t piece;
        int x, y;
    };
    struct Case {
        const char* what;
        std::vector<Lay> saved;
        std::vector<Step> steps;
    };
    const std::vector<Lay> layout{{0, 140, 185}, {0, 876, 185}, {0, 140, 490}, {0, 876, 490}};
    const auto with = [&](std::initializer_list<std::pair<int, Lay>> changes) {
        std::vector<Lay> lays = layout;
        for (const auto& [index, lay] : changes)
            lays[size_t(index)] = lay;
        return lays;
    };
    const Case cases[] = {
        {"two let go at the table's left edge", layout, {{'d', 0, 5, 300}, {'d', 1, 5, 300}}},
        {"two let go at the bottom-left corner, by Leave", layout, {{'d', 0, 0, 700}, {'d', 1, 0, 700}}},
        {"a turned piece let go onto a turned one, from above it to the screen's foot",
         with({{0, {90, 416, 500}}, {1, {90, 876, 185}}}),
         {{'d', 1, 416, 480}, {'d', 1, 416, 560}, {'d', 1, 416, 768}}},
        {"saved: two at one spot of the bottom edge", with({{0, {0, 120, 565}}, {1, {0, 120, 565}}}), {}},
        {"let go over Skip, the gauge and Leave", layout, {{'d', 0, 502, 585}, {'d', 1, 580, 550}, {'d', 2, 60, 575}}},
        {"let go at the table's four corners", layout,
         {{'d', 0, 0, 0}, {'d', 1, 1024, 0}, {'d', 2, 1023, 767}, {'d', 3, 0, 767}}},
        {"let go on each other", layout, {{'d', 1, 140, 185}, {'d', 2, 140, 185}, {'d', 3, 150, 190}}},
        {"saved: under Skip, on the gauge, two on one spot",
         {{0, 502, 585}, {90, 580, 520}, {0, 512, 128}, {0, 512, 128}}, {}},
        {"saved: on quarters not their own", {{0, 632, 255}, {0, 392, 365}, {180, 392, 255}, {0, 140, 490}}, {}},
        {"turned beside another, which makes way", with({{0, {0, 150, 250}}, {1, {0, 150, 360}}}),
         {{'t', 0, 150, 250}}},
        {"turned where it would reach off the table", with({{0, {0, 340, 560}}, {2, {0, 140, 300}}}),
         {{'r', 0, 340, 560}}},
        {"turned where it would reach under Skip", with({{0, {0, 440, 500}}}), {{'r', 0, 440, 500}}},
    };
    widgetsOnTheTable();
    for (const Case& c : cases) {
        gDraw = 0;
        TFiveDollarBillController::ResetUsedGlueFlag();
        load(billFile());
        ASSERT_TRUE(TFiveDollarBillView::IsBuilt());
        // What the save's loader hands over, piece by piece.
        for (int32_t i = 0; i < 4; ++i) {
            const Lay& lay = c.saved[size_t(i)];
            TFiveDollarBillView::SetPiecePlacedRight(i, 0);
            TFiveDollarBillView::SetPieceCurrent(i, float(lay.rotation), 0.0f, 0.0f);
            TFiveDollarBillView::SetPieceDest(i, 0.0f, float(392 + 240 * (i % 2)), float(255 + 110 * (i / 2)));
            TFiveDollarBillView::SetPieceStart(i, float(lay.x), float(lay.y));
        }
        TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
        enter();
        frame();
        expectRestingApart(std::string(c.what) + ", entered");
        for (const Step& step : c.steps) {
            const std::string what = std::string(c.what) + ", piece " + std::to_string(step.piece) +
                                     (step.kind == 'd' ? " let go at (" : " turned at (") + std::to_string(step.x) +
                                     ", " + std::to_string(step.y) + ")";
            if (step.kind == 'd') {
                dragTo(step.piece, step.x, step.y);
            } else {
                const int32_t rotation = piece(step.piece)->currentRotation;
                gSounds.clear();
                rightClick(step.x, step.y);
                EXPECT_EQ(piece(step.piece)->startX, step.x) << what << ": moved";
                EXPECT_EQ(piece(step.piece)->startY, step.y) << what << ": moved";
                if (step.kind == 't') {
                    EXPECT_EQ(piece(step.piece)->currentRotation, rotation + 90) << what << ": not turned";
                } else {
                    EXPECT_EQ(piece(step.piece)->currentRotation, rotation) << what << ": turned";
                    EXPECT_EQ(gSounds, std::vector<std::string>{"SFX/minigames/board_game/sfx_wrong_click"})
                        << what << ": refused without its sound";
                }
            }
            if (step.kind == 'r')
                frame(1.0);  // the refused piece's shake dies away
            expectRestingApart(what);
        }
        leave();
        TFiveDollarBillView::Unload();
    }
}

// Saved places far off the sample bill's table, up to the limits of the
// save's numbers, and on its corners: entering the puzzle brings every piece
// onto the table, where it rests clear of the widgets and of the others and
// is taken by a press on its middle.  A piece saved beyond the left or right
// edge rests at that edge, in its own row.  Saved turns beyond a whole turn,
// or between the puzzle's steps, come to one of its steps.
TEST_F(FiveDollarBillTest, PiecesSavedFarOffTheTableRestOnItAndAreTakenThere)
{
    constexpr int64_t least = std::numeric_limits<int32_t>::min(), most = std::numeric_limits<int32_t>::max();
    struct Saved {
        int64_t rotation, x, y;
        // Where it must rest; a negative x: anywhere it may.
        int32_t restX = -1, restY = -1;
    };
    struct Case {
        const char* what;
        Saved pieces[4];
    };
    const Case cases[] = {
        {"at the limits", {{most, least, least}, {least, most, most}, {0, least, most}, {90, most, least}}},
        {"far off every edge",
         {{0, -2147483600, 300}, {0, 2147483600, 300}, {90, 500, -2147483600}, {0, 500, 2147483600}}},
        {"near the limits, beyond the left and right edges",
         {{0, least + 200, 185, 120, 185},
          {0, least + 200, 490, 120, 490},
          {0, most - 200, 185, 904, 185},
          {0, most - 200, 490, 904, 490}}},
        {"just off the edges",
         {{0, -300, 185, 120, 185}, {0, 1500, 185, 904, 185}, {0, 600, -40, 600, 111}, {0, 876, 900, 876, 565}}},
        {"on the table's corners", {{0, 0, 56}, {0, 1024, 56}, {90, 1024, 620}, {0, 0, 620}}},
    };
    widgetsOnTheTable();
    for (const Case& c : cases) {
        SaveFolder folder;
        std::string pieces;
        for (int32_t i = 0; i < 4; ++i) {
            const Saved& saved = c.pieces[i];
            pieces += savedPiece(i, false, saved.rotation, saved.x, saved.y, saved.x, saved.y);
        }
        ASSERT_NO_FATAL_FAILURE(loadSavedBill(folder, pieces)) << c.what;
        TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
        enter();
        frame();
        expectRestingApart(c.what);
        for (int32_t i = 0; i < 4; ++i) {
            const std::string which = std::string(c.what) + ", piece " + std::to_string(i);
            EXPECT_EQ(piece(i)->currentRotation % 90, 0) << which << ": turned between the steps";
            if (c.pieces[i].restX >= 0) {
                EXPECT_EQ(piece(i)->startX, c.pieces[i].restX) << which;
                EXPECT_EQ(piece(i)->startY, c.pieces[i].restY) << which;
            }
        }
        // Each is taken by a press on its middle and carried, and let go
        // there it rests there again.
        for (int32_t i = 0; i < 4; ++i) {
            const std::string which = std::string(c.what) + ", piece " + std::to_string(i);
            const int x = piece(i)->startX, y = piece(i)->startY;
            press(x, y);
            pointAt(x + 6, y + 4);
            frame();
            EXPECT_EQ(spriteAt(i).x, float(x + 6)) << which << ": not taken";
            EXPECT_EQ(spriteAt(i).y, float(y + 4)) << which << ": not taken";
            release(x, y);
            EXPECT_EQ(piece(i)->startX, x) << which;
            EXPECT_EQ(piece(i)->startY, y) << which;
        }
        leave();
        TFiveDollarBillView::Unload();
    }
}

// A turn refused for want of room is seen as well as heard: the piece
// shakes side to side where it lies, in its row, and then lies still where
// it lay.  A turn made does not shake, and a piece taken while it shakes is
// carried as any other.
TEST_F(FiveDollarBillTest, ARefusedTurnShakesThePieceWhereItLies)
{
    widgetsOnTheTable();
    load(billFile());
    // Piece 0 turned by 90 there would reach under Skip.
    for (int32_t i = 0; i < 4; ++i) {
        TFiveDollarBillView::SetPieceDest(i, 0.0f, float(392 + 240 * (i % 2)), float(255 + 110 * (i / 2)));
        TFiveDollarBillView::SetPieceCurrent(i, 0.0f, 0.0f, 0.0f);
    }
    TFiveDollarBillView::SetPieceStart(0, 440.0f, 500.0f);
    TInventoryModel::GetItem("invisi_glue")->MarkAsFound();
    enter();
    frame();
    ASSERT_EQ(piece(0)->startX, 440);
    ASSERT_EQ(piece(0)->startY, 500);
    // How far the piece's picture strays from where it lies over the frames
    // of half a second, the right click's own included.
    const auto strays = [&](int32_t i, const std::function<void()>& act) {
        const int x = piece(i)->startX, y = piece(i)->startY;
        float most = 0.0f;
        const auto look = [&] {
            most = std::max(most, std::abs(spriteAt(i).x - float(x)));
            EXPECT_EQ(spriteAt(i).y, float(y)) << "piece " << i << " shook out of its row";
        };
        act();
        look();
        for (int f = 0; f < 25; ++f) {
            frame();
            look();
        }
        return most;
    };

    gSounds.clear();
    log.clear();
    EXPECT_GE(strays(0, [&] { rightClick(440, 500); }), 4.0f) << "the refused turn shows nothing";
    EXPECT_EQ(piece(0)->currentRotation, 0);
    EXPECT_TRUE(log.contains("TFiveDollarBillController: turn of piece 0 refused", 3)) << "the refusal was not logged";
    EXPECT_FALSE(log.contains("made, to")) << "the refused turn was logged as made";
    EXPECT_EQ(gSounds, std::vector<std::string>{"SFX/minigames/board_game/sfx_wrong_click"});
    EXPECT_EQ(spriteAt(0).x, 440.0f) << "the piece did not come to rest where it lay";

    const int32_t other = TFiveDollarBillView::GetPieceAt(876, 185);
    ASSERT_GE(other, 0);
    EXPECT_EQ(strays(other, [&] { rightClick(876, 185); }), 0.0f) << "a turn made shook the piece";
    EXPECT_EQ(piece(other)->currentRotation, 90);

    rightClick(440, 500);
    ASSERT_TRUE(TFiveDollarBillView::IsShaking(0));
    press(440, 500);
    pointAt(300, 470);
    frame();
    EXPECT_FALSE(TFiveDollarBillView::IsShaking(0));
    EXPECT_EQ(spriteAt(0).x, 300.0f) << "the shaking piece was not carried";
    release(300, 470);
    frame();
    EXPECT_EQ(spriteAt(0).x, float(piece(0)->startX));
    EXPECT_EQ(spriteAt(0).y, float(piece(0)->startY));
}

// The exit (100 x 60 at (300, 380)) leaves on a press and its release over
// it while nothing is carried, and shows its pointer only then: a piece or
// the glue carried over it and let go there is dropped (the glue unused),
// and the puzzle stays.
TEST_F(FiveDollarBillTest, TheExitTakesAClickOnlyWhileNothingIsCarried)
{
    load();
    enter();
    findGlue();
    TCursorView::SetHeldItem("invisi_glue");
    pointAt(350, 420);
    frame();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle) << "the exit's pointer with the glue carried";
    log.clear();
    press(350, 420);
    release(350, 420);
    EXPECT_FALSE(TFiveDollarBillController::IsGlueUsed()) << "the glue let go over the exit was applied";
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "the glue let go over the exit left";
    ASSERT_NO_FATAL_FAILURE(applyGlue());

    press(100, 100);
    pointAt(350, 430);
    frame();
    EXPECT_EQ(spriteAt(0).x, 350.0f) << "the piece was not taken";
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle) << "the exit's pointer with a piece carried";
    release(350, 430);
    EXPECT_TRUE(log.contains("TFiveDollarBillController: piece 0 let go at (350, 430)", 3))
        << "the piece let go was not logged";
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "the piece let go over the exit left";
    EXPECT_EQ(piece(0)->startX, 350);
    EXPECT_EQ(piece(0)->startY, 430);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(350, 430), 0);

    // A press beside the exit, let go over it, is no click on it.
    press(250, 430);
    release(310, 390);
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "a press beside the exit left";
    EXPECT_FALSE(log.contains("TFiveDollarBillController: exit clicked")) << "a press that did not leave was logged";
    pointAt(310, 390);
    frame();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::GoDown);
    clickAt(310, 390);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << "a click on the exit did not leave";
    EXPECT_TRUE(log.contains("TFiveDollarBillController: exit clicked", 3)) << "the click on the exit was not logged";
}

// The remark asking for the glue closes on its Close button: the press on the
// button does not queue the remark again behind itself.
TEST_F(FiveDollarBillTest, TheRemarkAskingForTheGlueClosesOnItsCloseButton)
{
    gIsSoundEnabled = false;  // shown 5 s, without its voice
    opaquePicture("gui/reactivetext/frame.png", 300, 80);
    opaquePicture("gui/reactivetext/button.png", 80, 26);
    fs.write("gui/reactivetext/config.xml",
             "<reactive_text><variants><variant name=\"reactive_corvel\"><background src=\"frame.png\"/>"
             "<position x=\"430\" y=\"60\"/><font type=\"plain\"/><text center=\"0\"/>"
             "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"6000\"/>"
             "<stackable value=\"1\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
             "<button x=\"640\" y=\"162\"/></variant></variants></reactive_text>");
    fs.write("gui/reactivetext/buttons.gui", "<gui><button id=\"dialog_next\">" + buttonView() +
                                                 "</button><button id=\"dialog_close\">" + buttonView() +
                                                 "</button></gui>");
    recorder("episode01/dialogs.lua", {"defaultState"}, {"onDialogFinished"});
    load();
    enter();
    frame();
    clickAt(600, 500);
    ASSERT_TRUE(TReactiveText::IsShown());
    clickAt(680, 175);
    for (int i = 0; i < 10; ++i)
        frame(0.1);
    EXPECT_FALSE(TReactiveText::IsShown()) << "the Close button did not close the remark";
}

// The whole bill hands out its reward on a click pressed and released on it:
// a press on it let go over Leave, or a press on Leave let go on it, does
// nothing, and a press alone shows no box yet.
TEST_F(FiveDollarBillTest, AllPlacedShowsTheBillThenAClickOnItTheRewardWhoseCloseLeaves)
{
    load();
    enter();
    applyGlue();
    rightClick(100, 100);
    rightClick(100, 100);
    rightClick(100, 100);
    ASSERT_EQ(piece(0)->currentRotation, 0);
    dragTo(0, 400, 300);
    EXPECT_FALSE(TFiveDollarBillView::IsCompletedBillShown());
    EXPECT_FALSE(TFiveDollarBillView::IsCompleteCaptionShown());
    dragTo(1, 500, 300);
    frame();
    EXPECT_TRUE(TFiveDollarBillView::IsCompletedBillShown());
    EXPECT_TRUE(TFiveDollarBillView::IsCompleteCaptionShown()) << "nothing asks for the click";
    EXPECT_FALSE(TMessageBoxView::IsShown());
    // Leave is the 80 x 30 button at (20, 20).
    struct Stray {
        const char* what;
        int pressX, pressY, releaseX, releaseY;
    };
    for (const Stray& stray : {Stray{"pressed on the bill, let go over Leave", 600, 500, 50, 30},
                               Stray{"pressed on Leave, let go on the bill", 50, 30, 600, 500}}) {
        press(stray.pressX, stray.pressY);
        pointAt(stray.releaseX, stray.releaseY);
        frame();
        release(stray.releaseX, stray.releaseY);
        frame();
        EXPECT_FALSE(TMessageBoxView::IsShown()) << stray.what;
        EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << stray.what;
    }
    log.clear();
    press(600, 500);
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "the press alone handed out the reward";
    release(600, 500);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    EXPECT_TRUE(log.contains("TFiveDollarBillController: the whole bill clicked", 3))
        << "the click on the whole bill was not logged";
    clearReports();
    closeBox();
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"reward_five_dollar_bill onClose []", "fiveDollar onFinish []"}));
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
}

// A finished bill, then another player's state loaded over it (a change of
// profile rebuilds the puzzle first; a load into the same build must do as
// well): the pieces lie on each other's quarters, not placed.  The whole bill
// and its caption are gone, each piece comes apart from the quarter it lay
// flush on, and each is taken from where it lies.
TEST_F(FiveDollarBillTest, AStateWithPiecesToPlaceLoadedAfterAFinishedBillHidesTheWholeBill)
{
    for (const bool rebuilt : {true, false}) {
        const char* path = rebuilt ? "rebuilt" : "same build";
        gDraw = 0;
        TFiveDollarBillController::ResetUsedGlueFlag();
        TTutorialView::Reset();
        load();
        enter();
        applyGlue();
        for (int i = 0; i < 3; ++i)
            rightClick(100, 100);
        dragTo(0, 400, 300);
        dragTo(1, 500, 300);
        press(600, 500);
        closeBox();
        frame();
        ASSERT_TRUE(TFiveDollarBillView::IsCompletedBillShown()) << path;
        leave();

        if (rebuilt) {
            TFiveDollarBillController::ResetUsedGlueFlag();
            TFiveDollarBillView::Unload();
            load();
        }
        // What the save's loader hands over, piece by piece.
        for (int32_t i = 0; i < 2; ++i) {
            TFiveDollarBillView::SetPiecePlacedRight(i, 0);
            TFiveDollarBillView::SetPieceCurrent(i, 0.0f, 0.0f, 0.0f);
            TFiveDollarBillView::SetPieceDest(i, 0.0f, float(400 + 100 * i), 300.0f);
            TFiveDollarBillView::SetPieceStart(i, float(500 - 100 * i), 300.0f);
        }
        EXPECT_FALSE(TFiveDollarBillView::IsCompletedBillShown()) << path;
        EXPECT_FALSE(TFiveDollarBillView::IsCompleteCaptionShown()) << path;
        enter();
        frame();
        EXPECT_FALSE(TFiveDollarBillView::IsCompletedBillShown()) << path;
        // Each lay flush on the other's quarter: now it lies apart from it.
        EXPECT_EQ(piece(0)->startX, 520) << path;
        EXPECT_EQ(piece(1)->startX, 380) << path;
        EXPECT_EQ(TFiveDollarBillView::GetPieceAt(525, 300), 0) << path;
        EXPECT_EQ(TFiveDollarBillView::GetPieceAt(375, 300), 1) << path;
        dragTo(0, 700, 450);
        EXPECT_EQ(piece(0)->startX, 700) << path << ": piece 0 not taken";
        dragTo(1, 650, 150);
        EXPECT_EQ(piece(1)->startX, 650) << path << ": piece 1 not taken";
        leave();
    }
}

TEST_F(FiveDollarBillTest, TheSkipBarWaitsForTheGlueThenFillsInTwoMinutes)
{
    load();
    enter();
    for (int i = 0; i < 50; ++i)
        frame(6.0);
    EXPECT_EQ(TFiveDollarBillView::GetPuzzle().GetSkipStep(), 0);
    EXPECT_FALSE(anyWidget("skip_button")->isVisible()) << "hidden until the glue is found";
    leave();
    findGlue();
    enter();
    EXPECT_TRUE(anyWidget("skip_button")->isVisible());
    for (int i = 0; i < 239; ++i)
        frame(0.5);
    EXPECT_EQ(skipProgress(), 19);
    frame(0.5);
    EXPECT_EQ(skipProgress(), 20);
    EXPECT_TRUE(dynamic_cast<Gui::Button*>(anyWidget("skip_button"))->isEnabled());
}

TEST_F(FiveDollarBillTest, SaveRestartAndLoadRestoreThePiecesAndTheSkipStep)
{
    SaveFolder folder;
    load();
    enter();
    applyGlue();
    dragTo(1, 500, 300);
    dragTo(0, 700, 450);
    rightClick(700, 450);
    TFiveDollarBillView::SetSkipStep(7);
    leave();
    TFiveDollarBillView::SaveState();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string saved = SaveFolder::read(folder.savePath());
    EXPECT_NE(saved.find("<piece piece_index=\"1\" piece_placed_right=\"1\" piece_current_x=\"0\" "
                         "piece_current_y=\"0\" piece_current_rot=\"0\" piece_dest_x=\"500\" piece_dest_y=\"300\" "
                         "piece_dest_rot=\"0\" piece_start_x=\"500\" piece_start_y=\"300\""),
              std::string::npos)
        << saved;

    // A restart shuffles afresh; the save puts everything back.
    gDraw = 7;
    TFiveDollarBillView::ResetSkipStep();
    load();
    ASSERT_TRUE(TSaveLoadView::Load());
    TSaveLoadView::LoadFiveDollar();
    EXPECT_EQ(piece(1)->placedRight, 1);
    EXPECT_EQ(piece(1)->startX, 500);
    EXPECT_EQ(spriteAt(1).x, 500.0f);
    EXPECT_EQ(piece(0)->placedRight, 0);
    EXPECT_EQ(piece(0)->startX, 700);
    EXPECT_EQ(piece(0)->currentRotation, 180);
    EXPECT_EQ(spriteAt(0).y, 450.0f);
    EXPECT_EQ(TFiveDollarBillView::GetPuzzle().GetSkipStep(), 7);
}

TEST_F(FiveDollarBillTest, ASavedIndexOutsideThePiecesIsSkippedAndTheSkipStepClamped)
{
    load();
    const int32_t startX = piece(1)->startX;
    TFiveDollarBillView::SetPiecePlacedRight(2, 1);
    TFiveDollarBillView::SetPieceStart(-1, 5.0f, 5.0f);
    EXPECT_TRUE(log.contains("TFiveDollarBillView::SetPiecePlacedRight: piece 2 outside the 2 pieces, skipped", 3));
    EXPECT_TRUE(log.contains("TFiveDollarBillView::SetPieceStart: piece -1 outside the 2 pieces, skipped", 3));
    EXPECT_EQ(piece(1)->startX, startX);
    TFiveDollarBillView::SetSkipStep(25);
    EXPECT_EQ(TFiveDollarBillView::GetPuzzle().GetSkipStep(), 20);
    TFiveDollarBillView::SetSkipStep(-4);
    EXPECT_EQ(TFiveDollarBillView::GetPuzzle().GetSkipStep(), 0);
}

// The nearest resting place on the sample bill's table (y 56 to 620 under
// the band and above the exit strip, the board's middle at (512, 310)), for
// a piece that fits it and for an outline as wide and high as int32_t
// reaches, which covers the table across wherever it lies: its place is the
// wished one brought into that range, however far apart the wish and the
// range's other end lie.
TEST(FiveDollarBillRestingTest, TheNearestPlaceIsFoundForAnyOutlineAndWish)
{
    constexpr int32_t least = std::numeric_limits<int32_t>::min(), most = std::numeric_limits<int32_t>::max();
    const TFiveDollarBillBox piece{-20, -20, 20, 20}, everything{least, least, most, most};
    struct Case {
        const char* what;
        TFiveDollarBillBox outline;
        int32_t x, y;
        int32_t restX, restY;
    };
    const Case cases[] = {
        {"a piece wished on the table", piece, 500, 300, 500, 300},
        {"a piece wished far off the table's corner", piece, least, most, 20, 600},
        {"the widest outline wished at the least limits", everything, least, least, 1024 - most, 620 - most},
        {"the widest outline wished at the greatest limits", everything, most, most, most, most},
    };
    for (const Case& c : cases) {
        TFiveDollarBillResting resting({0, 56, 1024, 620}, 50, 512, 310);
        int32_t x = c.x, y = c.y;
        ASSERT_TRUE(resting.FindNearest(c.outline, x, y)) << c.what;
        EXPECT_EQ(x, c.restX) << c.what;
        EXPECT_EQ(y, c.restY) << c.what;
    }
}

}  // namespace
