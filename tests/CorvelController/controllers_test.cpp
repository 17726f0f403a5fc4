// The controllers of each state's chain over stand-in screens and overlays:
// who gets the frame's pointer event, with which kind, and who takes it away
// from the controllers after them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/game_state_controller_handlers.h"
#include "CorvelController/GameStates/profiles_screen_controller.h"
#include "CorvelController/GameStates/rat_controller.h"
#include "CorvelController/GameStates/trophy_room_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/Credits/credits_view.h"
#include "CorvelView/game_globals.h"
#include "engine/core.h"
#include "controller_doubles.h"
#include "test_support/quiet_render_wnd.h"

namespace {

using Calls = std::vector<std::string>;

// The same value as VK_ESCAPE (0x1B).
constexpr int32_t kEscape = 27;

class ControllersTest : public ::testing::Test {
protected:
    ControllersTest()
    {
        Doubles() = ControllerDoubles();
        TInputListener& listener = TInputListener::Instance();
        // Releases come before the frame reset, because letting go of the left button is itself an
        // event of the frame. In the other order every test would start with a left release
        // waiting.
        listener.onKeyUp(*window_, kEscape);
        listener.onLeftButtonUp(*window_, 0, 0);
        TInputListener::ResetFrameInput();
        window_->onSize(1024, 768);
        // Tests that send no button event still expect their pointer lines at 10 20, the position
        // set here.
        window_->notifyMouseMove(10, 20);
        gRenderWnd = window_.get();
        TGameParameters::Clear();
        // A quit asked for stays asked for the whole process.
        Core::instance().restart();
    }
    ~ControllersTest() override
    {
        // The global is a plain pointer and window_ goes away right after this body, so it must
        // not be left pointing there.
        gRenderWnd = nullptr;
        Core::instance().restart();
    }

    // Leaves a frame that holds only the release, which controllers see as kind 1. Without the
    // reset between the two events the press would still be set and would win, giving kind 0.
    void leftClick()
    {
        TInputListener::Instance().onLeftButtonDown(*window_, 10, 20);
        TInputListener::ResetFrameInput();
        TInputListener::Instance().onLeftButtonUp(*window_, 10, 20);
    }
    // Runs a state's controller update and gives the calls it made.
    Calls run(void (*update)(TCorvelModel&, TCorvelView&, TCorvelController&))
    {
        // Only the call list is emptied; the shown flags stay as the test set them. The result is
        // a copy, so a later run does not alter it.
        Doubles().calls.clear();
        TCorvelGame& game = TCorvelGame::Instance();
        update(game.GetModel(), game.GetView(), game.GetController());
        return Doubles().calls;
    }

