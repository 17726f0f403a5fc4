#pragma once
// What one message box is made of while it is shown: the pictures, the texts
// (nodes of the box scene) and the ids of the buttons it shows.
// TMessageBoxXmlParser fills it, TMessageBoxView shows and clears it.
//
// Main thread only.

#include <string>

#include "CorvelView/SceneSprite/scene_sprite.h"

class SceneText;

struct TMessageBoxContent {
    static constexpr int kMaxTexts = 5;
    static constexpr int kMaxPictures = 3;
    static constexpr int kMaxButtons = 3;

    TSceneSprite background;
    TSceneSprite pictures[kMaxPictures];
    SceneText* texts[kMaxTexts] = {};
    std::string buttonNames[kMaxButtons];
};
