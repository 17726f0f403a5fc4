// The puzzle dispatcher and the frame the puzzles share, played by a dummy
// puzzle: names to ids, the episode rule, the journal and HUD rules, the
// cursor over the exit, the skip bar, the reward box and "onFinish", the
// cheat keys.  The HUD and the journal are stand-ins defined here, linked
// ahead of the game library, whose own definitions the linker passes over.

#include <algorithm>
#include <string>
#include <vector>

#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Cursor/cursor_kind.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/mini_game.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/SceneSprite/scene_sprite.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/progress_indicator.h"
#include "puzzle_fixture.h"

namespace {

// What the HUD's update answers, that is, whether it took the pointer. It is separate from
// gOverHud, so a test can set one without the other.
bool gHudTakes = false;
bool gOverHud = false;
bool gJournalOpen = false;

}  // namespace

namespace THudView {

void InitializeForMinigame() {}
bool UpdateForMinigame(double) { return gHudTakes; }
void ShutdownForMinigame() {}
void Render() {}
void SetInput(int32_t, int32_t, int32_t) {}
int32_t IsCursorOverHud() { return gOverHud ? 1 : 0; }

}  // namespace THudView

namespace TJournalView {

bool Update(double) { return gJournalOpen; }
bool IsShown() { return gJournalOpen; }
void Render() {}

}  // namespace TJournalView

namespace {

// The exit sprite: an opaque 100 x 60 picture at (0, 700).
constexpr int kExitX = 50;
// The middle of the exit picture: 0 + 100 / 2 = 50 across and 700 + 60 / 2 = 730 down.
constexpr int kExitY = 730;
// The skip GUI's button, 80 x 30 at (900, 20); the reward box's close
// button, 80 x 30 at (400, 600).
constexpr int kSkipX = 940;
// The middle of the skip button: 900 + 80 / 2 = 940 across and 20 + 30 / 2 = 35 down.
constexpr int kSkipY = 35;

// A puzzle with no game in it. It writes every call from the dispatcher into calls and does the
// shared work through TMiniGame's own helpers, so a test can compare which calls came through and
// in what order.
class DummyPuzzle : public TMiniGame {
public:
    // Static because the constructor hands its result to the base class, before there is a
    // DummyPuzzle to call a method on.
    static TFrame frame()
    {
        TFrame frame;
        frame.scriptMachine = "minigames/dummy/gamescript";
        frame.scriptState = "dummy";
        frame.rewardBox = "reward_dummy";
        frame.skipLayout = "minigames/dummy/skip.gui";
        frame.cheatDropTargets = true;
        return frame;
    }
    DummyPuzzle() : TMiniGame(frame()) {}

    void ControllerEnter() override
    {
        calls.push_back("controller enter");
        TMiniGame::ControllerEnter();
    }
    // The entry is written before any work, so what the helpers cause in the same update, such as
    // the drop target calls of the cheat keys, stands after "controller update" in the list.
    void ControllerUpdate() override
    {
        calls.push_back("controller update");
        ReadPointer();
        HandleCheatKeys();
        if (WasExitClicked())
            calls.push_back("exit");
        if (CheckRewardClosed())
            calls.push_back("reward closed");
    }
    void ViewEnter() override
    {
        calls.push_back("view enter");
        CreateScene();
        // The exit is created inside the scene, so CreateScene() has to come first. The base then
        // holds a pointer to this member, which ViewLeave() must take back.
        exit_.Create("minigames/dummy/exit.png", 0, 700, 0, GetScene());
        SetExitSprite(&exit_);
        UpdateScene(0.0);
        EnterOverlays();
        EnterSkipBar();
        AddRenderStage();
    }
    void ViewUpdate(double seconds) override
    {
        calls.push_back("view update");
        UpdateScene(seconds);
        // The skip GUI may be absent, so the pointer is passed on only when there is one.
        if (GetSkipGui())
            PassPointer(*GetSkipGui(), seconds);
        UpdateSkipBar(seconds);
        UpdateOverlays(seconds);
    }
    void ViewLeave() override
    {
        calls.push_back("view leave");
        LeaveOverlays();
        LeaveSkipBar();
        // The pointer is taken back before the sprite is released, and the sprite released before
        // its scene is freed; in another order something would still refer to what is gone.
        SetExitSprite(nullptr);
        exit_.Release();
        FreeScene();
        ClearRenderStage();
    }
    void SetDropTargetsVisible(bool visible) override { calls.push_back(visible ? "targets shown" : "targets hidden"); }

