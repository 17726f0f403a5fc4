// The two drag-to-slot puzzles, the skeleton hieroglyph and the secret
// message, played through their handlers on small sample files: picking,
// dropping on right, wrong, taken and no slots, the delayed result, the way
// out, the reward box and "onFinish", putting a piece back before a save,
// saving and loading, the slots shown by the cheat keys, and files that do
// not describe the whole puzzle.

#include <string>
#include <vector>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/LevelsXmlParser/levels_manager.h"
#include "CorvelView/LevelsXmlParser/levels_xml_parser.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/Minigames/secret_message_puzzle.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_puzzle.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/scene_object2d.h"
#include "math/random.h"
#include "puzzle_fixture.h"
#include "save_folder.h"

namespace {

// Draws 0, 1, 2, ...: the i-th piece lands in the i-th start slot.
int32_t gDraw = 0;
// Successive draws are plain numbers, so a layout can be predicted from the value of gDraw when
// the puzzle is loaded. Any other code that draws through this source in between shifts the
// layout.
int32_t countingSource()
{
    return gDraw++;
}

// A 40 x 40 slot or piece in row `y` and column `i`, 90 pixels apart.
int32_t column(int32_t i)
{
    // The result is the left edge: column 0 is x 50, column 4 is x 410, column 9 is x 860. A 40
    // pixel piece leaves a 50 pixel gap to the next, so a point 20 past the edge is the middle of
    // one slot and cannot touch its neighbour.
    return 50 + 90 * i;
}

// Drives one puzzle's handlers directly, without the dispatcher.
class DragPuzzleFixture : public PuzzleFixture {
protected:
    // The derived fixtures load their puzzle after this has run, because the layout is drawn and
    // the pictures are read at the load. The counter is a global that outlives a test, so it goes
    // back to 0 here.
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        gDraw = 0;
        previousSource_ = setRandomSource(countingSource);
        opaquePicture("pz/piece.png", 40, 40);
        opaquePicture("pz/slot.png", 40, 40);
        opaquePicture("pz/exit.png", 100, 60);
        opaquePicture("pz/dot.png", 4, 4);
        rewardBoxes({"reward_skeleton_hieroglyph_puzzle", "reward_secret_message_puzzle"});
        // The item list has to exist before the inventory model is initialized from it;
        // findDiagram() later looks the diagram up by this name.
        fs.write("inventory/_items.xml",
                 "<inventory_items><skeleton_diagram texture=\"pz/dot.png\" tooltip=\"d\"/></inventory_items>");
        TInventoryModel::Initialize();
        atState(GameState::Minigame);
    }
    // Works from the inside out: the puzzle is left while it is still loaded, the views are
    // unloaded, and the inventory and the random source go after them.
    void TearDown() override
    {
        // Tests that never entered a puzzle, or have already left it to reload, skip this step.
        if (puzzle_ && entered_)
            leave();
        TSkeletonHieroglyphView::Unload();
        TSecretMessageView::Unload();
        // The puzzles are single instances shared by the tests of this program, so a skip step of
        // 7 or 20 set by a save test must not reach the next one.
        TSkeletonHieroglyphView::ResetSkipStep();
        TSecretMessageView::ResetSkipStep();
        TInventoryModel::Shutdown();
        setRandomSource(previousSource_);
        PuzzleFixture::TearDown();
    }

    // The view is entered before the controller, and the script reports of the entry are then
    // dropped, so that a test reads only what its own actions caused.
    void enter(TMiniGame& puzzle)
    {
        puzzle_ = &puzzle;
        puzzle.ViewEnter();
        puzzle.ControllerEnter();
        entered_ = true;
        clearReports();
    }
    // Clearing the flag keeps TearDown from leaving a second time. The pointer stays set, but
    // frame() should not be called again before another enter().
    void leave()
    {
        puzzle_->ViewLeave();
        entered_ = false;
    }
    // One frame of the puzzle: its controller, then its view; the frame's
    // input is then cleared as the game's frame ends.
    void frame(double seconds = 0.02) override
    {
        puzzle_->ControllerUpdate();
        puzzle_->ViewUpdate(seconds);
        TInputListener::ResetFrameInput();
    }
    // Picks at one point, carries the piece over a frame, drops at another.
    void drag(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY)
    {
        // Both points are pointer positions, not corners of the piece, so callers add an offset to
        // land inside a 40 x 40 picture.
        press(fromX, fromY);
        pointAt(toX, toY);
        // The controller needs this frame to see the pointer at the target while the button is
        // still down. The release comes after it, so whatever the drop starts has not yet had a
        // frame of time.
        frame();
        release(toX, toY);
    }
    // How many level-3 lines hold the text.
    int countLines(const std::string& text) const
    {
        // Counts lines, not occurrences: a line that holds the text twice adds one.
        int count = 0;
        for (const LoggedLine& line : log.lines())
            if (line.text.find(text) != std::string::npos)
                ++count;
        return count;
    }
    // Needs the inventory from SetUp. The skeleton puzzle ignores picks until this has been
    // called; the secret message tests do without it.
    static void findDiagram() { TInventoryModel::GetItem("skeleton_diagram")->MarkAsFound(); }

