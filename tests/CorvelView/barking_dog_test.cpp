// The barking-dog puzzle through the dispatcher: clicks and moves, the barks
// for the distance, the dog running after its wrong turns, finding it, the
// reward box and "onFinish", the exit, the checked file, the cheat keys and
// the saved skip step.  Linked into the mini-games test, whose stand-ins of
// the HUD and the journal it shares.

#include <cstdlib>
#include <string>
#include <vector>

#include "CorvelController/GameStates/Minigames/barking_dog_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/barking_dog_puzzle.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/barking_dog_xml_parser.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "math/random.h"
#include "puzzle_fixture.h"

namespace {

namespace V = TBarkingDogView;

std::vector<int32_t> gDraws;
int32_t gCounter = 0;
// The queued draws, then counting up, so that a draw loop always ends.
int32_t queuedDraw()
{
    if (gDraws.empty())
        return gCounter++;
    const int32_t value = gDraws.front();
    gDraws.erase(gDraws.begin());
    return value;
}

// Cells of 100 x 100 at (100 + 100 col, 100 + 100 row); the exit at (0, 700).
int cellX(int col) { return 150 + 100 * col; }
int cellY(int row) { return 150 + 100 * row; }

const double kMove = 0.5;
const double kBark = 1.0;
const double kRun = 0.8;
const double kTalk = 2.0;

struct Cell {
    int row, col;
    bool fake;
};

class BarkingDogTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        gDraws.clear();
        gCounter = 0;
        setRandomSource(&queuedDraw);
        const char* const pictures[] = {"bg", "clouds", "bank", "found", "idle", "bark", "run", "light", "figure",
                                        "talk", "b1", "b2", "b3", "b4", "b5", "b6"};
        for (const char* picture : pictures)
            opaquePicture(std::string("dog/") + picture + ".png", 20, 20);
        opaquePicture("dog/cell.png", 100, 100);
        opaquePicture("dog/exit.png", 100, 60);
        rewardBox("reward_barking_dog");
        recorder("episode01/minigames/barkingdog/gamescript.lua", {"barkingDog"}, {"onEnter", "onFinish"});
        // A 3 x 4 yard whose middle left cell is fake.
        std::vector<Cell> cells;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col)
                cells.push_back({row, col, row == 1 && col == 1});
        writeFile(3, 4, cells, 3);
        TMiniGamesManager::Initialize();
        V::Load();
        TMessageBoxView::ResetLastResult();
        clearReports();
    }
    void TearDown() override
    {
        if (entered_)
            leave();
        TMiniGamesManager::SetPuzzle(MiniGameId::BarkingDog, nullptr);
        setRandomSource(nullptr);
        PuzzleFixture::TearDown();
    }

    void writeFile(int rows, int cols, const std::vector<Cell>& cells, int wrongTurns, double moveTime = kMove)
    {
        auto picture = [](const char* element, const char* name, int x = 0, int y = 0, int z = 0) {
            return std::string("<") + element + " path=\"dog/" + name + ".png\" x=\"" + std::to_string(x) +
                   "\" y=\"" + std::to_string(y) + "\" z=\"" + std::to_string(z) + "\"/>";
        };
        std::string text = "<barking_dog_puzzle><background path=\"dog/bg.png\"/>"
                           "<exit_mask path=\"dog/exit.png\" x=\"0\" y=\"700\"/>"
                           "<clouds_overlay path=\"dog/clouds.png\" z=\"1\"/>" +
                           picture("blood_bank_overlay", "bank", 900, 10) + picture("dog_found", "found", 0, 0, -5) +
                           "<matrix_rows value=\"" + std::to_string(rows) + "\"/><matrix_cols value=\"" +
                           std::to_string(cols) + "\"/><barks>";
        for (int k = 1; k <= 6; ++k)
            text += picture(("bark_0" + std::to_string(k)).c_str(), ("b" + std::to_string(k)).c_str(), 800, 300);
        text += "</barks><bark_sounds>";
        for (int k = 1; k <= 6; ++k)
            text += "<bark_sfx_0" + std::to_string(k) + " path=\"sfx/bark_" + std::to_string(k) + "\"/>";
        text += "</bark_sounds><dog>" + picture("dog_idle", "idle", 800, 450) + picture("dog_bark", "bark", 800, 450) +
                picture("dog_run", "run", 800, 450) + "<dog_bark_time sec=\"" + std::to_string(kBark) +
                "\"/><dog_run_time sec=\"" + std::to_string(kRun) + "\"/></dog>";
        const std::pair<const char*, const char*> pivoted[] = {
            {"light", "light"}, {"corvel_figure", "figure"}, {"corvel_talk", "talk"}};
        for (const auto& [element, name] : pivoted)
            text += std::string("<") + element + ">" + picture("image", name) + "<pivot x=\"0\" y=\"0\"/>" +
                    (std::string(name) == "talk" ? "<talk_time sec=\"" + std::to_string(kTalk) + "\"/>" : "") +
                    "</" + element + ">";
        text += "<move_time sec=\"" + std::to_string(moveTime) + "\"/><wrong_turns value=\"" +
                std::to_string(wrongTurns) + "\"/><cells>";
        for (const Cell& cell : cells) {
            text += "<c row=\"" + std::to_string(cell.row) + "\" col=\"" + std::to_string(cell.col) + "\" fake=\"" +
                    (cell.fake ? "1" : "0") + "\">";
            if (!cell.fake)
                text += picture("mask", "cell", 100 + 100 * cell.col, 100 + 100 * cell.row, 2) +
                        "<mask_pivot x=\"0\" y=\"0\"/>";
            text += "</c>";
        }
        fs.write("episode01/minigames/barkingdog/dog.xml", text + "</cells></barking_dog_puzzle>");
    }

    // Figure and dog drawn at these cells (each a row and a column draw).
    void enter(std::vector<int32_t> draws)
    {
        gDraws = std::move(draws);
        PuzzleFixture::enter("pz_barking_dog");
        TMiniGamesManager::UpdateView(model(), view_, 0.0);
    }
    // Frames until `seconds` passed.
    void wait(double seconds)
    {
        for (double t = 0.0; t < seconds; t += 0.1)
            frame(0.1);
    }
    void clickCell(int row, int col) { clickAt(cellX(col), cellY(row)); }
    // Waits for the first bark to end and closes the tutorial it brings up
    // (a click anywhere).
    void passFirstBark()
    {
        wait(kBark + 0.2);
        // A note counts as seen once it stood on top for three frames; these
        // frames draw nothing else.
        for (int i = 0; i < 3; ++i)
            TTutorialView::Render();
        clickAt(600, 650);
    }
    // A click on a neighbouring cell, then frames until the move has ended.
    void moveTo(int row, int col)
    {
        clickCell(row, col);
        ASSERT_TRUE(V::IsMoving()) << row << " " << col;
        wait(kMove + 0.2);
        ASSERT_FALSE(V::IsMoving());
    }
    bool figureAt(int row, int col) { return V::GetFigureRow() == row && V::GetFigureCol() == col; }
};