    std::vector<std::string> calls;

private:
    TSceneSprite exit_;
};

// Registers one dummy for each puzzle id. They all report under the same script state "dummy", so
// the reports do not tell which puzzle was played; the calls list of puzzles_[id] does.
class MiniGamesTest : public PuzzleFixture {
protected:
    void SetUp() override
    {
        PuzzleFixture::SetUp();
        // These are globals and outlive a test, so they are put back before each one.
        gHudTakes = gOverHud = gJournalOpen = false;
        opaquePicture("minigames/dummy/exit.png", 100, 60);
        opaquePicture("minigames/dummy/button.png", 80, 30);
        fs.write("minigames/dummy/skip.gui", skipGui());
        rewardBox("reward_dummy");
        recorder("minigames/dummy/gamescript.lua", {"dummy"}, {"onEnter", "onFinish"});
        TMiniGamesManager::Initialize();
        for (int32_t id = 0; id < MiniGameId::kCount; ++id)
            TMiniGamesManager::SetPuzzle(id, &puzzles_[id]);
        clearReports();
    }
    void TearDown() override
    {
        // A test may end with its puzzle still entered, and that puzzle must be left while it is
        // still registered.
        if (entered_)
            leave();
        // The puzzles are members of the fixture and die with it, so the manager must not keep
        // their addresses.
        for (int32_t id = 0; id < MiniGameId::kCount; ++id)
            TMiniGamesManager::SetPuzzle(id, nullptr);
        PuzzleFixture::TearDown();
    }

    Gui::Button* skipButton() { return dynamic_cast<Gui::Button*>(anyWidget("skip_button")); }
    // Needs the skip GUI to be up: unlike skipButton(), it uses the widget without a check for
    // null.
    int skipProgress() { return dynamic_cast<Gui::ProgressIndicator*>(anyWidget("skip_progress"))->getProgress(); }

