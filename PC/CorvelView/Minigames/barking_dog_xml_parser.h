#pragma once
// The reader of the barking-dog puzzle's file,
// "Episode01/Minigames/BarkingDog/dog.xml".  Every listed element and
// attribute is required; a file that cannot be read or parsed, or lacks one,
// is logged under the reader's name and the reading ends.  A cell count that
// differs from rows times columns is logged and the reading goes on.
//
// Main thread only.

#include "CorvelView/Minigames/barking_dog_layout.h"

namespace TBarkingDogXmlParser {

constexpr const char* kFileName = "Episode01/Minigames/BarkingDog/dog.xml";

// Reads the file into the layout; true when it was read to its end.
bool Read(TBarkingDogLayout& layout, const char* fileName = kFileName);

// Whether the cells make a playable matrix: a positive move time, every
// cell inside the matrix and listed once, at least one playable cell, every playable cell with another at distance 3 to
// 6, and no two playable cells further apart than 6 (there are barks for 1 to
// 6 only).  Logs what is wrong.
bool IsPlayable(const TBarkingDogLayout& layout);

}  // namespace TBarkingDogXmlParser