    TMiniGame* puzzle_ = nullptr;
    RandomSource previousSource_ = nullptr;
};

// ---- Skeleton hieroglyph --------------------------------------------------

// Ten figures (figure i has id i); ten start slots in the row y 100; five
// finish slots in the row y 400, slot j expecting figure j.  The exit is at
// (0, 700).
std::string skeletonFile(int32_t figures = 10, int32_t finishSlots = 5)
{
    // The parser's error lines name missing children and attributes by their number, so the order
    // of elements and attributes matters as much as their names when this text is edited.
    std::string text = "<skeleton_puzzle><bg p=\"pz/dot.png\"/><exit p=\"pz/exit.png\" x=\"0\" y=\"700\"/>"
                       "<d p=\"pz/dot.png\" x=\"0\" y=\"0\" z=\"1\"/><d p=\"pz/dot.png\" x=\"4\" y=\"0\" z=\"1\"/>"
                       "<diagram p=\"pz/dot.png\" x=\"8\" y=\"0\" z=\"1\"/><figures>";
    // With ids equal to the index and finish slots expecting 0 to 4, figures 0 to 4 each have one
    // right slot, while 5 to 9 fit nowhere and serve as the wrong ones.
    for (int32_t i = 0; i < figures; ++i)
        text += "<f><n p=\"pz/piece.png\"/><h p=\"pz/piece.png\"/><d p=\"pz/piece.png\"/><p p=\"pz/piece.png\"/>"
                "<id v=\"" + std::to_string(i) + "\"/><pivot x=\"20\" y=\"20\"/></f>";
    text += "</figures><starts>";
    // Ten start slots are written whatever the arguments, so skeletonFile(9) is short of one
    // figure and of nothing else.
    for (int32_t i = 0; i < 10; ++i) {
        const std::string x = std::to_string(column(i));
        // The slot's place and its rest point are the same, so a figure lying in slot i is
        // expected exactly at (column(i), 100).
        text += "<s><p p=\"pz/slot.png\"/><at x=\"" + x + "\" y=\"100\"/><rot x=\"0\" y=\"0\" z=\"0\"/>"
                "<size w=\"40\" h=\"40\"/><rest x=\"" + x + "\" y=\"100\"/></s>";
    }
    text += "</starts><finishes>";
    for (int32_t j = 0; j < finishSlots; ++j) {
        const std::string x = std::to_string(column(j));
        // Place and rest point agree here too: a figure on finish slot 2 is expected at (230,
        // 400).
        text += "<s><p p=\"pz/slot.png\"/><at x=\"" + x + "\" y=\"400\"/><rot x=\"0\" y=\"0\" z=\"0\"/>"
                "<size w=\"40\" h=\"40\"/><id v=\"" + std::to_string(j) + "\"/><rest x=\"" + x +
                "\" y=\"400\"/></s>";
    }
    return text + "</finishes></skeleton_puzzle>";
}

// Each test starts with the puzzle loaded from a complete file but not yet entered, and without
// the diagram. Tests that move figures call findDiagram() and enter() first.
class SkeletonHieroglyphTest : public DragPuzzleFixture {
protected:
    void SetUp() override
    {
        DragPuzzleFixture::SetUp();
        // The puzzle file, skip GUI, button and script are all written before Load(), which reads
        // them. Tests for bad files overwrite this one and load again.
        fs.write("episode01/minigames/skeletonhieroglyph/skeleton.xml", skeletonFile());
        fs.write("episode01/minigames/skeletonhieroglyph/skip.gui", skipGui());
        opaquePicture("episode01/minigames/skeletonhieroglyph/button.png", 80, 30);
        recorder("episode01/minigames/skeletonhieroglyph/gamescript.lua", {"skeletonHieroglyph"},
                 {"onEnter", "onFinish"});
        TSkeletonHieroglyphView::Load();
        // A fatal failure here makes the framework skip the test body, so no test runs on empty
        // tables.
        ASSERT_TRUE(skeleton().IsBuilt());
    }

