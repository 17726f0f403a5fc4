#pragma once
// The barking-dog puzzle's controller: the game script on enter, and each
// frame the pointer for the skip bar, a click to the view, the exit while
// the dog is not found, the reward box once it is solved, "onFinish" while
// the box's answer is close, and the use-cheats keys (F1 the reward, F7 and
// F8 the cells' hit pictures, F5 and F6 the bark hint).
//
// Main thread only.

namespace TBarkingDogController {

// Starts the game script "barkingDog" with "onEnter".
void Initialize();
// One frame of the puzzle's input.
void Update();
// "onFinish" with "''" to the game script, when there is one.
void SendFinish();

}  // namespace TBarkingDogController
