/*
 * Fills in the frame's settings once, at construction, and passes the frame's calls on to the
 * controller and view modules, which hold the puzzle's state. Whether something is being carried
 * decides both if the puzzle may be left and if the exit answers to the pointer.
 */
#include "CorvelView/Minigames/five_dollar_bill_puzzle.h"

#include "CorvelController/GameStates/Minigames/five_dollar_bill_controller.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"

namespace {

TMiniGame::TFrame frame()
{
    TMiniGame::TFrame frame;
    frame.scriptMachine = "Episode01/Minigames/FiveDollarBill/gameScript";
    frame.scriptState = "fiveDollar";
    frame.rewardBox = "reward_five_dollar_bill";
    frame.skipLayout = "Episode01/Minigames/FiveDollarBill/skip.gui";
    frame.tutorials = true;
    return frame;
}

}  // namespace

TFiveDollarBillPuzzle::TFiveDollarBillPuzzle() : TMiniGame(frame()) {}

void TFiveDollarBillPuzzle::ControllerEnter()
{
    TFiveDollarBillController::Initialize();
}

void TFiveDollarBillPuzzle::ControllerUpdate()
{
    TFiveDollarBillController::Update();
}

void TFiveDollarBillPuzzle::ViewEnter()
{
    TFiveDollarBillView::Initialize();
}

void TFiveDollarBillPuzzle::ViewUpdate(double seconds)
{
    TFiveDollarBillView::Update(seconds);
}

void TFiveDollarBillPuzzle::ViewLeave()
{
    TFiveDollarBillView::Uninitialize();
}

bool TFiveDollarBillPuzzle::SkipConditionHolds() const
{
    return TFiveDollarBillController::IsGlueFound();
}

bool TFiveDollarBillPuzzle::CanLeave() const
{
    return !TFiveDollarBillController::IsCarrying();
}

const void* TFiveDollarBillPuzzle::PressTargetAt(int32_t x, int32_t y) const
{
    // The controller's targets win over the frame's where both lie under the point. The frame is
    // asked only when CanLeave holds, so the exit is not offered while it would be refused.
    if (const void* target = TFiveDollarBillController::PressTargetAt(x, y))
        return target;
    return CanLeave() ? TMiniGame::PressTargetAt(x, y) : nullptr;
}