    static TSkeletonHieroglyphPuzzle& skeleton() { return TSkeletonHieroglyphPuzzle::Instance(); }
    // The index is not checked, and the reference shows the live tables: it follows later moves
    // and loads.
    static const TSkeletonFigure& figure(int32_t i) { return skeleton().GetTables().figures[i]; }
    static const TSkeletonSlot& startSlot(int32_t i) { return skeleton().GetTables().startSlots[i]; }
    static const TSkeletonSlot& finishSlot(int32_t i) { return skeleton().GetTables().finishSlots[i]; }
    // Figure f from wherever it rests onto finish slot j.
    void figureToFinish(int32_t f, int32_t j)
    {
        // The pick point is taken from the current position at the call, so it works from a start
        // slot and from a finish slot alike. Figure 5 to slot 0 is a drag from (520, 120) to (70,
        // 420).
        drag(int32_t(figure(f).currentPos[0]) + 20, int32_t(figure(f).currentPos[1]) + 20, column(j) + 20, 420);
    }
    // Exact comparison works because the coordinates are small whole numbers. The depth is left
    // out; tests that care about it read currentPos[2].
    static bool at(const TSkeletonFigure& f, int32_t x, int32_t y)
    {
        return f.currentPos[0] == float(x) && f.currentPos[1] == float(y);
    }
};

TEST_F(SkeletonHieroglyphTest, TheLayoutPutsEachFigureInAFreeStartSlot)
{
    // No enter() is needed, since the layout is made at the load. The draws 0 to 9 give figure i
    // slot i, and ten figures leave no start slot free.
    for (int32_t i = 0; i < 10; ++i) {
        EXPECT_TRUE(at(figure(i), column(i), 100)) << i;
        EXPECT_EQ(figure(i).startPos[2], -2.0f);
        EXPECT_EQ(startSlot(i).used, 1);
    }
    EXPECT_EQ(TMiniGamesManager::GetPuzzle(MiniGameId::SkeletonHieroglyph), &skeleton());
}

TEST_F(SkeletonHieroglyphTest, WithoutTheDiagramAPressOnlyAsksForTheCodeAndTheSkipBarStaysEmpty)
{
    enter(skeleton());
    Gui::Widget& root = skeleton().GetSkipGui()->getRootWidget();
    // getChild(0) is read next, so an empty root has to stop the test here.
    ASSERT_GT(root.getNumChildren(), 0u);
    EXPECT_FALSE(root.getChild(0)->isVisible()) << "the skip GUI shows without the diagram";
    // Figure 0 is dragged to its own right slot, so its staying put can only come from the missing
    // diagram and not from a refused drop.
    drag(column(0) + 20, 120, column(0) + 20, 420);
    EXPECT_TRUE(log.contains("text \"puzzles/skeleton_hieroglyph/need_clue\""));
    EXPECT_TRUE(at(figure(0), column(0), 100));
    EXPECT_EQ(finishSlot(0).used, 0);
    // Thirty frames of 6 seconds make 180 seconds of puzzle time, in which the skip bar must not
    // advance a single step.
    for (int i = 0; i < 30; ++i)
        frame(6.0);
    EXPECT_EQ(skeleton().GetSkipStep(), 0);
}

TEST_F(SkeletonHieroglyphTest, WrongFillsHintWhileASlotIsFreeAndTheFifthGivesTheWrongTextLater)
{
    findDiagram();
    enter(skeleton());
    // Figures 5 to 9 match no finish slot, so each is accepted but stays unlocked, and slot 4 is
    // the last to fill.
    for (int32_t j = 0; j < 5; ++j)
        figureToFinish(5 + j, j);
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_TRUE(at(figure(5 + j), column(j), 400)) << j;
        EXPECT_EQ(figure(5 + j).locked, 0);
        EXPECT_EQ(finishSlot(j).used, 1);
    }
    // Four hints for five drops: the fifth leaves no slot free and starts the delayed result
    // instead.
    EXPECT_EQ(countLines("text \"puzzles/skeleton_hieroglyph/wrong_place_text\""), 4);
    EXPECT_TRUE(skeleton().IsResultPending());
    // The delay is counted from the last drop. At 1.4 seconds nothing has been said yet; the next
    // 0.2 bring the sum to 1.6 and the text is out.
    frame(1.4);
    EXPECT_FALSE(log.contains("skeleton_hieroglyph/wrong_text"));
    frame(0.2);
    EXPECT_TRUE(log.contains("text \"puzzles/skeleton_hieroglyph/wrong_text\""));
    EXPECT_FALSE(TMessageBoxView::IsShown());
    EXPECT_FALSE(skeleton().IsResultPending());
}

TEST_F(SkeletonHieroglyphTest, FiveRightFiguresOpenTheRewardAfterTheDelayAndItsCloseSendsOnFinish)
{
    findDiagram();
    enter(skeleton());
    for (int32_t j = 0; j < 5; ++j)
        figureToFinish(j, j);
    for (int32_t j = 0; j < 5; ++j) {
        EXPECT_EQ(figure(j).locked, 1);
        EXPECT_EQ(finishSlot(j).locked, 1);
    }
    // The puzzle counts as finished at the last drop, while the reward box still waits for the
    // delay.
    EXPECT_EQ(skeleton().IsGameFinish(), 1);
    EXPECT_FALSE(TMessageBoxView::IsShown());
    // One frame of 1.5 seconds is enough to use up the whole delay.
    frame(1.5);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    // Reports gathered while solving are dropped, so the list below holds just the closing of the
    // box and what follows from it, in that order.
    clearReports();
    closeBox();
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"reward_skeleton_hieroglyph_puzzle onClose []",
                                                   "skeletonHieroglyph onFinish []"}));
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "leaving is the script's";
}

