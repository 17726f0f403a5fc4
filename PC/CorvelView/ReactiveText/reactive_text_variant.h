#pragma once
// How one kind of reactive text looks and behaves: one "variant" element of
// "GUI/ReactiveText/config.xml".  Texts refer to their variant by address, so
// a variant is changed in place when the file is read again and never
// removed while its configuration lives.
//
// Plain data; main thread only.

#include <cstdint>
#include <string>

namespace ReactiveText {

struct TVariant {
    std::string name;
    // Texture of the frame; its frame 0 gives the size of the text area.
    std::string background;
    int32_t x = 0;
    int32_t y = 0;
    // Texture of the portrait, empty for none.
    std::string avatar;
    int32_t avatarX = 0;
    int32_t avatarY = 0;
    // Font name in the font table.
    std::string font;
    // Centred both ways; else left and top aligned.
    bool centred = false;
    int32_t marginLeft = 0;
    int32_t marginRight = 0;
    int32_t marginTop = 0;
    int32_t marginBottom = 0;
    // Seconds a text shows; the least a caller's own time can be.
    double showTime = 0.0;
    // Texts queue up as a dialog.
    bool stackable = false;
    // Alpha per second of the fade in and out.
    float fadeSpeed = 0.0f;
    bool closeByClick = false;
    // While shown the game gets no pointer input and the HUD's inventory
    // panel slides closed.
    bool blocksInput = false;
    // Where the "dialog_next" / "dialog_close" button stands.
    int32_t buttonX = -200;
    int32_t buttonY = -200;
};

}  // namespace ReactiveText
