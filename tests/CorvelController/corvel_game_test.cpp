// The switching step of the game-state machine, run on handler tables that
// record each call as "<layer> <action> <state>" and may request a state from
// inside a chosen call.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "test_support/log_capture.h"

namespace {

// Shared by the handlers and the tests. The handlers are plain functions stored in constant tables
// and cannot capture a fixture, so their record and the hook below live at namespace scope.
std::vector<std::string> calls;
// Runs after a handler recorded itself, with its record.
std::function<void(const std::string&, TCorvelModel&)> onCall;

// Stores the text before the hook runs, so a request made by the hook comes after its call was
// recorded. An empty hook is skipped, as calling an empty std::function throws.
void record(const std::string& text, TCorvelModel& model)
{
    calls.push_back(text);
    if (onCall)
        onCall(text, model);
}

// One function is instantiated per state number, so a table slot that is called reveals its own
// index: modelEnter<17> records "M enter 17". A handler fetched from the wrong slot would show up
// in the text.
template <int32_t S>
void modelEnter(TCorvelModel& m) { record("M enter " + std::to_string(S), m); }
template <int32_t S>
void modelUpdate(TCorvelModel& m) { record("M update " + std::to_string(S), m); }
template <int32_t S>
void modelLeave(TCorvelModel& m) { record("M leave " + std::to_string(S), m); }
template <int32_t S>
void viewEnter(TCorvelModel& m, TCorvelView&) { record("V enter " + std::to_string(S), m); }
template <int32_t S>
void viewUpdate(TCorvelModel& m, TCorvelView&, double dt)
{
    // std::to_string prints six decimals, so 0.25 becomes "0.250000" and is cut to "0.25". Digits
    // past the fourth character are dropped, not rounded.
    record("V update " + std::to_string(S) + " " + std::to_string(dt).substr(0, 4), m);
}
template <int32_t S>
void viewLeave(TCorvelModel& m, TCorvelView&) { record("V leave " + std::to_string(S), m); }
template <int32_t S>
void controllerEnter(TCorvelModel& m, TCorvelView&, TCorvelController&)
{
    record("C enter " + std::to_string(S), m);
}
template <int32_t S>
void controllerUpdate(TCorvelModel& m, TCorvelView&, TCorvelController&)
{
    record("C update " + std::to_string(S), m);
}
template <int32_t S>
void controllerLeave(TCorvelModel& m, TCorvelView&, TCorvelController&)
{
    record("C leave " + std::to_string(S), m);
}

// The pack expands in ascending order, so element S of each array is the handler of state S. The
// three arrays are filled by position as enter, update, leave; the model handlers share one
// signature, so swapping two of them would still compile.
template <int32_t... S>
constexpr ModelHandlerTables modelTables(std::integer_sequence<int32_t, S...>)
{
    return {{modelEnter<S>...}, {modelUpdate<S>...}, {modelLeave<S>...}};
}
template <int32_t... S>
constexpr ViewHandlerTables viewTables(std::integer_sequence<int32_t, S...>)
{
    return {{viewEnter<S>...}, {viewUpdate<S>...}, {viewLeave<S>...}};
}
template <int32_t... S>
constexpr ControllerHandlerTables controllerTables(std::integer_sequence<int32_t, S...>)
{
    return {{controllerEnter<S>...}, {controllerUpdate<S>...}, {controllerLeave<S>...}};
}

using States = std::make_integer_sequence<int32_t, GameState::kCount>;
// The tables have slots for states 0 to GameState::kCount - 1 only, which is the range that the
// test of rejected requests probes from outside.
constexpr ModelHandlerTables kModel = modelTables(States());
constexpr ViewHandlerTables kView = viewTables(States());
constexpr ControllerHandlerTables kController = controllerTables(States());

using Calls = std::vector<std::string>;

class CorvelGameTest : public ::testing::Test {
protected:
    // The globals outlive a fixture, so what an earlier test recorded or hooked is dropped before
    // the next one starts.
    CorvelGameTest()
    {
        calls.clear();
        onCall = nullptr;
    }
    ~CorvelGameTest() override { onCall = nullptr; }

    // One frame; the calls it made.
    Calls frame(double dt = 0.25)
    {
        // Cleared first, so the result holds this frame's calls alone and tests can compare whole
        // lists.
        calls.clear();
        game_.Update(dt);
        return calls;
    }
    // Requests `state` from inside the call recorded as `when`, once.
    void requestDuring(const std::string& when, int32_t state, int32_t reload = 0)
    {
        // The strings and numbers are captured by value because the hook runs in a later frame(),
        // when the temporary string passed as `when` is gone. The comparison is exact, so "V enter
        // 1" does not match "V enter 17".
        onCall = [when, state, reload](const std::string& text, TCorvelModel& model) {
            if (text == when) {
                model.RequestState(state, reload);
                onCall = nullptr;
            }
        };
    }

