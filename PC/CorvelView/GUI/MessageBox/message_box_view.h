#pragma once
// The message box: the game's one modal dialog.  A box type of
// "GUI/MessageBox/message_boxes_list.xml" gives a background picture, up to
// five localized texts, up to three further pictures and up to three of the
// nine buttons of "GUI/MessageBox/buttons.gui".  A button hides the box,
// sets the last result (close 0, skip 1, apply 2; publish leaves none) and
// then sends its event ("onClose", "onSkip", "onApply", "onPublish") with the
// argument "''" to the script "GUI/MessageBox/message_box_actions", whose
// state was set to the box type when the box opened.  While an answer has not
// been reset, no further box opens.
//
// After the main loop has ended a box is not drawn: its events are sent at
// once, so scripts finish their work during the exit.
//
// Main thread only.

#include <cstdint>

struct TMessageBoxContent;
class Scene2d;

namespace TMessageBoxView {

// Nothing to build.
void InitializeSystem();
// Nothing to free.
void ShutdownSystem();
// Builds the box scene, the button GUI (all buttons hidden) and a new action
// script in "defaultState"; the last result becomes none.  A shown flag is
// kept (Shutdown clears it).
void Initialize();
// Per frame while shown: the button GUI and the box scene, then the stored
// pointer event to the buttons (each event reaches them once).
void Update(double seconds);
// Draws the shown box over what was drawn before.
void Render();
// Frees the button GUI, the pictures and the box scene with its texts and
// clears the shown flag; the action script and the last result stay.
void Shutdown();
// Opens the box of that type, unless one is shown or an answer is pending
// (then nothing happens).  A type the list lacks, a list that cannot be read
// and a box without a button are refused with a log.  `text` fills the "%s"
// of a box text whose string holds one (the failed save's reason).
void Show(const char* type, const char* text = nullptr);
// Whether a box is open.
bool IsShown();
// The frame's pointer event for the buttons (kinds of Gui::GuiManager).
void SetInput(int32_t kind, int32_t x, int32_t y);
// The last answer: 0 close, 1 skip, 2 apply, 2147483647 none.
int32_t GetLastResult();
// Sets it to none, so a further box can open.
void ResetLastResult();
// At an orderly exit with a box open in a level, scene or puzzle (not in
// the main menu or trophy room): sends "onSkip", "onClose", "onApply" to the
// box's state.  Nothing while the main loop runs.
void ExecuteMessageBoxActionOnWindowClosing();

// For the list reader: what the box being opened is made of, the scene it is
// made in (null before Initialize), and whether the button GUI has a button
// of that id.
TMessageBoxContent& GetContent();
Scene2d* GetScene();
bool HasButton(const char* id);

}  // namespace TMessageBoxView