// A save inside the delay holds the five locked figures but no reward: the
// next entry gives it.
TEST_F(SkeletonHieroglyphTest, FiguresRestoredAllLockedGiveTheRewardAfterTheDelayAtTheEntry)
{
    findDiagram();
    // Goes through the same setters a loaded save would use, restoring both sides: the figure's
    // lock and the slot's two flags. No drop takes place, so the entry itself has to notice that
    // all five are locked.
    for (int32_t j = 0; j < 5; ++j) {
        TSkeletonHieroglyphView::SetSkeletonLocked(j, 1);
        TSkeletonHieroglyphView::LoadFinishSlot(j, 1, 1);
    }
    enter(skeleton());
    EXPECT_TRUE(skeleton().IsResultPending());
    frame(1.5);
    EXPECT_TRUE(TMessageBoxView::IsShown());
}

// The main menu's rebuild for another profile unloads and loads the puzzle:
// the solution of the profile before does not hold back this one's reward.
TEST_F(SkeletonHieroglyphTest, AReloadForAnotherProfileForgetsTheSolution)
{
    findDiagram();
    enter(skeleton());
    for (int32_t j = 0; j < 5; ++j)
        figureToFinish(j, j);
    frame(1.5);
    ASSERT_TRUE(skeleton().IsFinished());
    // The puzzle is left before it is unloaded; this also tells TearDown that nothing is entered
    // any more.
    leave();
    TSkeletonHieroglyphView::Unload();
    TSkeletonHieroglyphView::Load();
    ASSERT_TRUE(skeleton().IsBuilt());
    // Instance() returns the same object before and after, so the flag has to be cleared by the
    // unload and load and does not vanish with the object.
    EXPECT_FALSE(skeleton().IsFinished());
}

TEST_F(SkeletonHieroglyphTest, ATakenSlotOrEmptyGroundSendsTheFigureBackAndAFreeStartSlotTakesIt)
{
    findDiagram();
    enter(skeleton());
    // Figure 0 locks on slot 0, which makes that slot taken for figure 1 and frees start slot 0
    // for the last step.
    figureToFinish(0, 0);
    figureToFinish(1, 0);
    EXPECT_TRUE(at(figure(1), column(1), 100)) << "dropped on a locked slot";
    EXPECT_EQ(startSlot(1).used, 1);
    // (500, 600) lies below both rows of slots, which end at y 140 and y 440, and away from the
    // exit.
    drag(column(1) + 20, 120, 500, 600);
    EXPECT_TRUE(at(figure(1), column(1), 100)) << "dropped on empty ground";
    EXPECT_EQ(startSlot(1).used, 1);
    // Going back restores the depth of the start place as well as x and y.
    EXPECT_EQ(figure(1).currentPos[2], -2.0f);
    // Start slot 0 was left by figure 0.
    drag(column(1) + 20, 120, column(0) + 20, 120);
    EXPECT_TRUE(at(figure(1), column(0), 100));
    EXPECT_EQ(startSlot(0).used, 1);
    // A move between start slots must hand the flag over: the new slot is taken and the old one
    // free, or later drops would be refused on an empty slot.
    EXPECT_EQ(startSlot(1).used, 0);
}

TEST_F(SkeletonHieroglyphTest, ALockedFigureStaysAndAPressFreesItsSlotsUsedFlagOnly)
{
    findDiagram();
    enter(skeleton());
    figureToFinish(0, 0);
    // The middle of figure 0 in its finish slot at (50, 400).
    press(column(0) + 20, 420);
    EXPECT_EQ(skeleton().GetDragged(), TSkeletonHieroglyphPuzzle::kNone);
    // The slot keeps two separate flags. The press clears the used flag although nothing is picked
    // up, while the lock stays, so the used flag alone does not tell whether a figure lies there.
    EXPECT_EQ(finishSlot(0).used, 0);
    EXPECT_EQ(finishSlot(0).locked, 1);
    // With nothing on the cursor the release has nothing to drop, and the figure keeps its place.
    release(500, 600);
    EXPECT_TRUE(at(figure(0), column(0), 400));
}