TEST_F(BarkingDogTest, OnlyANeighbouringPlayableCellMovesTheFigureAndNeverDuringAMove)
{
    // The figure's draws: the fake cell, then (1, 0); the dog's: the fake
    // cell, (1, 2) at distance 2, then (2, 3).
    enter({1, 1, 1, 0, 1, 1, 1, 2, 2, 3});
    ASSERT_TRUE(V::IsBuilt());
    ASSERT_TRUE(figureAt(1, 0));
    EXPECT_EQ(V::GetDogRow(), 2);
    EXPECT_EQ(V::GetDogCol(), 3);
    // The visit opens with the bark for the distance.
    EXPECT_EQ(V::GetShownBark(), 4);
    EXPECT_TRUE(V::IsDogBarking());
    for (const Cell& c : {Cell{1, 2, false}, Cell{0, 1, false}, Cell{1, 1, true}, Cell{1, 0, false}}) {
        clickCell(c.row, c.col);
        EXPECT_FALSE(V::IsMoving()) << c.row << " " << c.col;
        EXPECT_TRUE(figureAt(1, 0));
    }
    clickCell(0, 0);
    EXPECT_TRUE(V::IsMoving());
    EXPECT_TRUE(figureAt(0, 0));
    clickCell(0, 1);
    EXPECT_TRUE(figureAt(0, 0)) << "a click during the move moved the figure";
    wait(kMove + 0.2);
    EXPECT_FALSE(V::IsMoving());
    EXPECT_EQ(V::GetShownBark(), 5);
    EXPECT_TRUE(V::IsDogBarking());
    // The bark of each move holds the first one's end back; once it ended,
    // the tutorial was asked for.
    EXPECT_FALSE(log.contains("Type barking_dog"));
    wait(kBark);
    EXPECT_TRUE(log.contains("Tutorial before init from XML. Type barking_dog", 3));
}

