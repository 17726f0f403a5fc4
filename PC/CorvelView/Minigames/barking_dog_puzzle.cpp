/*
 * Connects the mini-game frame to the barking-dog controller and view, passing calls on and
 * keeping no state of its own. CanEnter tests the puzzle file before entry, and ViewEnter lets the
 * view read it again and build the scene. The finished flag, set by the view, decides whether the
 * exit works.
 */
#include "CorvelView/Minigames/barking_dog_puzzle.h"

#include "CorvelController/GameStates/Minigames/barking_dog_controller.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/barking_dog_xml_parser.h"
#include "logger/logger.h"

namespace {

TMiniGame::TFrame dogFrame()
{
    TMiniGame::TFrame frame;
    frame.scriptMachine = "Episode01/Minigames/BarkingDog/gameScript";
    frame.scriptState = "barkingDog";
    frame.rewardBox = "reward_barking_dog";
    frame.skipLayout = "Episode01/Minigames/BarkingDog/skip.gui";
    frame.cheatDropTargets = true;
    frame.tutorials = true;
    return frame;
}

}  // namespace

TBarkingDogPuzzle::TBarkingDogPuzzle() : TMiniGame(dogFrame()) {}

bool TBarkingDogPuzzle::CanEnter() const
{
    // This layout is only a trial and is dropped on return; the view fills its own.
    TBarkingDogLayout layout;
    if (TBarkingDogXmlParser::Read(layout) && TBarkingDogXmlParser::IsPlayable(layout))
        return true;
    LOG_MESSAGE(3, "TBarkingDogPuzzle: \"%s\" does not make a playable puzzle", TBarkingDogXmlParser::kFileName);
    return false;
}

void TBarkingDogPuzzle::ControllerEnter()
{
    TBarkingDogController::Initialize();
}

void TBarkingDogPuzzle::ControllerUpdate()
{
    TBarkingDogController::Update();
}

void TBarkingDogPuzzle::ViewEnter()
{
    TBarkingDogView::Initialize();
}

void TBarkingDogPuzzle::ViewUpdate(double seconds)
{
    TBarkingDogView::Update(seconds);
}

void TBarkingDogPuzzle::ViewLeave()
{
    TBarkingDogView::Uninitialize();
}

bool TBarkingDogPuzzle::CanLeave() const
{
    // The view sets the finished flag as soon as the finding begins, before the talk time has run
    // out.
    return !IsFinished();
}

// The view asks back through GetExitCursorKind; calling this method from there would recurse
// without end.
int32_t TBarkingDogPuzzle::GetCursorKind() const
{
    return TBarkingDogView::GetCursorKind();
}

void TBarkingDogPuzzle::SetDropTargetsVisible(bool visible)
{
    TBarkingDogView::SetCellMasksVisible(visible);
}

const void* TBarkingDogPuzzle::PressTargetAt(int32_t x, int32_t y) const
{
    if (const void* target = TBarkingDogView::TargetAt(x, y))
        return target;
    return TMiniGame::PressTargetAt(x, y);
}