TEST_F(SkeletonHieroglyphTest, TheExitRequestsTheRestfulPinesThroughTheLoadingScreen)
{
    // The wanted location is second in the list, so the expected level index is 1 and cannot be
    // mistaken for a default of 0.
    fs.write("episode01/locations/locationslist.xml",
             "<locations_list><l name=\"hall\" file=\"h.xml\"/><l name=\"ep1_restful_pines\" file=\"p.xml\"/>"
             "</locations_list>");
    fs.write("h.xml", "<level/>");
    fs.write("p.xml", "<level/>");
    // The level manager is started after the parser whose location list it works with, and the end
    // of the test takes them down in reverse order.
    TLevelsXmlParser::Initialize();
    TLevelsManager::Initialize();
    enter(skeleton());
    // A press on the exit let go elsewhere, or elsewhere let go on it, is no
    // way out.
    drag(50, 730, 500, 600);
    drag(500, 600, 50, 730);
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "a click not pressed on the exit left";
    press(50, 730);
    release(50, 730);
    EXPECT_EQ(TLevelsManager::GetRequestedLevel(), 1);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
    TLevelsManager::Shutdown();
    TLevelsXmlParser::FreeLocationsXmlFileTexts();
}

TEST_F(SkeletonHieroglyphTest, CheatKeysShowAndHideTheSlots)
{
    // The cheat keys are tried with cheats switched on in the settings. The diagram is not found
    // here: showing the slots does not depend on it.
    readSettingsFile("<game_settings><use_cheats value=\"1\"/><current_episode value=\"1\"/></game_settings>");
    enter(skeleton());
    TInputListener::Instance().onKeyDown(*window_, 118);
    // Each key needs its own frame, because the controller reads it there and the frame's input is
    // cleared at the end.
    frame();
    EXPECT_TRUE(startSlot(3).hit.object->isVisible());
    EXPECT_TRUE(finishSlot(4).hit.object->isVisible());
    TInputListener::Instance().onKeyDown(*window_, 119);
    frame();
    EXPECT_FALSE(startSlot(3).hit.object->isVisible());
    EXPECT_FALSE(finishSlot(4).hit.object->isVisible());
}

TEST_F(SkeletonHieroglyphTest, AFigureOnTheCursorGoesBackBeforeASaveAndTheSaveRestoresThePuzzle)
{
    SaveFolder folder;
    findDiagram();
    enter(skeleton());
    figureToFinish(0, 0);
    // Figure 6 is wrong for slot 1, so the save holds both kinds of placed figure: 0 locked and 6
    // unlocked.
    figureToFinish(6, 1);
    skeleton().SetSkipStep(7);
    press(column(2) + 20, 120);
    pointAt(600, 600);
    frame();
    ASSERT_EQ(skeleton().GetDragged(), 2);
    // While a figure is on the cursor its start slot is free. A save taken now would hold a figure
    // without a slot, which is why it is dropped first.
    EXPECT_EQ(startSlot(2).used, 0);
    TSkeletonHieroglyphView::DropDraggedSkeleton();
    EXPECT_TRUE(at(figure(2), column(2), 100));
    EXPECT_EQ(startSlot(2).used, 1);
    // The button is still down after the forced drop; its later release must not count as another
    // drop at (600, 600).
    release(600, 600);
    EXPECT_TRUE(at(figure(2), column(2), 100)) << "the release dropped it again";
    // SaveState() hands the puzzle's state over and Save() then writes the file, so the order
    // cannot be swapped.
    TSkeletonHieroglyphView::SaveState();
    ASSERT_TRUE(TSaveLoadView::Save());
    leave();

    TSkeletonHieroglyphView::Unload();
    // Starting the draws at 3 instead of 0 keeps the fresh layout from repeating the first one, so
    // the positions checked below must come from the save.
    gDraw = 3;
    TSkeletonHieroglyphView::Load();
    ASSERT_TRUE(TSaveLoadView::Load());
    // The puzzle is loaded first and the save file read next; this last call puts the saved state
    // into the tables already built.
    TSaveLoadView::LoadSkeletonHieroglyph();
    EXPECT_TRUE(at(figure(0), column(0), 400));
    EXPECT_EQ(figure(0).locked, 1);
    EXPECT_EQ(finishSlot(0).locked, 1);
    EXPECT_TRUE(at(figure(6), column(1), 400));
    EXPECT_EQ(figure(6).locked, 0);
    EXPECT_EQ(finishSlot(1).used, 1);
    EXPECT_TRUE(at(figure(2), column(2), 100));
    EXPECT_EQ(startSlot(0).used, 0);
    EXPECT_EQ(skeleton().GetSkipStep(), 7);
}

TEST_F(SkeletonHieroglyphTest, SaveIndicesOutsideTheTablesAreSkipped)
{
    // The first index past each end is tried: 10 of ten figures, 5 of five finish slots, and -1.
    // Each is logged and skipped, without touching the tables.
    TSkeletonHieroglyphView::SetSkeletonLocked(10, 1);
    TSkeletonHieroglyphView::LoadFinishSlot(5, 1, 1);
    TSkeletonHieroglyphView::LoadStartSlot(-1, 0);
    EXPECT_TRUE(log.contains("TSkeletonHieroglyphView: figure 10 outside 0 .. 9, skipped", 3));
    EXPECT_TRUE(log.contains("TSkeletonHieroglyphView: finish slot 5 outside 0 .. 4, skipped", 3));
    EXPECT_TRUE(log.contains("TSkeletonHieroglyphView: start slot -1 outside 0 .. 9, skipped", 3));
}

