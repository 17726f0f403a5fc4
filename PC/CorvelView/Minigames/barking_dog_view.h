#pragma once
// The barking-dog puzzle's view: a figure on a matrix of cells looks for a
// dog hidden on another cell.  A click on a neighbouring cell (up, down,
// left, right) moves the figure there; after each move the dog barks, and
// the bark picture and sound tell the distance between them (1 to 6).
// After "wrong_turns" moves without finding it the dog runs to another
// cell.  Reaching the dog's cell finds it: after "talk_time" the puzzle is
// solved and the controller opens the reward box.  Every visit reads the
// puzzle's file again and draws new cells through the game's random source;
// only the skip step survives between visits (saved in "barking_dog").  A
// file that cannot be read, or whose cells make no playable matrix, is
// logged and the visit shows and does nothing.
//
// Main thread only.

#include <cstdint>

class TBarkingDogPuzzle;

namespace TBarkingDogView {

// Registers the puzzle with the dispatcher (start-up and every reload of
// the view systems); reads nothing.
void Load();
// The puzzle registered with the dispatcher.
TBarkingDogPuzzle& GetPuzzle();

// View enter: overlays, render stage, scene and effects, the file read and
// checked, figure and dog placed, the first bark, the skip bar.
void Initialize();
// View update: overlays, scene, skip bar, then the move, bark, talk and run
// steps, and the level change a script asked for.
void Update(double seconds);
// View leave: level music, stages cleared, overlays, sprites, effects,
// matrix, skip bar and scene freed.
void Uninitialize();
// GoDown over the exit while the puzzle may be left; over a tile the figure
// can step onto (while clicks are followed), the way it would go (GoUp,
// GoDown, GoLeft, GoRight); else Idle.
int32_t GetCursorKind();
// The stage's drawing, in the puzzle's order.
void Render();

// A click at the point: a move to a neighbouring playable cell hit there;
// ignored while a move runs, while the dog runs or after it was found.  A
// click on another tile (the figure's own too) or on the dog moves nothing
// and brings the figure's remark on why.  The log tells the figure's start,
// each move taken (from and to) and its end, each click on a cell out of
// reach, and the finding, at level 3.
void OnClick(int32_t x, int32_t y);
// What a press at the point lands on, for the puzzle's click rule: a
// playable tile, the dog (idle or barking alike), else null.
const void* TargetAt(int32_t x, int32_t y);
// Manhattan distance between the figure's and the dog's cells.
int32_t GetDistance();

// Whether this visit's file was read and is playable.
bool IsBuilt();
bool IsMoving();
bool IsDogRunning();
bool IsFound();
bool IsSolved();
// The distance whose bark picture is shown, 0 for none.
int32_t GetShownBark();
bool IsDogBarking();
int32_t GetFigureRow();
int32_t GetFigureCol();
int32_t GetDogRow();
int32_t GetDogCol();
// The screen position of a cell's hit picture (false outside the matrix or
// for a fake cell).
bool GetCellPosition(int32_t row, int32_t col, int32_t& x, int32_t& y);

// Cheat keys: the playable cells' hit pictures, the bark hint.
void SetCellMasksVisible(bool visible);
void SetBarkHintVisible(bool visible);
bool IsBarkHintVisible();

// Hands the puzzle's state to the "barking_dog" section (the save sequence
// only).
void SaveState();
// Restores the skip step (clamped to 0 .. 20).
void SetSkipStep(int32_t value);
int32_t GetSkipStep();
// Starts the skip bar from its first step.
void ResetSkipStep();

}  // namespace TBarkingDogView
