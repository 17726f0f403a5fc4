#pragma once
// Reactive texts: the popups in which characters speak.  A framed picture
// with a localized text, optionally a portrait, a voice and, in dialogs, a
// "next" or "close" button.  Texts wait in a queue and show one at a time;
// each ends by its show time, by its voice or by a click (its time and its
// voice end it only once it has stood whole, bubble and button at full
// strength, for three frames, however slowly frames come), and sends
// "onDialogFinished" to the episode's dialog script ("<episode>/dialogs") in
// the script state the text named.  How a text looks and behaves is a
// variant of "GUI/ReactiveText/config.xml" (ReactiveText::TConfig).
//
// While a message box is up (it takes every click) the texts wait: the one
// in front shows without its dialog button, its time does not run, its
// voice does not start (a voice already begun stops, to speak again from
// its start after the box), and it takes no click.  A held text not yet
// drawn with no box over it is not cut by a later text of another kind:
// that one waits until the queue has run empty, behind the held texts and
// what their ends queue.
//
// After the main loop has ended texts are not drawn but completed at once,
// so scripts waiting for "onDialogFinished" still finish during the exit.
//
// Main thread only.

#include <cstdint>

namespace TReactiveText {

// Builds the popup: the dialog script, the configuration, the scene with
// frame, portrait and text, the dialog buttons.  The queue is kept.
void Initialize();
// Completes every queued text, then every waiting one ("onDialogFinished"
// each), and frees the popup.
void Shutdown();
// Draws the popup over what was drawn before; its alpha hides it when no
// text shows.  Logs a text's first drawing.
void Render();
// Per frame: the dialog buttons, a waiting text into the empty queue, the
// queue, the pending click, then the look of the front text and the fade, at
// which the bubble, its button and the button's caption are drawn alike.
// Logs the first frame a text stands whole.  True when it consumed the
// frame's click.
bool Update(double seconds);
// The frame's pointer event for the dialog buttons; each is given to them
// once.  A left press (kind 0) notes the text in front and the part of the
// popup it landed on (a dialog button, the frame with the portrait, or the
// screen beside the popup): the click it begins closes that text only, only
// when released on that same part, and nothing once that text has gone.
// The press is logged with the text in front.
void SetInput(int32_t kind, int32_t x, int32_t y);
// A left-button release at (x, y), handled by the next update.
// `panelBeneath`: a panel lies between the popup and the level, and a
// release off the popup is the panel's.
void SetClick(int32_t x, int32_t y, bool panelBeneath = false);
// Whether (x, y) lies on the popup's text in front: a shown dialog button,
// the frame or the portrait.  A popup fading out is over nothing.
bool IsOverPopup(int32_t x, int32_t y);
// Queues the text of that string key in the variant, with an optional voice
// stream and the dialog script's state ("defaultState" when empty).  A show
// time above 0 is raised to the variant's; 0 takes the variant's.  A text of
// an unknown variant is dropped.  Without sound output a text shows 5 s
// without voice.  A text of another variant fades the popup in anew; unless
// both the shown and the new text stack, the queue is emptied first (each
// text cut is logged), or, while the queue holds a text a message box held
// and that has not been drawn since, the new text waits (see above).
// `flags` is unused.
void Show(const char* textKey, const char* variant, const char* voiceKey, const char* scriptState,
          double seconds, int32_t flags = 0);
// Shutdown, then Initialize.
void RemoveAll();
// Completes every queued text, then every waiting one ("onDialogFinished"
// each, in its script state), whether or not the main loop still runs; the
// popup fades out by itself and the voice plays on.
void NormalReactiveTextCompleteOnCloseButton();
// True while anything of the popup is on screen or to come: a text is
// queued (shown, fading in or held) or waits, or the popup still fades out,
// however its last text ended.
bool IsShown();
// 0 (the idle cursor) while the text on screen blocks input, or while the
// popup shows and the cursor lies on its frame or portrait; else 2147483647.
int32_t GetCursorKind();
// Sends "onDialogFinished" to the dialog script's current state.
void SendDialogFinished();
// Drops the front texts whose time or voice has run out (dt in seconds);
// run by the update and by a click that closes a text.  While a message box
// is up the queue is held (each text logged once as its hold begins) and
// nothing runs.
void UpdateQueue(double seconds);
// Handles the pending click: closes the front text when it closes by click
// and the click was pressed and released on one part of the popup (beside
// it counts as one part in a level with no panel open), swallows a click on
// the popup, passes other clicks on unless the text blocks input.  A popup
// fading out takes no click.  True when it consumed the frame's input.
bool ProcessInput();

}  // namespace TReactiveText
