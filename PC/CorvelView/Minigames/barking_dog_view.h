#pragma once
// The barking-dog puzzle's view and its saved state.
//
// Main thread only.

#include <cstdint>

namespace TBarkingDogView {

// Hands the puzzle's state to the "barking_dog" section.
void SaveState();
// Restores the skip step.
void SetSkipStep(int32_t value);

// Starts the skip bar from its first step.
void ResetSkipStep();

}  // namespace TBarkingDogView
