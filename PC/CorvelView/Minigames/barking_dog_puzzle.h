#pragma once
// The barking dog as the dispatcher's puzzle: the frame's handlers handed to
// TBarkingDogController and TBarkingDogView, which reach the frame's helpers
// through this class.  The exit leaves the puzzle only until the dog is
// found.
//
// Main thread only.

#include "CorvelView/Minigames/mini_game.h"

class TBarkingDogPuzzle : public TMiniGame {
public:
    TBarkingDogPuzzle();

    void ControllerEnter() override;
    void ControllerUpdate() override;
    void ViewEnter() override;
    void ViewUpdate(double seconds) override;
    void ViewLeave() override;
    // Until the dog is found.
    bool CanLeave() const override;
    // The view's: the exit's, or the way over a tile the figure can step onto.
    int32_t GetCursorKind() const override;
    // The frame's answer alone: GoDown over the exit, else Idle.
    int32_t GetExitCursorKind() const { return TMiniGame::GetCursorKind(); }
    // The dog's file reads and makes a playable matrix.
    bool CanEnter() const override;
    // F7 and F8: the cells' hit pictures.
    void SetDropTargetsVisible(bool visible) override;
    // A tile or the dog, else the frame's exit.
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
    using TMiniGame::SetFinished;
    using TMiniGame::ShowReward;
    using TMiniGame::StartScript;
    using TMiniGame::UpdateOverlays;
    using TMiniGame::UpdateScene;
    using TMiniGame::UpdateSkipBar;
    using TMiniGame::WasClicked;
    using TMiniGame::WasClickedOn;
};