TEST_F(SkeletonHieroglyphTest, AFileShortOfTheCountsOrAValueBuildsNoPuzzle)
{
    // Each case pairs a file with the log line it must cause: the tenth figure missing, the fifth
    // finish slot missing, an element without its attribute, and a foreign root element.
    const std::pair<std::string, std::string> cases[] = {
        {skeletonFile(9), "skeleton_puzzle><figures> lacks its child element 10"},
        {skeletonFile(10, 4), "lacks its child element 5"},
        {"<skeleton_puzzle><bg/></skeleton_puzzle>", "lacks its attribute 1"},
        {"<other/>", "TSkeletonHieroglyphXmlParser: could not parse file"},
    };
    for (const auto& [text, line] : cases) {
        fs.write("episode01/minigames/skeletonhieroglyph/skeleton.xml", text);
        // Without this a line logged by the case before could satisfy the checks of this one.
        log.clear();
        // The first case loads over the puzzle built in SetUp, without an unload. A failed load
        // must therefore also take the old puzzle out of the manager and drop its pictures.
        TSkeletonHieroglyphView::Load();
        EXPECT_FALSE(skeleton().IsBuilt()) << line;
        EXPECT_TRUE(log.contains(line, 3)) << line;
        EXPECT_TRUE(log.contains("the puzzle is not built", 3)) << line;
        EXPECT_EQ(TMiniGamesManager::GetPuzzle(MiniGameId::SkeletonHieroglyph), nullptr);
        EXPECT_EQ(figure(0).pictures[0].object, nullptr);
    }
}

// ---- Secret message -------------------------------------------------------

// Fourteen letters (letter i has code i); fourteen start slots in the row y
// 100 (column i % 7, row i / 7), turned 0, 0, i degrees; fourteen final slots
// in the rows y 400 and 500, final slot j expecting code j.
int32_t letterColumn(int32_t i)
{
    // Letters and slots stand in two rows of seven. Letter 9 is in column 2, so its x is 230.
    return column(i % 7);
}
int32_t startRow(int32_t i)
{
    // Integer division picks the row: letters 0 to 6 start at y 100, letters 7 to 13 at y 200.
    return 100 + 100 * (i / 7);
}
int32_t finalRow(int32_t j)
{
    // Slots 0 to 6 are at y 400 and 7 to 13 at y 500, clear of the start rows, which end at y 240.
    return 400 + 100 * (j / 7);
}

// The start rotation about z is i % 2, so odd letters begin turned by 1 and even ones by 0, while
// the final slots all have 0. Tests use odd letters when they need to see a rotation change.
std::string secretMessageFile(int32_t letters = 14)
{
    std::string text = "<secret_message_puzzle><bg p=\"pz/dot.png\"/><exit p=\"pz/exit.png\" x=\"0\" y=\"700\"/>"
                       "<overlay p=\"pz/dot.png\" x=\"0\" y=\"0\" z=\"1\"/><letters>";
    for (int32_t i = 0; i < letters; ++i)
        text += "<l><n p=\"pz/piece.png\"/><h p=\"pz/piece.png\"/><d p=\"pz/piece.png\"/><p p=\"pz/piece.png\"/>"
                "<pivot x=\"20\" y=\"20\"/><code v=\"" + std::to_string(i) + "\"/></l>";
    text += "</letters><starts>";
    // Both rows of slots stay at fourteen whatever the argument, so a changed letter count is the
    // sole difference in the file.
    for (int32_t i = 0; i < 14; ++i)
        text += "<s><p p=\"pz/slot.png\"/><at x=\"" + std::to_string(letterColumn(i)) + "\" y=\"" +
                std::to_string(startRow(i)) + "\"/><rot x=\"0\" y=\"0\" z=\"" + std::to_string(i % 2) + "\"/></s>";
    text += "</starts><finals>";
    for (int32_t j = 0; j < 14; ++j)
        text += "<s><p p=\"pz/slot.png\"/><at x=\"" + std::to_string(letterColumn(j)) + "\" y=\"" +
                std::to_string(finalRow(j)) + "\"/><code v=\"" + std::to_string(j) +
                "\"/><rot x=\"0\" y=\"0\" z=\"0\"/></s>";
    return text + "</finals></secret_message_puzzle>";
}

// Works like the skeleton fixture: the puzzle is built from a complete file but not entered. No
// clue item is needed before letters can be moved.
class SecretMessageTest : public DragPuzzleFixture {
protected:
    void SetUp() override
    {
        DragPuzzleFixture::SetUp();
        fs.write("episode01/minigames/secretmessage/secretmessage.xml", secretMessageFile());
        fs.write("episode01/minigames/secretmessage/skip.gui", skipGui());
        opaquePicture("episode01/minigames/secretmessage/button.png", 80, 30);
        recorder("episode01/minigames/secretmessage/gamescript.lua", {"secretMessage"}, {"onEnter", "onFinish"});
        TSecretMessageView::Load();
        ASSERT_TRUE(message().IsBuilt());
    }

