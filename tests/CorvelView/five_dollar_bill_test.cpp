// The five-dollar-bill puzzle played through the dispatcher on a device-less
// window: the file and the puzzles it refuses, the glue, turning and dropping
// the pieces, the skip bar, the reward and the saved state.  The HUD and the
// journal are stand-ins defined here, linked ahead of the game library,
// whose own definitions the linker passes over.

#include <cmath>
#include <string>
#include <vector>

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/five_dollar_bill_piece.h"
#include "CorvelView/Minigames/five_dollar_bill_puzzle.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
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

}  // namespace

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

class FiveDollarBillTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        gOverHud = false;
        gDrops = 0;
        gDraw = 0;
        previousSource_ = setRandomSource(countingSource);
        opaquePicture(kFolder + "bill.png", 1024, 600);
        opaquePicture(kFolder + "hint.png", 20, 20);
        opaquePicture(kFolder + "board.png", 300, 200);
        opaquePicture(kFolder + "exit.png", 100, 60);
        opaquePicture(kFolder + "piece.png", 40, 40);
        opaquePicture(kFolder + "button.png", 80, 30);
        const std::string view = buttonView();
        fs.write(kFolder + "base.gui",
                 "<gui><button id=\"exitPuzzle\"><position x=\"20\" y=\"20\"/>" + view + "</button></gui>");
        fs.write(kFolder + "skip.gui",
                 "<gui><progress id=\"skip_progress\"><position x=\"700\" y=\"620\"/><size width=\"20\"/>"
                 "<file src=\"button.png\"/><views default=\"lerp\"><view progress=\"0\" height=\"1\"/>"
                 "<view progress=\"20\" height=\"30\"/></views></progress><button id=\"skip_button\">"
                 "<position x=\"900\" y=\"620\"/>" + view + "</button></gui>");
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
    // The glue carried from the bar and let go over the bill.
    void applyGlue()
    {
        findGlue();
        TCursorView::SetHeldItem("invisi_glue");
        press(600, 500);
        release(600, 500);
        // The glue brings up its tutorial, which a click closes.
        press(1000, 650);
        release(1000, 650);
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
    // The pieces do not move without the glue.
    dragTo(1, 505, 300);
    EXPECT_EQ(piece(1)->placedRight, 0);
}

TEST_F(FiveDollarBillTest, TheGlueLetGoOverTheBillIsUsedUpAndItsHintHidden)
{
    load();
    enter();
    findGlue();
    TCursorView::SetHeldItem("invisi_glue");
    press(900, 650);
    release(900, 650);
    EXPECT_EQ(gDrops, 1) << "let go beside the bill";
    EXPECT_FALSE(TFiveDollarBillController::IsGlueUsed());
    EXPECT_TRUE(TInventoryModel::IsItemInInventory("invisi_glue"));

    TCursorView::SetHeldItem("invisi_glue");
    press(600, 500);
    release(600, 500);
    EXPECT_TRUE(TFiveDollarBillController::IsGlueUsed());
    EXPECT_FALSE(TInventoryModel::IsItemInInventory("invisi_glue"));
    EXPECT_EQ(gDrops, 2);
    EXPECT_FALSE(TFiveDollarBillView::IsGlueHintShown());
    EXPECT_TRUE(log.contains("Tutorial before init from XML. Type five_dollar", 3));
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
        rightClick(900, 100);
        EXPECT_EQ(piece(1)->currentRotation, expected);
    }
    rightClick(700, 100);  // no piece there
    EXPECT_EQ(piece(1)->currentRotation, 0);
}