TEST_F(BarkingDogTest, TheReachableTilesShowTheWayAndAClickTheYardCannotFollowGetsARemark)
{
    // Figure (1, 0) beside the fake (1, 1); dog (2, 3).
    enter({1, 0, 2, 3});
    passFirstBark();
    // The pointer names the way over the tiles one step away, and nothing
    // over the figure's own tile, a tile two steps off or the fake one.
    const struct {
        int row, col;
        int32_t kind;
    } ways[] = {{0, 0, TCursorKind::GoUp},   {2, 0, TCursorKind::GoDown}, {1, 0, TCursorKind::Idle},
                {0, 1, TCursorKind::Idle}, {1, 2, TCursorKind::Idle},   {1, 1, TCursorKind::Idle}};
    for (const auto& w : ways) {
        pointAt(cellX(w.col), cellY(w.row));
        frame();
        EXPECT_EQ(TMiniGamesManager::GetCursorKind(), w.kind) << w.row << " " << w.col;
    }
    // A tile the figure cannot reach, its own tile and the dog each get the
    // figure's word on why nothing moved.
    const char* oneStep = "text \"puzzles/barking_dog/one_step\" has no variant \"reactive_small\"";
    const char* dogHides = "text \"puzzles/barking_dog/dog_hides\" has no variant \"reactive_small\"";
    for (const Cell& c : {Cell{0, 1, false}, Cell{1, 0, false}}) {
        log.clear();
        clickCell(c.row, c.col);
        EXPECT_FALSE(V::IsMoving());
        EXPECT_TRUE(log.contains(oneStep, 3)) << c.row << " " << c.col;
    }
    log.clear();
    clickAt(810, 460);
    EXPECT_TRUE(log.contains(dogHides, 3));
    // A step is taken without a word; during it the pointer shows no way.
    log.clear();
    clickCell(0, 0);
    EXPECT_TRUE(V::IsMoving());
    EXPECT_FALSE(log.contains("puzzles/barking_dog", 3));
    pointAt(cellX(1), cellY(0));
    frame();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
}

TEST_F(BarkingDogTest, TheThirdWrongMoveSendsTheDogRunningAsItsBarkStarts)
{
    // Figure (0, 0), dog (2, 3); after the third miss the dog runs to (2, 0).
    enter({0, 0, 2, 3, 2, 0});
    passFirstBark();
    moveTo(0, 1);
    moveTo(0, 0);
    EXPECT_FALSE(V::IsDogRunning());
    moveTo(0, 1);
    EXPECT_TRUE(V::IsDogRunning());
    EXPECT_FALSE(V::IsDogBarking());
    EXPECT_EQ(V::GetShownBark(), 4) << "the bark of the third move";
    EXPECT_EQ(V::GetDogRow(), 2);
    EXPECT_EQ(V::GetDogCol(), 0);
    // While it runs no click moves the figure.
    clickCell(0, 2);
    EXPECT_FALSE(V::IsMoving());
    EXPECT_TRUE(figureAt(0, 1));
    wait(kRun);
    EXPECT_FALSE(V::IsDogRunning());
    EXPECT_TRUE(V::IsDogBarking());
    wait(kBark + 0.2);
    EXPECT_FALSE(V::IsDogBarking());
    moveTo(0, 0);
    EXPECT_EQ(V::GetShownBark(), 2);
}

TEST_F(BarkingDogTest, FindingTheDogSolvesThePuzzleAndItsRewardCloseSendsOnFinishUntilAnswered)
{
    enter({0, 0, 0, 3});
    passFirstBark();
    pointAt(50, 730);
    frame();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::GoDown);
    moveTo(0, 1);
    moveTo(0, 2);
    clickCell(0, 3);
    wait(kMove + 0.3);
    EXPECT_TRUE(V::IsFound());
    EXPECT_EQ(V::GetShownBark(), 0);
    EXPECT_FALSE(V::IsDogBarking());
    EXPECT_FALSE(V::IsSolved());
    // Clicks go nowhere now, and the exit neither leads out nor shows.
    clickCell(0, 2);
    EXPECT_TRUE(figureAt(0, 3));
    model().RequestState(GameState::Minigame, 0);
    clickAt(50, 730);
    EXPECT_EQ(model().GetRequestedState(), GameState::Minigame);
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);

    wait(kTalk);
    EXPECT_TRUE(V::IsSolved());
    frame();
    EXPECT_TRUE(TMessageBoxView::IsShown());
    closeBox();
    clearReports();
    frame();
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"barkingDog onFinish []", "barkingDog onFinish []"}));
}