    static TSecretMessagePuzzle& message() { return TSecretMessagePuzzle::Instance(); }
    static const TSecretMessageLetter& letter(int32_t i) { return message().GetTables().letters[i]; }
    static const TDropSlot& finalSlot(int32_t j) { return message().GetTables().finalSlots[j]; }
    void letterToFinal(int32_t i, int32_t j)
    {
        // Picks 10 pixels inside the letter's current corner and drops at the middle of the slot.
        // Letter 3 from its start to slot 0 is a drag from (330, 110) to (70, 420).
        drag(int32_t(letter(i).currentPos[0]) + 10, int32_t(letter(i).currentPos[1]) + 10, letterColumn(j) + 20,
             finalRow(j) + 20);
    }
    // Unlike the skeleton's check this one includes the depth: a letter at rest lies at -1, on a
    // start slot and on a final slot alike.
    static bool at(const TSecretMessageLetter& l, int32_t x, int32_t y)
    {
        return l.currentPos[0] == float(x) && l.currentPos[1] == float(y) && l.currentPos[2] == -1.0f;
    }
};

TEST_F(SecretMessageTest, ALetterOnASlotOfAnotherCodeStaysUnlockedAndCanBeTakenAgain)
{
    enter(message());
    letterToFinal(3, 0);
    EXPECT_TRUE(at(letter(3), letterColumn(0), finalRow(0)));
    EXPECT_EQ(letter(3).locked, 0);
    EXPECT_EQ(finalSlot(0).used, 1);
    // Letter 3 starts turned by 3 % 2 = 1, so the 0 read here was taken over from the final slot.
    EXPECT_EQ(letter(3).currentRot[2], 0) << "takes the slot's rotation";
    // Taken again it frees the slot, and lands on its own.
    letterToFinal(3, 3);
    EXPECT_EQ(finalSlot(0).used, 0);
    EXPECT_EQ(letter(3).locked, 1);
    EXPECT_EQ(finalSlot(3).locked, 1);
    // Locking also changes the picture: the placed one is shown in place of the normal one.
    EXPECT_TRUE(letter(3).pictures[TDragPiece::Placed].object->isVisible());
    EXPECT_FALSE(letter(3).pictures[TDragPiece::Normal].object->isVisible());
}

TEST_F(SecretMessageTest, ALetterOnATakenSlotOrNoneReturnsToItsStartPlaceAndRotation)
{
    enter(message());
    // These two make both kinds of taken slot: slot 0 holds a locked letter and slot 4 an unlocked
    // one. The third target, (990, 700), is no slot at all.
    letterToFinal(0, 0);
    letterToFinal(2, 4);
    for (const auto& [toX, toY] : {std::pair<int32_t, int32_t>{letterColumn(0) + 20, finalRow(0) + 20},
                                   {letterColumn(4) + 20, finalRow(4) + 20}, {990, 700}}) {
        letterToFinal(1, 6);  // off its start, unlocked on a slot of another code
        drag(letterColumn(6) + 10, finalRow(6) + 10, toX, toY);
        EXPECT_TRUE(at(letter(1), letterColumn(1), startRow(1))) << toX << " " << toY;
        // Slot 6 had turned the letter to 0, so the 1 shows that its start rotation came back and
        // not just its place.
        EXPECT_EQ(letter(1).currentRot[2], 1);
    }
}

// The exit (at (0, 700)) leaves on a click pressed and let go on it: a
// letter carried there is only dropped, back at its start, and a press on
// the exit let go elsewhere leaves nothing.
TEST_F(SecretMessageTest, ALetterLetGoOverTheExitIsADropAndOnlyAClickOnTheExitLeaves)
{
    enter(message());
    drag(int32_t(letter(1).currentPos[0]) + 10, int32_t(letter(1).currentPos[1]) + 10, 50, 730);
    EXPECT_TRUE(at(letter(1), letterColumn(1), startRow(1))) << "the letter let go over the exit did not go back";
    drag(50, 730, 500, 600);
    // Covers both drags above: the letter let go over the exit and the press on the exit let go
    // elsewhere.
    EXPECT_NE(model().GetRequestedState(), GameState::LoadingScreen) << "a click not pressed and let go on the exit left";
    press(50, 730);
    release(50, 730);
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen) << "a click on the exit did not leave";
}

TEST_F(SecretMessageTest, LockedLettersIgnoreClicks)
{
    enter(message());
    letterToFinal(5, 5);
    // A point inside letter 5, which its own slot has just locked.
    press(letterColumn(5) + 10, finalRow(5) + 10);
    EXPECT_EQ(message().GetDragged(), TSecretMessagePuzzle::kNone);
    release(900, 300);
    EXPECT_TRUE(at(letter(5), letterColumn(5), finalRow(5)));
    EXPECT_TRUE(letter(5).pictures[TDragPiece::Placed].object->isVisible());
}

