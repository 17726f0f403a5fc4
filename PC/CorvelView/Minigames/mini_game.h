#pragma once
// The frame every puzzle of `GameState::Minigame` follows, written once: its
// game script, the pointer state its GUIs read, the exit test and the
// cursor over the exit, the level change a script asks for, the reward box
// and "onFinish", the skip bar, the use-cheats keys, the shared overlays of
// its view and its render stage.  A puzzle derives from it, supplies its
// own rules in the handlers and registers one instance with
// `TMiniGamesManager::SetPuzzle`, which forwards the state's six handlers
// and the cursor query to it.
//
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "CorvelView/LUA/lua_fsm/lua_fsm_inst.h"
#include "engine/gui/press_target.h"

class RenderStage;
class Scene2d;
struct TSceneSprite;
namespace Gui {
class GuiManager;
}

class TMiniGame {
public:
    // What differs between the puzzles' frames.
    struct TFrame {
        // The game script's state machine and state; "onEnter" is sent on
        // controller enter only when `sendEnter` is set.
        const char* scriptMachine = nullptr;
        const char* scriptState = nullptr;
        bool sendEnter = true;
        // The message box type won or skipped.
        const char* rewardBox = nullptr;
        // The skip GUI ("skip_progress", "skip_button"); null for none.
        const char* skipLayout = nullptr;
        // F1 finishes at once.
        bool cheatFinish = true;
        // F7 and F8 show and hide the drop targets.
        bool cheatDropTargets = false;
        // The tutorial overlay belongs to the view.
        bool tutorials = false;
    };

    static constexpr int32_t kSkipSteps = 20;
    static constexpr double kSkipStepSeconds = 6.0;

    explicit TMiniGame(const TFrame& frame);
    virtual ~TMiniGame();
    TMiniGame(const TMiniGame&) = delete;
    TMiniGame& operator=(const TMiniGame&) = delete;

    // The state's handlers.  Controller enter starts the game script; the
    // rest are the puzzle's own.
    virtual void ControllerEnter();
    virtual void ControllerUpdate() = 0;
    virtual void ViewEnter() = 0;
    virtual void ViewUpdate(double seconds) = 0;
    virtual void ViewLeave() = 0;
    // GoDown while the exit test passes at the game cursor, the journal is
    // closed and the puzzle may be left; else Idle.
    virtual int32_t GetCursorKind() const;
    // Whether the skip bar fills this frame.
    virtual bool SkipConditionHolds() const { return true; }
    // Whether the exit leaves the puzzle now.
    virtual bool CanLeave() const { return true; }
    // Whether the puzzle's files make a playable puzzle now (a puzzle that
    // reads its files on entry checks them here, logging what is wrong); one
    // that cannot be played is not entered.
    virtual bool CanEnter() const { return true; }
    // The reward box type; the frame's by default.
    virtual const char* GetRewardBox() const;
    // Draws the puzzle's own GUIs between its scene and the shared overlays.
    virtual void RenderGuis() {}
    // F7 and F8 of the use-cheats keys.
    virtual void SetDropTargetsVisible(bool) {}

    // "onFinish" with "''" to the game script, when there is one.
    void SendFinish();
    // Set once the puzzle's goal is reached (the dispatcher's HUD rule).
    bool IsFinished() const { return finished_; }
    bool IsCheatFinished() const { return cheatFinished_; }
    LuaFsmInst* GetScript() const { return script_.get(); }

    // The exit sprite is opaque at the point (nothing else checked).
    bool IsOverExitSprite(int32_t x, int32_t y) const;
    // The exit test: the exit sprite is opaque at the point, the pointer is
    // not over the HUD, and no message box or options panel is open.
    bool PassesExitTest(int32_t x, int32_t y) const;

    // The skip step, 0 .. 20 (a value from outside is clamped, logged).
    int32_t GetSkipStep() const { return skipStep_; }
    void SetSkipStep(int32_t step);
    void ResetSkipStep();
    Gui::GuiManager* GetSkipGui() const { return skipGui_.get(); }