    // Initialised before the constructor body, which already passes the window to the listener.
    IntrusivePtr<QuietRenderWnd> window_{new QuietRenderWnd()};
};

TEST_F(ControllersTest, InALevelTheOptionsPanelTakesTheClick)
{
    Doubles().options = true;
    leftClick();
    // The panel gets the release as kind 1 and uses it up. The text after it hears only a move,
    // kind 6, with no SetClick line, and the level finds both flags at 0.
    EXPECT_EQ(run(UpdateControllerGameState_Level),
              (Calls{"TOptionsView::SetInput 1 10 20", "TReactiveText::SetInput 6 10 20",
                     "TLevelController::Update 0 0"}));
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
}

TEST_F(ControllersTest, InALevelTheJournalSeesTheClickAndLeavesItToTheLevel)
{
    Doubles().journal = true;
    leftClick();
    // The final 1 of SetClick says a panel lies beneath the text. The level still reads "0 1", so
    // the journal looked at the release without taking it.
    EXPECT_EQ(run(UpdateControllerGameState_Level),
              (Calls{"TReactiveText::SetInput 1 10 20", "TReactiveText::SetClick 10 20 1",
                     "TJournalView::SetInput 1 10 20", "TLevelController::Update 0 1"}));
    // The chain clears the frame once the level had it.
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
}

TEST_F(ControllersTest, ATutorialOverAMessageBoxTakesTheClickAndCloses)
{
    Doubles().messageBox = true;
    Doubles().tutorial = true;
    leftClick();
    // The message box is shown but has no line, as the tutorial takes the click before it.
    // OnFinished records 0, which means the release was already spent when the tutorial closed.
    // Neither overlay counts as a panel for SetClick, hence its final 0.
    EXPECT_EQ(run(UpdateControllerGameState_Level),
              (Calls{"TReactiveText::SetInput 1 10 20", "TReactiveText::SetClick 10 20 0",
                     "TTutorialView::SetInput 1 10 20", "TTutorialView::OnFinished 0",
                     "TLevelController::Update 0 0"}));
    EXPECT_FALSE(Doubles().tutorial);
}

TEST_F(ControllersTest, EachClickTakingOverlayLeavesTheLevelOnlyAMove)
{
    const std::string text = "TReactiveText::SetInput 1 10 20";
    // Beside the bubble, a click is the panel's when one lies beneath it.
    const std::string click = "TReactiveText::SetClick 10 20 0";
    const std::string panelsClick = "TReactiveText::SetClick 10 20 1";
    const std::string level = "TLevelController::Update 0 0";
    struct Case {
        // A pointer to member lets each row name the one flag it raises.
        bool ControllerDoubles::*shown;
        Calls expected;
    };
    // The message box comes before the text, so the text is left with a move. The map, the rat
    // panel and the cut scene come after it, so the text hears the click first. The HUD also hears
    // it before the cut scene takes it.
    const Case cases[] = {
        {&ControllerDoubles::messageBox,
         {"TMessageBoxView::SetInput 1 10 20", "TReactiveText::SetInput 6 10 20", level}},
        {&ControllerDoubles::map, {text, panelsClick, "TMapView::SetInput 1 10 20", level}},
        {&ControllerDoubles::rat, {text, panelsClick, "TRatView::SetMouseState 1 10 20", level}},
        {&ControllerDoubles::cutScene,
         {text, click, "THudView::SetInput 1 10 20", "TCutScenesRenderer::SetInput 1 10 20", level}},
    };
    for (const Case& c : cases) {
        // Drops the previous row's overlay, so only one is shown at a time.
        Doubles() = ControllerDoubles();
        Doubles().*c.shown = true;
        leftClick();
        EXPECT_EQ(run(UpdateControllerGameState_Level), c.expected);
    }
}

// The speech bubble over the plague-rat panel takes the presses and releases
// on it: the panel hears them as moves, and those beside the bubble as they
// are.
TEST_F(ControllersTest, TheRatPanelHearsPressesOverTheBubbleAsMoves)
{
    Doubles().rat = true;
    for (const bool overBubble : {true, false}) {
        Doubles().overBubble = overBubble;
        for (const int32_t kind : {0, 1}) {
            SCOPED_TRACE(std::to_string(overBubble) + " " + std::to_string(kind));
            Doubles().calls.clear();
            // This controller is called directly and not through the level's chain, so the frame
            // is cleared by hand. A press left from kind 0 could otherwise win over the release of
            // kind 1.
            TInputListener::ResetFrameInput();
            if (kind == 0)
                TInputListener::Instance().onLeftButtonDown(*window_, 10, 20);
            else
                TInputListener::Instance().onLeftButtonUp(*window_, 10, 20);
            TRatController::Update();
            // Over the bubble both kinds arrive as 6; beside it 0 stays 0 and 1 stays 1.
            EXPECT_EQ(Doubles().calls,
                      Calls{"TRatView::SetMouseState " + std::to_string(overBubble ? 6 : kind) + " 10 20"});
        }
    }
}

TEST_F(ControllersTest, PointerKindsFromTheFrameFlags)
{
    struct Case {
        const char* what;
        void (*input)(TInputListener&, RenderWnd&);
        int32_t kind;
    };
    // Kind 6 is what remains when no other kind applies, and a right press falls there too. When a
    // press and a release of the left button share a frame, the press decides, so the last row
    // expects 0.
    const Case cases[] = {
        {"nothing", [](TInputListener&, RenderWnd&) {}, 6},
        {"left press", [](TInputListener& l, RenderWnd& w) { l.onLeftButtonDown(w, 10, 20); }, 0},
        {"left release", [](TInputListener& l, RenderWnd& w) { l.onLeftButtonUp(w, 10, 20); }, 1},
        {"right press", [](TInputListener& l, RenderWnd& w) { l.onRightButtonDown(w, 10, 20); }, 6},
        {"right release", [](TInputListener& l, RenderWnd& w) { l.onRightButtonUp(w, 10, 20); }, 3},
        {"left press and release",
         [](TInputListener& l, RenderWnd& w) {
             l.onLeftButtonDown(w, 10, 20);
             l.onLeftButtonUp(w, 10, 20);
         },
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TInputListener::ResetFrameInput();
        c.input(TInputListener::Instance(), *window_);
        const Calls calls = run(UpdateControllerGameState_Level);
        // Stops the test before the index below, where size() - 2 would wrap round for a shorter
        // list. With no overlay shown the HUD's line is the last but one, just before the level's
        // update.
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[calls.size() - 2], "THudView::SetInput " + std::to_string(c.kind) + " 10 20");
    }
}

TEST_F(ControllersTest, EscapeHeldStopsACutSceneOnce)
{
    Doubles().cutScene = true;
    TInputListener::Instance().onKeyDown(*window_, kEscape);
    EXPECT_EQ(run(UpdateControllerGameState_TrophyCutScenesViewer),
              (Calls{"TCutScenesRenderer::StopScene", "TCutScenesRenderer::SetInput 6 10 20",
                     "TTrophyCutScenesViewerView::SetInput 6 10 20"}));
    Doubles().cutScene = true;
    EXPECT_EQ(run(UpdateControllerGameState_TrophyCutScenesViewer),
              (Calls{"TCutScenesRenderer::SetInput 6 10 20",
                     "TTrophyCutScenesViewerView::SetInput 6 10 20"}));
    // The key reads as up although no key-up was sent, since the first update consumed it.
    EXPECT_EQ(TInputListener::IsKeyDown(kEscape, false), 0);
}

TEST_F(ControllersTest, MainMenuYieldsToTheProfilesScreen)
{
    leftClick();
    // The message box result is reset in both runs, but the click goes to one screen only: to the
    // menu here, and to the profiles screen once that is shown.
    EXPECT_EQ(run(UpdateControllerGameState_MainMenu),
              (Calls{"TMessageBoxView::ResetLastResult", "TMainMenuView::SetInput 1 10 20"}));
    Doubles().profiles = true;
    leftClick();
    EXPECT_EQ(run(UpdateControllerGameState_MainMenu),
              (Calls{"TProfilesScreenView::SetInput 1 10 20", "TMessageBoxView::ResetLastResult"}));
    EXPECT_FALSE(Core::instance().isQuitRequested());
}

TEST_F(ControllersTest, MainMenuQuitsOnceTheGameIsOverAndTheLastBoxAnswered)
{
    TGameParameters::SetParameter("game_is_over", "yes");
    // The parameter alone is not enough: the last result is still -1, meaning unanswered.
    run(UpdateControllerGameState_MainMenu);
    EXPECT_FALSE(Core::instance().isQuitRequested()) << "no box answered yet";
    Doubles().lastMessageBoxResult = 0;
    run(UpdateControllerGameState_MainMenu);
    EXPECT_TRUE(Core::instance().isQuitRequested());
}

// Checks which characters reach the name field, when the create button is enabled and what Enter
// does, for an empty, a partly filled and a full name.
TEST_F(ControllersTest, ProfileNameTyping)
{
    struct Case {
        int32_t typed;
        int32_t taken;
        uint32_t character;
        Calls expected;  // after the pointer event
    };
    const std::string enable = "TProfilesScreenView::EnableCreateButton ";
    const std::string pass = "TProfilesScreenView::SetCharInput 2 ";
    const std::string create = "TProfilesScreenView::OnEnterName";
    const std::string refused = "TProfilesScreenView::ExplainRefusedName";
    // A refused character is passed on as 0: a leading space, '-' and the non-ASCII 0x44F all are,
    // while a space after three characters passes as 32. At ten characters the name is full, so
    // 'k' becomes 0 but Backspace (8) still passes. Enter (13) creates the profile if the name is
    // neither empty nor taken, and otherwise has the refusal explained. For a taken name the
    // button is disabled before that explanation.
    const Case cases[] = {
        {0, 0, 'a', {enable + "0", pass + "97"}},
        {0, 0, ' ', {enable + "0", pass + "0"}},
        {3, 0, '7', {enable + "1", pass + "55"}},
        {3, 0, ' ', {enable + "1", pass + "32"}},
        {3, 0, '-', {enable + "1", pass + "0"}},
        {3, 0, 0x44F, {enable + "1", pass + "0"}},
        {3, 0, 13, {create, enable + "1", pass + "13"}},
        {0, 0, 13, {refused, enable + "0", pass + "13"}},
        {3, 1, 13, {enable + "0", refused, pass + "13"}},
        {10, 0, 'k', {pass + "0"}},
        {10, 0, 8, {pass + "8"}},
        {10, 0, 13, {create}},
        {10, 1, 13, {enable + "0", refused, pass + "0"}},
    };
    Doubles().profiles = true;
    Doubles().createDialog = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed) + " typed, taken " + std::to_string(c.taken) +
                     ", character " + std::to_string(c.character));
        Doubles().enteredName = c.typed;
        Doubles().nameTaken = c.taken;
        TInputListener::Instance().onChar(*window_, int32_t(c.character));
        // The pointer event comes first in every row, and as no button was used it is a move.
        Calls expected{"TProfilesScreenView::SetInput 6 10 20"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        // The lambda drops the controller argument, which this Update does not take. It captures
        // nothing, so it converts to the function pointer run() expects.
        EXPECT_EQ(run([](TCorvelModel& m, TCorvelView& v, TCorvelController&) {
                      TProfilesScreenController::Update(m, v);
                  }),
                  expected);
        // The character is spent by the update, so one key press cannot type again in the next
        // frame.
        EXPECT_EQ(TInputListener::GetLastChar(), 0u);
    }
}

