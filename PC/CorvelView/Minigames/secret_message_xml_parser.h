#pragma once
// The reader of the secret-message puzzle's file
// ("Episode01/Minigames/SecretMessage/SecretMessage.xml", root
// "secret_message_puzzle"), read by position: the background, the exit, the
// overlay, the letters, the start slots and the final slots, whatever their
// names; inside them child elements and attributes count by their order.
// It fills the descriptions and values of the puzzle's tables; the view
// makes the sprites.
//
// Failures are logged under "TSecretMessageXmlParser" (could not open,
// could not parse, "... caught").  A file with another number of letters or
// slots, or lacking one of their values, is logged and refused whole.
//
// Main thread only.

#include <cstdint>

#include "CorvelView/Minigames/drop_slot.h"
#include "CorvelView/Minigames/secret_message_letter.h"
#include "CorvelView/SceneSprite/scene_sprite.h"

struct TSecretMessageTables {
    static constexpr int32_t kLetters = 14;
    static constexpr int32_t kSlots = 14;

    TSceneSprite background;
    TSceneSprite exit;
    TSceneSprite overlay;
    TSecretMessageLetter letters[kLetters];
    TDropSlot startSlots[kSlots];
    TDropSlot finalSlots[kSlots];
};

namespace TSecretMessageXmlParser {

// Reads the file into the tables; true only when it describes exactly the
// puzzle's letters and slots with all their values.
bool InitFromXML(const char* path, TSecretMessageTables& tables);

}  // namespace TSecretMessageXmlParser
