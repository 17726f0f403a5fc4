#pragma once
// What the barking-dog puzzle's file describes: the pictures with their
// places, the matrix of cells, the bark pictures and sounds for the
// distances 1 to 6, and the timings.  Filled by TBarkingDogXmlParser on
// every view enter; the view makes the sprites from it.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CorvelView/SceneSprite/scene_sprite.h"

// One cell of the matrix.  Only a cell that is not fake has a hit picture.
struct TBarkingDogCell {
    TSceneSprite mask;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    int32_t row = 0;
    int32_t col = 0;
    // 1: not a playable cell.
    int32_t fake = 1;
};

// A picture with its pivot ("light", "corvel_figure", "corvel_talk").
struct TBarkingDogPivotedSprite {
    TSceneSprite sprite;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
};

struct TBarkingDogLayout {
    static constexpr int32_t kBarks = 6;

    TSceneSprite background;
    TSceneSprite exitMask;
    TSceneSprite clouds;
    TSceneSprite bloodBank;
    TSceneSprite dogFound;
    TSceneSprite barks[kBarks];
    std::string barkSounds[kBarks];
    TSceneSprite dogIdle;
    TSceneSprite dogBark;
    TSceneSprite dogRun;
    TBarkingDogPivotedSprite light;
    TBarkingDogPivotedSprite figure;
    TBarkingDogPivotedSprite talk;
    double barkTime = 0.0;
    double runTime = 0.0;
    double talkTime = 0.0;
    float moveTime = 0.0f;
    int32_t wrongTurns = 0;
    int32_t rows = 0;
    int32_t cols = 0;
    // The cell elements in file order.
    std::vector<TBarkingDogCell> cells;
};