TEST_F(ControllersTest, CreditsStoreTheEventAndALeftReleaseGoesBackToTheMenu)
{
    TCorvelModel& model = TCorvelGame::Instance().GetModel();
    // Credits is requested first, so the check after an update without a click shows that the
    // controller left the request alone.
    model.RequestState(GameState::Credits, 0);
    run(UpdateControllerGameState_Credits);
    EXPECT_EQ(model.GetRequestedState(), GameState::Credits);
    EXPECT_EQ(TCreditsView::GetInputKind(), 6);
    leftClick();
    run(UpdateControllerGameState_Credits);
    EXPECT_EQ(model.GetRequestedState(), GameState::MainMenu);
    EXPECT_EQ(TCreditsView::GetInputKind(), 1);
    EXPECT_EQ(TCreditsView::GetInputX(), 10);
    EXPECT_EQ(TCreditsView::GetInputY(), 20);
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
}

TEST_F(ControllersTest, TrophyRoomWaitsBehindABoxOrTutorialButTheClickIsSpentEitherWay)
{
    Doubles().tutorial = true;
    leftClick();
    // No call at all is expected while the tutorial shows, yet the release is gone afterwards. It
    // therefore cannot reach the room in a later frame, once the tutorial has closed.
    EXPECT_EQ(run([](TCorvelModel&, TCorvelView&, TCorvelController&) { TTrophyRoomController::Update(); }),
              Calls{});
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
    Doubles().tutorial = false;
    // A new click is needed, since the first was spent behind the tutorial. The same goes for the
    // social cards after the trophy room has had its click.
    leftClick();
    EXPECT_EQ(run(UpdateControllerGameState_TrophyRoom), (Calls{"TTrophyRoomView::SetInput 1 10 20"}));
    leftClick();
    EXPECT_EQ(run(UpdateControllerGameState_SocialCards), (Calls{"TSocialCardsView::SetInput 1 10 20"}));
    EXPECT_EQ(TInputListener::WasLeftButtonReleased(), 0);
}

}  // namespace