    // Must stay declared before model_, which is initialised from it; members are built in
    // declaration order.
    TCorvelGame game_{kModel, kView, kController};
    TCorvelModel& model_ = game_.GetModel();
};

TEST_F(CorvelGameTest, FirstUpdateEntersTheSplashScreensAndUpdatesThemWithoutALeave)
{
    EXPECT_EQ(model_.GetCurrentState(), GameState::None);
    EXPECT_EQ(model_.GetRequestedState(), GameState::SplashScreens);
    // Entering runs model, view, controller, while updating runs controller, model, view. No leave
    // comes first because the current state was still None.
    EXPECT_EQ(frame(), (Calls{"M enter 0", "V enter 0", "C enter 0", "C update 0", "M update 0",
                              "V update 0 0.25"}));
    EXPECT_EQ(model_.GetCurrentState(), GameState::SplashScreens);
    EXPECT_EQ(model_.GetPreviousState(), GameState::None);
}

TEST_F(CorvelGameTest, ARequestInAControllerUpdateSwitchesAtTheStartOfTheNextFrame)
{
    frame();
    requestDuring("C update 0", GameState::MainMenu);
    // The model and view updates of that frame still run in the old state.
    EXPECT_EQ(frame(), (Calls{"C update 0", "M update 0", "V update 0 0.25"}));
    // Leaving runs in the reverse order of entering, and the new state is updated in the same
    // frame as the switch.
    EXPECT_EQ(frame(), (Calls{"C leave 0", "V leave 0", "M leave 0", "M enter 17", "V enter 17",
                              "C enter 17", "C update 17", "M update 17", "V update 17 0.25"}));
    EXPECT_EQ(model_.GetPreviousState(), GameState::SplashScreens);
    EXPECT_EQ(model_.GetCurrentState(), GameState::MainMenu);
}

TEST_F(CorvelGameTest, ARequestInAnEnterSkipsThatFramesUpdateAndSwitchesNextFrame)
{
    requestDuring("V enter 0", GameState::Startup);
    // The request comes from the second of the three enters. The controller's enter still runs, so
    // the state is fully entered before it is left, but no update follows.
    EXPECT_EQ(frame(), (Calls{"M enter 0", "V enter 0", "C enter 0"}));
    EXPECT_EQ(frame(), (Calls{"C leave 0", "V leave 0", "M leave 0", "M enter 16", "V enter 16",
                              "C enter 16", "C update 16", "M update 16", "V update 16 0.25"}));
}

TEST_F(CorvelGameTest, OnlyTheLastOfTwoRequestsInAFrameCounts)
{
    frame();
    model_.RequestState(GameState::Credits, 0);
    model_.RequestState(GameState::Level, 0);
    const Calls switched = frame();
    // A full switch makes three leave, three enter and three update calls. Index 3 is therefore
    // the model's enter, and the assertion keeps the indexing below in range.
    ASSERT_EQ(switched.size(), 9u);
    EXPECT_EQ(switched[3], "M enter 7");
    EXPECT_EQ(model_.GetCurrentState(), GameState::Level);
}

TEST_F(CorvelGameTest, TheCurrentStateIsEnteredAgainOnlyWithTheReloadFlag)
{
    frame();
    // Without the flag a request for the current state causes no leave or enter, just the ordinary
    // updates.
    model_.RequestState(GameState::SplashScreens, 0);
    EXPECT_EQ(frame(), (Calls{"C update 0", "M update 0", "V update 0 0.25"}));

    model_.RequestState(GameState::SplashScreens, 1);
    EXPECT_EQ(model_.IsReloadRequested(), 1);
    EXPECT_EQ(frame(), (Calls{"C leave 0", "V leave 0", "M leave 0", "M enter 0", "V enter 0",
                              "C enter 0", "C update 0", "M update 0", "V update 0 0.25"}));
    // A reload counts as a switch, so the previous state becomes the same as the current one, and
    // the flag is used up so that the next frame does not reload again.
    EXPECT_EQ(model_.GetPreviousState(), GameState::SplashScreens);
    EXPECT_EQ(model_.IsReloadRequested(), 0);
}

TEST_F(CorvelGameTest, ABackgroundFrameStillSwitchesAndUpdatesWithZeroSeconds)
{
    // The view's update is the last call of a frame, so back() shows the time that was passed on.
    EXPECT_EQ(frame(0.0).back(), "V update 0 0.00");
}

TEST_F(CorvelGameTest, TheStateCounterRestartsOnEnterAndTheTotalNeverDoes)
{
    frame();
    frame();
    EXPECT_EQ(model_.GetStateUpdateCounter(), 2);
    model_.RequestState(GameState::TrophyRoom, 0);
    onCall = [](const std::string& text, TCorvelModel& model) {
        // Looks at the counter in the middle of the switch: it is already zero when the view is
        // entered, before the first update of the new state.
        if (text == "V enter 3") {
            EXPECT_EQ(model.GetStateUpdateCounter(), 0);
        }
    };
    frame();
    // The switching frame also updates the new state, so its counter goes from 0 to 1, while the
    // total counts all three frames.
    EXPECT_EQ(model_.GetStateUpdateCounter(), 1);
    EXPECT_EQ(model_.GetUpdateCounter(), 3);
}

TEST_F(CorvelGameTest, ARequestForANumberOutsideTheTablesIsLoggedAndIgnored)
{
    frame();
    // A valid request is left pending, to show that the rejected ones neither replace it nor leave
    // their reload flag of 1 behind.
    model_.RequestState(GameState::Credits, 0);
    LogCapture log;
    // The values just below and just above the table range, and None, which can be the current
    // state but cannot be requested.
    for (int32_t state : {-1, GameState::kCount, GameState::None})
        model_.RequestState(state, 1);
    EXPECT_TRUE(log.contains("28 is not a game state", 3));
    EXPECT_EQ(model_.GetRequestedState(), GameState::Credits);
    EXPECT_EQ(model_.IsReloadRequested(), 0);
    frame();
    EXPECT_EQ(model_.GetCurrentState(), GameState::Credits);
}

}  // namespace