    DummyPuzzle puzzles_[MiniGameId::kCount];
};

TEST_F(MiniGamesTest, NamesSelectTheirPuzzleExactlyAndAnyOtherTheGuillotine)
{
    // Names match in full and with their case. Capitals, a trailing blank, an empty name and null
    // all fall back to id 0, the guillotine.
    const std::pair<const char*, int32_t> cases[] = {
        {"pz_barking_dog", MiniGameId::BarkingDog}, {"pz_five_dollar_bill", MiniGameId::FiveDollarBill},
        {"pz_skeleton_hieroglyph", 2},          {"pz_secret_message", 3},
        {"PZ_BARKING_DOG", 0},                  {"", 0},
        {"pz_barking_dog ", 0},                 {nullptr, 0},
    };
    for (const auto& [name, id] : cases) {
        // Puts the request back to Level, so the Minigame expected below comes from this round's
        // call and not from the round before.
        model().RequestState(GameState::Level, 0);
        TMiniGamesManager::GoToPuzzle(name);
        EXPECT_EQ(TMiniGamesManager::GetCurrentId(), id) << (name ? name : "null");
        EXPECT_EQ(model().GetRequestedState(), GameState::Minigame);
    }
    atState(GameState::Level);
    atState(GameState::Minigame);
    TMiniGamesManager::LeavePuzzle();
    EXPECT_EQ(TMiniGamesManager::GetCurrentId(), MiniGameId::None);
    EXPECT_EQ(model().GetRequestedState(), GameState::Level);
}

TEST_F(MiniGamesTest, APuzzleWhoseFilesDidNotBuildIsNotEntered)
{
    // The bill, the skeleton and the secret message register only once built.
    for (const char* name : {"pz_five_dollar_bill", "pz_skeleton_hieroglyph", "pz_secret_message"}) {
        const int32_t id = MiniGameId::FromName(name);
        // An empty entry in the table stands for a puzzle that did not register. GoToPuzzle() must
        // then leave both the requested state and the current id alone and say so in the log.
        TMiniGamesManager::SetPuzzle(id, nullptr);
        LogCapture capture;
        model().RequestState(GameState::Level, 0);
        TMiniGamesManager::GoToPuzzle(name);
        EXPECT_EQ(model().GetRequestedState(), GameState::Level) << name;
        EXPECT_EQ(TMiniGamesManager::GetCurrentId(), MiniGameId::None) << name;
        EXPECT_TRUE(capture.contains(std::string("puzzle \"") + name + "\" cannot be played", 3)) << name;
        TMiniGamesManager::SetPuzzle(id, &puzzles_[id]);
    }
}

TEST_F(MiniGamesTest, OutsideEpisodeOneOnlyTheGuillotineIsForwarded)
{
    readSettingsFile("<game_settings><current_episode value=\"2\"/></game_settings>");
    // Takes up the episode just written to the settings. The puzzles set by the fixture stay
    // registered, as the guillotine's part of this test depends on them.
    TMiniGamesManager::Initialize();
    enter("pz_five_dollar_bill");
    frame();
    pointAt(kExitX, kExitY);
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    TMiniGamesManager::FinishOnExit();
    leave();
    // Not even the enter calls came through, although the visit itself went through its frames,
    // the cursor query and the exit.
    EXPECT_TRUE(puzzles_[1].calls.empty());

    enter("pz_guillotine");
    frame();
    leave();
    EXPECT_EQ(puzzles_[0].calls, (std::vector<std::string>{"view enter", "controller enter", "controller update",
                                                            "view update", "view leave"}));
}

TEST_F(MiniGamesTest, UnderTheOpenJournalOnlyTheFiveDollarControllerRunsWhenTheHudTookThePointer)
{
    enter("pz_barking_dog");
    gJournalOpen = true;
    // The journal opened after the last view update, so this frame's controller update still runs.
    // Its view update then learns that the journal is open and is not passed on, and the second
    // frame adds nothing.
    frame();
    frame();
    EXPECT_EQ(puzzles_[4].calls, (std::vector<std::string>{"view enter", "controller enter", "controller update"}))
        << "the flag of the first frame was the journal's last answer";
    leave();

    // The journal stays open; the flags a controller update reads are the
    // last view update's answers.
    enter("pz_five_dollar_bill");
    // Four frames give one controller update. Frame 1 has no HUD answer yet; frame 2 still reads
    // the "not taken" of frame 1; frame 3 reads "taken" with the pointer off the exit and runs;
    // frame 4 has the pointer on the exit and does not.
    frame();
    gHudTakes = true;
    frame();
    pointAt(500, 300);
    frame();
    pointAt(kExitX, kExitY);
    frame();
    EXPECT_EQ(puzzles_[1].calls, (std::vector<std::string>{"view enter", "controller enter", "controller update"}))
        << "no view update under the journal; the controller only off the exit";
}

TEST_F(MiniGamesTest, TheCursorShowsTheWayOutOnlyOverTheExitWithNothingInTheWay)
{
    enter("pz_secret_message");
    frame();
    pointAt(kExitX, kExitY);
    // Nothing but the pointer changes between these queries. The HUD's hover and the open journal
    // below also take effect without a frame, while the HUD taking the pointer needs one, since
    // that answer comes from its update.
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::GoDown);
    pointAt(500, 300);
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    pointAt(kExitX, kExitY);
    gOverHud = true;
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    gOverHud = false;
    gHudTakes = true;
    frame();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    gHudTakes = false;
    frame();
    TMessageBoxView::Show("reward_dummy");
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    closeBox();
    TOptionsView::Show(false);
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle) << "under the options panel";
    TOptionsView::Shutdown();
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::GoDown);
    gJournalOpen = true;
    EXPECT_EQ(TMiniGamesManager::GetCursorKind(), TCursorKind::Idle);
    gJournalOpen = false;
    // A click there leaves by the puzzle's rule.
    clickAt(kExitX, kExitY);
    EXPECT_EQ(puzzles_[3].calls.back(), "view update");
    // The click takes more than one call to play out, so "exit" is searched for in the whole list
    // rather than expected at a fixed place.
    EXPECT_NE(std::find(puzzles_[3].calls.begin(), puzzles_[3].calls.end(), "exit"), puzzles_[3].calls.end());
}