TEST_F(SecretMessageTest, TheRewardOpensOnceAndItsCloseSendsOnFinishAndLeaves)
{
    enter(message());
    for (int32_t i = 0; i < 14; ++i)
        letterToFinal(i, i);
    ASSERT_TRUE(message().IsSolved());
    // No frame has run since the last drop, so the box opens at once here, without the skeleton
    // puzzle's delay.
    ASSERT_TRUE(TMessageBoxView::IsShown());
    // A few frames pass with the puzzle solved and the box open, to give a repeated opening the
    // chance to show.
    for (int i = 0; i < 5; ++i)
        frame();
    clearReports();
    closeBox();
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"reward_secret_message_puzzle onClose []",
                                                   "secretMessage onFinish []"}));
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "the box opened again for the same solution";
    // Here the puzzle itself asks for the loading screen once the box is closed; the skeleton
    // puzzle leaves that to its script.
    EXPECT_EQ(model().GetRequestedState(), GameState::LoadingScreen);
}

TEST_F(SecretMessageTest, ALetterOnTheCursorGoesBackBeforeASaveAndTheSaveRestoresThePuzzle)
{
    SaveFolder folder;
    enter(message());
    letterToFinal(7, 7);
    // Letter 8 on slot 2 is the unlocked case for the save, beside letter 7 locked on its own
    // slot.
    letterToFinal(8, 2);
    message().SetSkipStep(20);
    press(letterColumn(9) + 10, startRow(9) + 10);
    pointAt(900, 650);
    frame();
    ASSERT_EQ(message().GetDragged(), 9);
    // Has to come before SaveState(), so that letter 9 is saved in its start place and not at the
    // cursor.
    TSecretMessageView::DropDraggedLetter();
    EXPECT_TRUE(at(letter(9), letterColumn(9), startRow(9)));
    TSecretMessageView::SaveState();
    ASSERT_TRUE(TSaveLoadView::Save());
    leave();

    TSecretMessageView::Unload();
    // Other draws than at the first load, so the restored places cannot come from an identical
    // layout.
    gDraw = 5;
    TSecretMessageView::Load();
    ASSERT_TRUE(TSaveLoadView::Load());
    TSaveLoadView::LoadSecretMessage();
    EXPECT_TRUE(at(letter(7), letterColumn(7), finalRow(7)));
    EXPECT_EQ(letter(7).locked, 1);
    EXPECT_EQ(finalSlot(7).locked, 1);
    EXPECT_TRUE(at(letter(8), letterColumn(2), finalRow(2)));
    EXPECT_EQ(finalSlot(2).used, 1);
    EXPECT_TRUE(at(letter(9), letterColumn(9), startRow(9)));
    // Letter 9 started turned by 9 % 2 = 1; the start rotation is restored too, since a later
    // failed drop sends the letter back to it.
    EXPECT_EQ(letter(9).startRot[2], 1);
    EXPECT_EQ(message().GetSkipStep(), 20);
}

TEST_F(SecretMessageTest, CheatKeysShowAndHideTheSlots)
{
    readSettingsFile("<game_settings><use_cheats value=\"1\"/><current_episode value=\"1\"/></game_settings>");
    enter(message());
    TInputListener::Instance().onKeyDown(*window_, 118);
    frame();
    // The last start slot and the first final slot stand for their rows.
    EXPECT_TRUE(message().GetTables().startSlots[13].hit.object->isVisible());
    EXPECT_TRUE(finalSlot(0).hit.object->isVisible());
    TInputListener::Instance().onKeyDown(*window_, 119);
    frame();
    EXPECT_FALSE(finalSlot(0).hit.object->isVisible());
}

TEST_F(SecretMessageTest, AFileWithOtherCountsBuildsNoPuzzle)
{
    // One letter too few and one too many: the count must be exactly 14, so a surplus is refused
    // and not cut off.
    for (const std::string& text : {secretMessageFile(13), secretMessageFile(15)}) {
        fs.write("episode01/minigames/secretmessage/secretmessage.xml", text);
        log.clear();
        // Loads over the puzzle already built, so the checks below also show that the old one is
        // gone from the manager and its pictures are released.
        TSecretMessageView::Load();
        EXPECT_FALSE(message().IsBuilt());
        EXPECT_TRUE(log.contains("entries, not 14", 3));
        EXPECT_TRUE(log.contains("the puzzle is not built", 3));
        EXPECT_EQ(TMiniGamesManager::GetPuzzle(MiniGameId::SecretMessage), nullptr);
        EXPECT_EQ(letter(0).pictures[0].object, nullptr);
    }
}

}  // namespace
