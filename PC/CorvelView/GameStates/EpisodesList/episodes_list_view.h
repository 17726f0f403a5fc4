#pragma once
// The view of `GameState::EpisodesList`: one button per episode and a close
// button ("GUI/EpisodesMenu/base.gui").  An episode button makes that episode
// current, records it as the profile's last episode and returns to the main
// menu, which then rebuilds every view system for it; the close button
// returns without a change.
//
// Main thread only.

#include <cstdint>

#include "CorvelModel/corvel_model.h"

namespace Gui {
class GuiManager;
}

namespace TEpisodesListView {

// View enter: the cursor, the render stage, the list's GUI with its clicks.
void Initialize(TCorvelModel& model);
// The cursor, the GUI, then the stored pointer event (used once), which
// fires the buttons.
void Update(TCorvelModel& model, double seconds);
// View leave: the render stages cleared, the cursor and the GUI freed.
void Shutdown();
// The frame's pointer event for the list.
void SetInput(int32_t kind, int32_t x, int32_t y);

// Whether the list was last left with its close button (no episode chosen);
// false at start.
bool WasClosed();

// An episode button's action: episode n (1 to 4) becomes current, the
// profile's folders are made, and with saving on it is stored as the
// profile's last episode in the profiles list; back to the main menu.  An
// episode whose content the resources lack changes nothing: the list is left
// as by its close button, and the main menu says so (see
// TakeEpisodeWithoutContent).
void ChooseEpisode(int32_t episode);
// Whether the resources hold episode n's content (its locations list), so
// that playing it leads somewhere.
bool HasContent(int32_t episode);
// A current episode without content would lead Play to an empty level: the
// latest episode before it that has content becomes current, and the current
// profile's save with it (the profile's last episode stays).  True when it
// moved.
bool KeepAnEpisodeWithContent();
// The episode last chosen without content, once: 0 afterwards, and when none was.
int32_t TakeEpisodeWithoutContent();
// The list's GUI while it is shown, else null.
Gui::GuiManager* GetGui();

}  // namespace TEpisodesListView