TEST_F(MiniGamesTest, TheSkipButtonOpensAfterTwentyStepsOfSixSeconds)
{
    enter("pz_barking_dog");
    ASSERT_NE(skipButton(), nullptr);
    EXPECT_FALSE(skipButton()->isEnabled());
    // 239 frames of 0.5 make 119.5 seconds, which is 19 full steps of 6. The next frame reaches
    // 120 seconds and step 20. Halves add up exactly in a double, so the boundary is not blurred.
    for (int i = 0; i < 239; ++i)
        frame(0.5);
    EXPECT_EQ(puzzles_[4].GetSkipStep(), 19);
    EXPECT_EQ(skipProgress(), 19);
    EXPECT_FALSE(skipButton()->isEnabled());
    frame(0.5);
    EXPECT_EQ(puzzles_[4].GetSkipStep(), 20);
    EXPECT_TRUE(skipButton()->isEnabled());
    // Ten more steps' worth of time must not carry the count past 20.
    frame(60.0);
    EXPECT_EQ(puzzles_[4].GetSkipStep(), 20);
    // The button shows the reward box, whose close finishes the puzzle.
    clickAt(kSkipX, kSkipY);
    ASSERT_TRUE(TMessageBoxView::IsShown());
    clearReports();
    closeBox();
    // The puzzle learns of the closed box in its controller update, so onFinish needs one more
    // frame after the box's own onClose.
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"reward_dummy onClose []", "dummy onFinish []"}));
}

// A box over the puzzle takes the pointer: the button under it is not lit,
// and a press made on it before the box came clicks nothing when let go
// once the box is closed.
TEST_F(MiniGamesTest, ABoxOverThePuzzleTakesThePointerFromItsButtons)
{
    // Starts with the full count, so the button is enabled on entering without 120 seconds of
    // frames.
    puzzles_[4].SetSkipStep(TMiniGame::kSkipSteps);
    enter("pz_barking_dog");
    frame();
    ASSERT_TRUE(skipButton()->isEnabled());
    pointAt(kSkipX, kSkipY);
    frame();
    EXPECT_EQ(skipButton()->getState(), Gui::Button::Hover);
    press(kSkipX, kSkipY);
    EXPECT_EQ(skipButton()->getState(), Gui::Button::Clicked);
    TMessageBoxView::Show("reward_dummy");
    // The pointer has not moved and the button was pressed, yet a frame under the box must bring
    // it back to Normal and forget the press.
    frame();
    EXPECT_EQ(skipButton()->getState(), Gui::Button::Normal) << "lit under the box";
    closeBox();
    ASSERT_FALSE(TMessageBoxView::IsShown());
    // Its answer taken, a box may show again.
    TMessageBoxView::ResetLastResult();
    // The release lands on the button where the press was made. It would be a full click if the
    // press were still remembered.
    release(kSkipX, kSkipY);
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "a press from before the box clicked the skip button";
    clickAt(kSkipX, kSkipY);
    EXPECT_TRUE(TMessageBoxView::IsShown()) << "a click on the skip button did not open the reward box";
}

