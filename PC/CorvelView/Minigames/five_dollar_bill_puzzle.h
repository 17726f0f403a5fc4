#pragma once
// The five-dollar bill as the dispatcher's puzzle: the frame's handlers
// handed to the puzzle's controller and view modules, which reach the
// frame's helpers through this class.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game.h"

class TFiveDollarBillPuzzle : public TMiniGame {
public:
    TFiveDollarBillPuzzle();

    void ControllerEnter() override;
    void ControllerUpdate() override;
    void ViewEnter() override;
    void ViewUpdate(double seconds) override;
    void ViewLeave() override;
    // While "invisi_glue" is found.
    bool SkipConditionHolds() const override;
    // While nothing is carried: a piece let go over the exit stays.
    bool CanLeave() const override;
    // The controller's clickables, else the exit while it may be left.
    const void* PressTargetAt(int32_t x, int32_t y) const override;

    using TMiniGame::AddRenderStage;
    using TMiniGame::CheckLevelChange;
    using TMiniGame::CheckRewardClosed;
    using TMiniGame::ClearRenderStage;
    using TMiniGame::CreateScene;
    using TMiniGame::EnterOverlays;
    using TMiniGame::EnterSkipBar;
    using TMiniGame::FreeScene;
    using TMiniGame::HandleCheatKeys;
    using TMiniGame::LeaveOverlays;
    using TMiniGame::LeaveSkipBar;
    using TMiniGame::PassPointer;
    using TMiniGame::ReadPointer;
    using TMiniGame::SetExitSprite;
    using TMiniGame::ShowReward;
    using TMiniGame::StartScript;
    using TMiniGame::UpdateOverlays;
    using TMiniGame::UpdateScene;
    using TMiniGame::UpdateSkipBar;
};
