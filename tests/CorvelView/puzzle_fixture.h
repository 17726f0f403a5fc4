#pragma once
// The setting of the puzzle tests: the overlay tests' setting with a
// 1024 x 768 window, a reward box whose close button is 80 x 30 at
// (400, 600), and state 27 driven through the dispatcher's handlers, with
// the pointer and the left button as the game's window reports them.

#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GUI/Cursor/cursor_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Minigames/mini_games_manager.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "overlay_fixture.h"

class PuzzleFixture : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        window_->onSize(1024, 768);
    }
    void TearDown() override
    {
        if (entered_)
            leave();
        TMiniGamesManager::Shutdown();
        TMessageBoxView::Shutdown();
        OverlayFixture::TearDown();
    }

    // The message box list with the box types, their one close button and
    // the actions script reporting "onClose".
    void rewardBoxes(const std::vector<std::string>& types)
    {
        opaquePicture("gui/messagebox/bg.png", 300, 200);
        opaquePicture("gui/messagebox/button.png", 80, 30);
        fs.write("gui/messagebox/buttons.gui",
                 "<gui><button id=\"button_close_small\"><position x=\"400\" y=\"600\"/>" + buttonView() +
                     "</button></gui>");
        std::string boxes;
        for (const std::string& type : types)
            boxes += "<box type=\"" + type +
                     "\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/><buttons><b "
                     "id=\"button_close_small\"/></buttons></box>";
        fs.write("gui/messagebox/message_boxes_list.xml", "<message_boxes_list>" + boxes + "</message_boxes_list>");
        std::vector<std::string> states{"defaultState"};
        states.insert(states.end(), types.begin(), types.end());
        recorder("gui/messagebox/message_box_actions.lua", states, {"onClose"});
    }
    void rewardBox(const std::string& type) { rewardBoxes({type}); }
    // A button's four looks, all "button.png".
    static std::string buttonView()
    {
        return "<view><normal src=\"button.png\"/><hover src=\"button.png\"/>"
               "<clicked src=\"button.png\"/><disabled src=\"button.png\"/></view>";
    }

    // A skip GUI: "skip_progress" at (700, 20), "skip_button" 80 x 30 at
    // (900, 20), both of the layout's folder's "button.png".
    static std::string skipGui()
    {
        return "<gui><progress id=\"skip_progress\"><position x=\"700\" y=\"20\"/><size width=\"20\"/>"
               "<file src=\"button.png\"/><views default=\"lerp\"><view progress=\"0\" height=\"1\"/>"
               "<view progress=\"20\" height=\"30\"/></views></progress><button id=\"skip_button\">"
               "<position x=\"900\" y=\"20\"/>" + buttonView() + "</button></gui>";
    }

    // Selects the puzzle and enters state 27 (model, view, controller).
    void enter(const char* name)
    {
        TMiniGamesManager::GoToPuzzle(name);
        atState(GameState::Minigame);
        TMiniGamesManager::EnterView(model(), view_);
        TMiniGamesManager::EnterController(model(), view_, controller_);
        entered_ = true;
    }
    void leave()
    {
        TMiniGamesManager::LeaveView(model(), view_);
        TMiniGamesManager::LeaveController(model(), view_, controller_);
        entered_ = false;
    }
    // One frame: the controller, then the view; the frame's input is then
    // cleared as the game's frame ends.
    virtual void frame(double seconds = 0.02)
    {
        TMiniGamesManager::UpdateController(model(), view_, controller_);
        TMiniGamesManager::UpdateView(model(), view_, seconds);
        // The keeper's popup is drawn over the puzzle, as the game's frame
        // draws it: a press lands only on a text drawn before it.
        TReactiveText::Render();
        TInputListener::ResetFrameInput();
    }
    // The pointer at the point with a left press, or a release, and a frame.
    void press(int x, int y)
    {
        pointAt(x, y);
        TInputListener::Instance().onLeftButtonDown(*window_, uint32_t(x), uint32_t(y));
        frame();
    }
    void release(int x, int y)
    {
        pointAt(x, y);
        TInputListener::Instance().onLeftButtonUp(*window_, uint32_t(x), uint32_t(y));
        frame();
    }
    // A press and a release at the point, a frame each.
    void clickAt(int x, int y)
    {
        press(x, y);
        release(x, y);
    }
    void pointAt(int x, int y)
    {
        window_->notifyMouseMove(uint32_t(x), uint32_t(y));
        TCursorView::SetX(x);
        TCursorView::SetY(y);
    }
    // Closes the shown message box with its close button.
    static void closeBox()
    {
        for (int kind : {0, 1}) {
            TMessageBoxView::SetInput(kind, 440, 615);
            TMessageBoxView::Update(0.02);
        }
    }
    static TCorvelModel& model() { return TCorvelGame::Instance().GetModel(); }

    TCorvelView& view_ = TCorvelGame::Instance().GetView();
    TCorvelController& controller_ = TCorvelGame::Instance().GetController();
    bool entered_ = false;
};