TEST_F(MiniGamesTest, ASavedStepIsClampedAndTwentyEnablesTheButtonOnEnter)
{
    // Values outside the range are brought to its nearer end, 25 to 20 and -3 to 0, and the log
    // names the value that was asked for.
    puzzles_[2].SetSkipStep(25);
    EXPECT_EQ(puzzles_[2].GetSkipStep(), 20);
    EXPECT_TRUE(log.contains("skip step 25 outside 0 .. 20", 3));
    enter("pz_skeleton_hieroglyph");
    EXPECT_TRUE(skipButton()->isEnabled());
    EXPECT_EQ(skipProgress(), 20);
    leave();
    puzzles_[2].SetSkipStep(-3);
    EXPECT_EQ(puzzles_[2].GetSkipStep(), 0);
    enter("pz_skeleton_hieroglyph");
    EXPECT_FALSE(skipButton()->isEnabled());
}

TEST_F(MiniGamesTest, TheScriptStartsOnEnterAndAnEarlierBoxDoesNotFinishANewVisit)
{
    enter("pz_secret_message");
    EXPECT_EQ(reports(), (std::vector<std::string>{"dummy onEnter []"}));
    TMessageBoxView::Show("reward_dummy");
    // No frame follows the closing, so the first visit never gets to act on it. Entering again has
    // to drop it, or the second visit would finish in its first frame.
    closeBox();
    leave();
    clearReports();
    enter("pz_secret_message");
    frame();
    EXPECT_EQ(reports(), (std::vector<std::string>{"dummy onEnter []"})) << "the closed box of the last visit counted";
}

TEST_F(MiniGamesTest, AtExitWithABoxShownThePuzzleGetsOnFinishTheGuillotineNot)
{
    enter("pz_five_dollar_bill");
    clearReports();
    TMiniGamesManager::FinishOnExit();
    EXPECT_TRUE(reports().empty()) << "no box shown";
    // The box is left open on purpose: FinishOnExit() acts for a reward that is on the screen when
    // the game ends.
    TMessageBoxView::Show("reward_dummy");
    TMiniGamesManager::FinishOnExit();
    EXPECT_EQ(reports(), (std::vector<std::string>{"dummy onFinish []"}));
    leave();
    enter("pz_guillotine");
    TMessageBoxView::Show("reward_dummy");
    clearReports();
    // The same call with a box shown sends nothing here, as the guillotine is left out of this
    // rule.
    TMiniGamesManager::FinishOnExit();
    EXPECT_TRUE(reports().empty());
}

TEST_F(MiniGamesTest, CheatKeysFinishAndShowTheTargetsOnlyWithCheatsOn)
{
    enter("pz_secret_message");
    TInputListener::Instance().onKeyDown(*window_, 112);
    frame();
    EXPECT_FALSE(TMessageBoxView::IsShown()) << "F1 without cheats";
    // The key is let go so that it is not still held down when the next visit begins with cheats
    // on.
    TInputListener::Instance().onKeyUp(*window_, 112);
    leave();

    readSettingsFile("<game_settings><use_cheats value=\"1\"/><current_episode value=\"1\"/></game_settings>");
    enter("pz_secret_message");
    puzzles_[3].calls.clear();
    // All three keys go down before a single frame, and one controller update has to handle them
    // all.
    for (int32_t key : {112, 118, 119})
        TInputListener::Instance().onKeyDown(*window_, key);
    frame();
    EXPECT_TRUE(puzzles_[3].IsCheatFinished());
    EXPECT_TRUE(TMessageBoxView::IsShown());
    EXPECT_EQ(puzzles_[3].calls, (std::vector<std::string>{"controller update", "targets shown", "targets hidden",
                                                            "view update"}));
    frame();
    // The keys are still held, as no key up was sent. The second frame adds just its controller
    // and view update to the four entries above, which makes six.
    EXPECT_EQ(puzzles_[3].calls.size(), 6u) << "a consumed key reported again";
}

}  // namespace