    // The frame's pointer event as the last controller update read it.
    int32_t GetPointerKind() const { return pointerKind_; }
    int32_t GetPointerX() const { return pointerX_; }
    int32_t GetPointerY() const { return pointerY_; }
    // What a left press at (x, y) lands on, for the click rule: the exit
    // sprite where the exit test passes, else nothing.  A puzzle with
    // clickables of its own answers them (first, where they lie over the
    // exit) and leaves the rest to this.
    virtual const void* PressTargetAt(int32_t x, int32_t y) const;
    // What this frame's click was pressed and released on: the left button
    // released (or pressed and released in one frame) over the same thing
    // its press, read by this puzzle, landed on; null for no click.
    const void* GetClickedTarget() const { return clicked_; }
    bool WasClicked() const { return clicked_ != nullptr; }
    bool WasClickedOn(const void* target) const { return target && clicked_ == target; }
    // A click on the exit.
    bool WasExitClicked() const { return WasClickedOn(exitSprite_); }

    // Draws the stage: the puzzle's scene, a depth clear, its GUIs, the
    // shared overlays, a depth clear and the cursor.
    void Render();
    Scene2d* GetScene() const { return scene_.get(); }

protected:
    // Deletes the previous game script, makes a new one in the frame's
    // state, sends "onEnter" when the frame asks and clears the
    // cheat-finished flag.
    void StartScript();
    // Reads the frame's pointer event from the input listener, and with it
    // where a left press landed and whether this frame ends its click.
    void ReadPointer();
    // Steps the GUI by dt, then hands it the stored pointer event.
    void PassPointer(Gui::GuiManager& gui, double seconds) const;
    // The sprite of the exit test (not owned; null for none).
    void SetExitSprite(const TSceneSprite* sprite) { exitSprite_ = sprite; }
    // The level a script asked for: applied, and on a change the loading
    // screen is requested with reload.
    void CheckLevelChange();
    // Shows the reward box.
    void ShowReward();
    // When the reward box was closed (result 0): "onFinish", then true.
    bool CheckRewardClosed();
    void SetFinished(bool finished) { finished_ = finished; }

    // The puzzle's scene, made on the game's window (none without one).
    void CreateScene();
    void FreeScene();
    // Steps the scene, so that placed sprites answer hit tests where they
    // stand.
    void UpdateScene(double seconds);

    // View enter: the skip GUI with its reaction, the progress at the step
    // and the button enabled only at 20.  `shownWhileCondition` shows the
    // GUI's top-level widgets only while the skip condition holds.
    void EnterSkipBar(bool shownWhileCondition = false);
    // View update: fills the bar while the condition holds.
    void UpdateSkipBar(double seconds);
    void LeaveSkipBar();
    // The skip button: shows the reward box.
    void OnSkipClick();

    // F1 (and F7, F8 where the frame asks), only with use-cheats on.
    void HandleCheatKeys();

    // The message box, reactive texts (and tutorials) of the view.
    void EnterOverlays();
    void UpdateOverlays(double seconds);
    void LeaveOverlays();
    void RenderOverlays();

    // Adds the puzzle's render stage (a TMiniGameRenderStage by default) to
    // the game's window; the leave clears the window's stages.
    void AddRenderStage(RenderStage* stage = nullptr);
    void ClearRenderStage();

    const TFrame& GetFrame() const { return frame_; }

private:
    void showSkipProgress();

    TFrame frame_;
    std::unique_ptr<LuaFsmInst> script_;
    std::unique_ptr<Scene2d> scene_;
    std::unique_ptr<Gui::GuiManager> skipGui_;
    const TSceneSprite* exitSprite_ = nullptr;
    RenderStage* stage_ = nullptr;
    int32_t skipStep_ = 0;
    double skipSeconds_ = 0.0;
    bool cheatFinished_ = false;
    bool finished_ = false;
    int32_t pointerKind_ = 6;
    int32_t pointerX_ = 0;
    int32_t pointerY_ = 0;
    // The left press read and not yet released, and the thing this frame's
    // click was made on.
    Gui::PressTarget press_;
    const void* clicked_ = nullptr;
};
