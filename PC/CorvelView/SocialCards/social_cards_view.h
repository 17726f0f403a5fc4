#pragma once
// The view of `GameState::SocialCards`, the album, and the cards owned.  A
// card is a small GUI layout whose resource path is its name; the album shows
// the owned cards two to a page, in the order awarded, and opens at the page
// with the newest.  Before a card is shown its layout is converted: labels
// without a colour of their own take the font path and colour of their font
// from the game's font table.
//
// The owned list lives for the process; the pages, the album's GUI and stage
// from the view enter to the view leave.
//
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "CorvelView/GameStates/corvel_view.h"

class Scene2d;
class TiXmlDocument;
namespace Gui {
class GuiManager;
}

namespace TSocialCardsView {

// View enter: the cursor, the render stage, the album's GUI with its clicks,
// the settings, the teeth picture and the pages of every owned card.
void Initialize(TCorvelModel& model, TCorvelView& view);
// View leave: the render stages cleared, the cursor, the GUI and the pages
// freed; back to page 0.
void Shutdown(TCorvelModel& model, TCorvelView& view);
// The cursor, the album's GUI with the stored pointer event (used once), the
// current page's cards (which take no pointer events).
void Update(TCorvelModel& model, double seconds);
// The frame's pointer event for the album's GUI.
void SetInput(int32_t kind, int32_t x, int32_t y);
// Owns a card: a new one is appended and queues the "social_card_1"
// tutorial; an owned one changes nothing.
void AddCard(const char* name);
// Writes each owned card, in order, to the shared save being written.
void Save();
// Forgets the cards awarded (profile or episode changed).
void Clear();
// The number of owned cards.
int32_t GetCardsCount();
// Reads the card's layout into the card document and converts its labels.
// False, logged at level 3, when the file cannot be read or parsed or lacks
// "gui", "group", a label's "text" or the "font" of a label without colour;
// the document is then empty.
bool Convert(const char* name);

// Draws the album's GUI, the current page's cards and the teeth.
void Render();
// The document of the last card converted.
TiXmlDocument& GetCardDocument();
// The album's GUI while it is shown, else null.
Gui::GuiManager* GetGui();
// The page shown, the last page in use, and the cards of a page (0 to 2).
int32_t GetCurrentPage();
int32_t GetLastPage();
int32_t GetPageCardsCount(int32_t page);
// A card's GUI on a page (slot 0 or 1), null when none.
Gui::GuiManager* GetCardGui(int32_t page, int32_t slot);

}  // namespace TSocialCardsView