// A machine so slow that every frame counts the longest step the game allows
// (half a second) still ends the finding: its steps add up to the talk time
// exactly, and reaching it is enough.
TEST_F(BarkingDogTest, TheFindingEndsOnFramesAsLongAsTheGameCounts)
{
    enter({0, 0, 0, 3});
    passFirstBark();
    moveTo(0, 1);
    moveTo(0, 2);
    clickCell(0, 3);
    ASSERT_TRUE(V::IsMoving());
    for (int i = 0; i < 2 && !V::IsFound(); ++i)
        frame(0.5);
    ASSERT_TRUE(V::IsFound());
    for (int i = 0; i < int(kTalk / 0.5) + 2 && !V::IsSolved(); ++i)
        frame(0.5);
    EXPECT_TRUE(V::IsSolved());
    frame(0.5);
    EXPECT_TRUE(TMessageBoxView::IsShown());
}

// The log tells the figure's start, each move taken and its end, a click
// out of reach, and the finding, so a player's run can be followed from it.
TEST_F(BarkingDogTest, TheLogTellsTheStartEachMoveItsEndARefusedClickAndTheFinding)
{
    const auto lineOf = [&](const std::string& text) {
        const std::vector<LoggedLine> lines = log.lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].level == 3 && lines[i].text.find("TBarkingDogView: " + text) != std::string::npos)
                return static_cast<int>(i);
        return -1;
    };
    enter({0, 0, 0, 3});
    EXPECT_GE(lineOf("figure starts on (0, 0)"), 0);
    passFirstBark();
    clickCell(1, 2);
    EXPECT_GE(lineOf("click on (1, 2) refused: out of reach from (0, 0)"), 0);
    EXPECT_LT(lineOf("figure moves"), 0) << "a refused click logged as a move";
    clickCell(0, 1);
    EXPECT_GE(lineOf("figure moves from (0, 0) to (0, 1)"), 0);
    EXPECT_LT(lineOf("move ended"), 0) << "the move's end logged as it started";
    wait(kMove + 0.2);
    EXPECT_GE(lineOf("move ended on (0, 1)"), 0);
    moveTo(0, 2);
    clickCell(0, 3);
    wait(kMove + 0.3);
    ASSERT_TRUE(V::IsFound());
    // The finding comes with the arrival, before the move's end.
    const int found = lineOf("dog found on (0, 3)");
    EXPECT_GE(found, 0);
    EXPECT_GT(lineOf("move ended on (0, 3)"), found);
    const size_t lines = log.lines().size();
    wait(kTalk);
    for (size_t i = lines; i < log.lines().size(); ++i)
        EXPECT_EQ(log.lines()[i].text.find("dog found"), std::string::npos) << "the finding logged again";
}

TEST_F(BarkingDogTest, TheExitLeadsToTheLoadingScreenWhileTheDogIsLost)
{
    enter({0, 0, 2, 3});
    EXPECT_EQ(reports(), (std::vector<std::string>{"barkingDog onEnter []"}));
    clickAt(50, 730);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
}

// A click acts only on what its press landed on: a press on a tile let go
// over the exit, on the exit let go on a tile, or on one tile let go on
// another, neither moves the figure nor leaves; the same press let go where
// it landed does.
TEST_F(BarkingDogTest, AClickActsOnlyOnWhatItsPressLandedOn)
{
    enter({0, 0, 1, 3});
    passFirstBark();
    const std::pair<int, int> tile{cellX(1), cellY(0)}, other{cellX(0), cellY(1)}, exitSign{50, 730};
    struct Stray {
        const char* what;
        std::pair<int, int> from, to;
    };
    for (const Stray& stray : {Stray{"a tile let go over the exit", tile, exitSign},
                               Stray{"the exit let go on a tile", exitSign, tile},
                               Stray{"a tile let go on another", other, tile}}) {
        press(stray.from.first, stray.from.second);
        pointAt(stray.to.first, stray.to.second);
        frame();
        release(stray.to.first, stray.to.second);
        EXPECT_FALSE(V::IsMoving()) << stray.what;
        EXPECT_TRUE(figureAt(0, 0)) << stray.what;
        EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << stray.what;
    }
    clickAt(tile.first, tile.second);
    EXPECT_TRUE(V::IsMoving()) << "a click on a tile beside the figure did not move it";
    wait(kMove + 0.2);
    EXPECT_TRUE(figureAt(0, 1));
    clickAt(exitSign.first, exitSign.second);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << "a click on the exit did not leave";
}

