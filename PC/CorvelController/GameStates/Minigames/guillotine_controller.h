#pragma once
// The guillotine board game's controller: the game's level (0 to 10) and
// the clicks of each frame (hits and misses while playing, the
// instructions screen, the reward, the closed reward box, the exit).  The
// board itself is `TGuillotineView`.
//
// Main thread only.

#include <cstdint>

namespace TGuillotineController {

// Controller enter: a fresh "onFinish" script, level 0.
void Initialize();
// One frame's clicks, read from the input listener through the view.
void Update();
// Level + 1; 10 starts the blade's fall, 3 and 7 change the music; the
// number shows the new level.
void LevelUp();
// Level - 1 (never below 0; nothing at all at 0), with the music of the
// lower band and the number shown.
void LevelDown();
int32_t GetLevel();
// Level 0 and no wrong clicks, nothing shown or played.
void ResetLevel();
int32_t GetWrongClicks();

}  // namespace TGuillotineController