TEST_F(FiveDollarBillTest, DropsFollowTheBoardTheToleranceTheTurnAndTheTable)
{
    load();
    enter();
    applyGlue();
    struct Drop {
        const char* what;
        int32_t piece;
        int x, y;
        int startX, startY;  // where the piece lies afterwards
        int placed;
    };
    const Drop drops[] = {
        // Piece 0 is turned by 90: near its place it stays where let go ...
        {"turned, within tolerance", 0, 405, 295, 405, 295, 0},
        // ... and a later failed drop brings it back there.
        {"off the board, outside the table", 0, 200, 550, 405, 295, 0},
        {"off the board, on the exit", 0, 350, 430, 405, 295, 0},
        {"on the board and the exit", 0, 350, 390, 405, 295, 0},
        {"on the board, beyond the tolerance", 0, 330, 250, 330, 250, 0},
        {"off the board, on the table", 0, 700, 450, 700, 450, 0},
        {"upright, within tolerance", 1, 508, 292, 500, 300, 1},
    };
    for (const Drop& d : drops) {
        dragTo(d.piece, d.x, d.y);
        EXPECT_EQ(piece(d.piece)->startX, d.startX) << d.what;
        EXPECT_EQ(piece(d.piece)->startY, d.startY) << d.what;
        EXPECT_EQ(piece(d.piece)->placedRight, d.placed) << d.what;
        EXPECT_EQ(spriteAt(d.piece).x, float(d.startX)) << d.what;
        EXPECT_EQ(spriteAt(d.piece).y, float(d.startY)) << d.what;
    }
    EXPECT_EQ(spriteAt(1).z, -1.0f) << "placed";
    EXPECT_EQ(spriteAt(0).z, -2.0f) << "resting";
    // A placed piece is not taken again.
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(500, 300), -1);
}

// A piece let go on another piece's quarter lies there as it lies anywhere
// else and is taken, turned and carried on from there; only its own
// quarter, upright, locks it.
TEST_F(FiveDollarBillTest, APieceOnAnotherQuarterIsTakenAgainAndLocksOnlyOnItsOwnUpright)
{
    load();
    enter();
    applyGlue();
    // Piece 1 (upright) on piece 0's quarter, piece 0 (turned) on its own.
    dragTo(1, 400, 300);
    EXPECT_EQ(piece(1)->placedRight, 0);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(400, 300), 1);
    dragTo(1, 700, 450);
    EXPECT_EQ(piece(1)->startX, 700) << "not taken from the other quarter";
    dragTo(0, 400, 300);
    EXPECT_EQ(piece(0)->placedRight, 0) << "locked while turned";
    dragTo(1, 400, 300);
    ASSERT_EQ(TFiveDollarBillView::GetPieceAt(400, 300), 0) << "the piece let go first is taken first";
    // Turned upright where it lies, then let go on the other quarter and
    // back on its own.
    for (int i = 0; i < 3; ++i)
        rightClick(400, 300);
    ASSERT_EQ(piece(0)->currentRotation, 0);
    dragTo(0, 500, 300);
    EXPECT_EQ(piece(0)->placedRight, 0) << "locked on the other quarter";
    dragTo(0, 402, 298);
    EXPECT_EQ(piece(0)->placedRight, 1);
    EXPECT_EQ(TFiveDollarBillView::GetPieceAt(400, 300), 1) << "the piece under the locked one";
    dragTo(1, 500, 300);
    EXPECT_EQ(piece(1)->placedRight, 1);
}

TEST_F(FiveDollarBillTest, AllPlacedShowsTheBillThenThePressTheRewardWhoseCloseLeaves)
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
    press(600, 500);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    clearReports();
    closeBox();
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"reward_five_dollar_bill onClose []", "fiveDollar onFinish []"}));
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
}

// A finished bill, then another player's state loaded over it (a change of
// profile rebuilds the puzzle first; a load into the same build must do as
// well): the pieces lie on each other's quarters, not placed.  The whole bill
// and its caption are gone, and each piece is taken from where it lies.
TEST_F(FiveDollarBillTest, AStateWithPiecesToPlaceLoadedAfterAFinishedBillHidesTheWholeBill)
{
    for (const bool rebuilt : {true, false}) {
        const char* path = rebuilt ? "rebuilt" : "same build";
        gDraw = 0;
        TFiveDollarBillController::ResetUsedGlueFlag();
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
        EXPECT_EQ(TFiveDollarBillView::GetPieceAt(500, 300), 0) << path;
        EXPECT_EQ(TFiveDollarBillView::GetPieceAt(400, 300), 1) << path;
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

}  // namespace