TEST_F(BarkingDogTest, AFileWithoutAPlayableMatrixIsNotEntered)
{
    struct Case {
        const char* what;
        int rows, cols;
        std::vector<Cell> cells;
        const char* logged;
        double moveTime = kMove;
    };
    const Case cases[] = {
        {"outside", 1, 4, {{0, 0, false}, {0, 3, false}, {1, 0, false}}, "lies outside"},
        {"all fake", 1, 2, {{0, 0, true}, {0, 1, true}}, "no playable cell"},
        {"too near", 1, 3, {{0, 0, false}, {0, 1, false}, {0, 2, false}}, "no cell 3 or more away"},
        {"too far", 1, 8, {{0, 0, false}, {0, 7, false}}, "are 7 apart"},
        {"twice", 1, 4, {{0, 0, false}, {0, 3, false}, {0, 3, true}, {0, 1, false}}, "cell [0, 3] is listed twice"},
        {"no move time", 1, 4, {{0, 0, false}, {0, 3, false}}, "move time 0 is not a positive", 0.0},
        {"overflow", 65536, 65537, {{0, 0, false}}, "doesn't match matrix size [4295032832]"},
    };
    for (const Case& c : cases) {
        writeFile(c.rows, c.cols, c.cells, 3, c.moveTime);
        log.clear();
        model().RequestState(GameState::Level, 0);
        TMiniGamesManager::GoToPuzzle("pz_barking_dog");
        EXPECT_EQ(model().GetRequestedState(), GameState::Level) << c.what << ": the player stays";
        EXPECT_EQ(TMiniGamesManager::GetCurrentId(), MiniGameId::None) << c.what;
        EXPECT_TRUE(log.contains(c.logged, 3)) << c.what;
        EXPECT_TRUE(log.contains("TBarkingDogPuzzle: \"Episode01/Minigames/BarkingDog/dog.xml\" does not make a "
                                 "playable puzzle",
                                 3))
            << c.what;
    }
    // A cell count other than the matrix's is logged and played.
    writeFile(1, 5, {{0, 0, false}, {0, 3, false}}, 3);
    enter({0, 0, 0, 3});
    EXPECT_TRUE(V::IsBuilt());
    EXPECT_TRUE(log.contains("TBarkingDogXmlParser: cells quantity [2] doesn't match matrix size [5]", 3));
    leave();
    fs.write("episode01/minigames/barkingdog/dog.xml", "<barking_dog_puzzle><background path=\"x\"/>"
                                                      "</barking_dog_puzzle>");
    log.clear();
    model().RequestState(GameState::Level, 0);
    TMiniGamesManager::GoToPuzzle("pz_barking_dog");
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);
    EXPECT_TRUE(log.contains("TBarkingDogXmlParser: could not parse file \"Episode01/Minigames/BarkingDog/dog.xml\": "
                              "TiXmlExt::ElementException caught",
                              3));
}

TEST_F(BarkingDogTest, CheatKeysShowTheCellsAndTheHintAndF1TheReward)
{
    readSettingsFile("<game_settings><use_cheats value=\"1\"/><current_episode value=\"1\"/></game_settings>");
    enter({0, 0, 2, 3});
    for (uint32_t key : {116u, 118u})
        TInputListener::Instance().onKeyDown(*window_, key);
    frame();
    EXPECT_TRUE(V::IsBarkHintVisible());
    TInputListener::Instance().onKeyDown(*window_, 117u);
    TInputListener::Instance().onKeyDown(*window_, 112u);
    frame();
    EXPECT_FALSE(V::IsBarkHintVisible());
    EXPECT_TRUE(TMessageBoxView::IsShown());
}

TEST_F(BarkingDogTest, TheSkipStepOutlivesAVisitAndIsSaved)
{
    V::SetSkipStep(25);
    EXPECT_EQ(V::GetSkipStep(), 20);
    enter({0, 0, 2, 3});
    leave();
    enter({0, 0, 2, 3});
    EXPECT_EQ(V::GetSkipStep(), 20);
    V::ResetSkipStep();
    EXPECT_EQ(V::GetSkipStep(), 0);
}

}  // namespace
