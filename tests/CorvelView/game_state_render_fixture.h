#pragma once
// A game state's view played on the device through the game-state machine:
// the render fixture's window with its own stage taken away (the state's
// view adds its own), the window as the game's, the frame's input cleared,
// no tutorial queued, shown or seen, and the machine parked in a state
// without handlers.  TearDown leaves the state under test the way the game
// would, so its view frees what it built, and forgets the tutorials again.

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "CorvelView/game_globals.h"
#include "engine_dx/scene2d_render_fixture.h"

class GameStateRenderFixture : public Scene2dRenderFixture {
protected:
    // `state` is the state under test.
    explicit GameStateRenderFixture(int32_t state) : state_(state) {}

    void SetUp() override
    {
        Scene2dRenderFixture::SetUp();
        if (HasFatalFailure())
            return;
        window_->clearRenderStages();
        gRenderWnd = window_;
        TInputListener::ResetFrameInput();
        // The tutorials live for the process: each test starts as a new player.
        TTutorialView::Reset();
        park();
    }
    void TearDown() override
    {
        leaveState();
        TTutorialView::Reset();
        gRenderWnd = nullptr;
        Scene2dRenderFixture::TearDown();
    }

    // Leaves the state under test with a frame, when the machine is in it.
    void leaveState()
    {
        if (model().GetCurrentState() == state_) {
            model().RequestState(GameState::Reserved01, 0);
            game().Update(0.0);
        }
    }

    static TCorvelGame& game() { return TCorvelGame::Instance(); }
    static TCorvelModel& model() { return game().GetModel(); }
    // Into the state without handlers at once, without a frame.
    static void park()
    {
        model().RequestState(GameState::Reserved01, 0);
        model().SwitchToRequestedState();
    }

private:
    int32_t state_;
};
