#pragma once
// The game object: the model, view and controller layers of the game-state
// machine and the one step that switches and updates states each frame.  The
// program has one, `TCorvelGame::Instance`, built with the game's handler
// tables before `main` runs; tests build their own with tables of their own.
//
// Main thread only.

#include "CorvelController/GameStates/corvel_controller.h"

class TCorvelGame {
public:
    constexpr TCorvelGame(const ModelHandlerTables& model, const ViewHandlerTables& view,
                          const ControllerHandlerTables& controller)
        : model_(model), view_(view), controller_(controller)
    {
    }

    // The program's game object, running the game's handlers.
    static TCorvelGame& Instance();

    // Attaches the input listener to the game's render window (`gRenderWnd`).
    void Initialize();
    // When a switch was requested (another state, or the reload flag): leaves
    // the current state (controller, view, model), switches, and enters the
    // new one (model, view, controller).  Then, unless a request came in
    // meanwhile, updates the current state (controller, model, view with dt).
    void Update(double seconds);
    // The input listener's detach; called once at exit.
    void Shutdown();
    // Requests `GameState::Shutdown` without reload.
    void RequestShutdown();

    TCorvelModel& GetModel() { return model_; }
    TCorvelView& GetView() { return view_; }
    TCorvelController& GetController() { return controller_; }

private:
    TCorvelModel model_;
    TCorvelView view_;
    TCorvelController controller_;
};
