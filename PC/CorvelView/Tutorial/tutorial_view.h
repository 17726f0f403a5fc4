#pragma once
// Tutorials: one-time explanation popups (a gray layer, a framed text and an
// arrow) known by their type name.  Game code and scripts queue types; the
// first waiting one comes up when no reactive text (queued or still seen
// fading out), journal, used hint or message box is in the way.  A screen
// may also show a type itself (Show); such a type belongs to that screen.
// A type that explains a panel shows only over that panel: queued while the
// panel is closed, or taken away unseen by its closing, it waits for the
// panel's next opening.  While a cut scene, the options or a reactive text's
// popup stands over the screen, no queued type comes up, and the tutorial
// shown is not drawn, takes no input and waits for it to go.
//
// A type counts as seen once it has stood on top of its screen for a few
// (three) frames in a row, or once a press was made on it; only a left click
// whose press came while it was in sight (on top for the frame before the
// press came, and still) closes it (a press made before, or while something
// stood over it, was meant for what the player saw then).  Each type shows at most once per
// profile: the types seen are saved in the profile's shared file.  A queued
// type closed or left before it was seen goes back to the front of the
// queue; one a screen showed itself is dropped, and its screen shows it again.
// A type is gone only once seen: the types the profile in play has queued
// and not yet seen are saved beside the seen ones, and the next play reads
// them back into the queue.  Whether a panel is open no file can hold: a
// panel's type read back waits until its panel queues it again.
// The look of a type comes from "GUI/Tutorial/tutorials.xml" (read at every
// showing), its script reactions from the state of that name in the state
// machine "GUI/Tutorial/tutorials", which hears "onTutorialStarted" and
// "onTutorialFinished".
//
// The queue and the list of shown types live for the whole process (each
// queued type keeps the identity of the profile that queued it, not its
// name, so a profile deleted and made anew under the same name starts
// afresh); the scene "scene_tutorial" lives from Initialize to Shutdown.
// Main thread only.

#include <cstdint>

namespace TTutorialView {

// Builds the scene and a new state machine instance; nothing is shown.
void Initialize();
// Shows the first type queued by the profile in play when nothing is in the
// way (it leaves the queue; a type already shown is dropped), then steps the
// scene.  Types another profile queued wait for its play.
void Update(double seconds);
// Draws the tutorial while one is shown and nothing stands over it; the
// third such frame in a row lists its type as shown.  Called last but for
// what may cover it (a cut scene) and the pointer.
void Render();
// Frees the scene (the state machine stays until the next Initialize); a
// queued type shown but not yet seen goes back to the front of the queue.
void Shutdown();
// True while a tutorial is shown.
bool IsShown();
// True while the tutorial shown waits under a cut scene, the options or a
// reactive text's popup: the input belongs to what stands over it.
bool IsHeldBack();
// The frame's pointer event kind and position, kept for the shown tutorial;
// a left press (kind 0) arms it for closing when it was in sight before the
// press came and nothing stands over it.
void SetInput(int32_t kind, int32_t x, int32_t y);
// True once a left press came while the tutorial was in sight: the release of
// that click closes it, a release whose press came earlier does not.
bool TakesClose();
// Queues a type for the profile in play (the current profile's identity),
// and logs it ("Queue TUTORIAL <type>").
void ShowTutorial(const char* name);
// Queues a type that explains a panel, logged the same way: it shows only
// while `panelOpen` answers true, and goes when the panel closes (unseen,
// back to the front of the queue).  The same type read back for the profile
// in play as waiting for its panel takes `panelOpen` too, and may show from
// where it stands.
void ShowTutorialOver(const char* name, bool (*panelOpen)());
// Shows the type at once for the screen that calls, bypassing the queue;
// nothing happens while another is shown or when the type was shown before.
// Left unseen, it is dropped, never queued.  A definition that cannot be
// read is logged and the type still counts as shown once seen.
void Show(const char* type);
// Hides the tutorial, removes the reactive texts and tells the script; a
// queued type not yet seen goes back to the front of the queue.
void OnFinished();
// Drops the types queued by the profile of `identity` (it was deleted).
void ForgetProfile(uint64_t identity);
// Appends a type to the shown ones (the profile's saved list).
void AddShownTutorial(const char* id);
// Queues a type read back from the profile's save for the profile in play,
// after what is queued; nothing when it was shown or already waits for that
// profile; logged ("Queue TUTORIAL <type> read back").  With `overPanel`
// it waits until its panel queues it again (ShowTutorialOver), and then
// shows over that panel only; with a `puzzle` name it shows only in that
// puzzle, as a type queued in a puzzle does.
void AddQueuedTutorial(const char* id, bool overPanel, const char* puzzle = "");
// Forgets the shown types (another profile or episode comes).
void ClearShownTutorials();
// Hides the tutorial shown and forgets the queue and the shown types, as at
// the program's start; the scene and the state machine stay as they are.
void Reset();
// Hands the shown types to the shared file, then each type the profile in
// play has queued and not yet seen, once, in the order they would come (a
// queued type shown but not yet seen first), marked when it waits for a
// panel; part of the save sequence.
void Save();

// The definition's setters, called by TTutorialXmlParser as it reads.
// The gray layer's texture and position.
void SetGrayBackground(const char* path, int32_t x, int32_t y);
// The framed background's texture and position.
void SetBackground(const char* path, int32_t x, int32_t y);
// The text inside the background: margins, font name and string key.
void SetText(int32_t left, int32_t right, int32_t top, int32_t bottom, const char* font, const char* textKey);
// The arrow's texture and position.
void SetArrow(const char* path, int32_t x, int32_t y);
// The arrow's turn, clockwise on the screen.
void SetArrowAngle(int32_t degrees);
// The rectangle the tutorial points out.
void SetActionRect(int32_t x, int32_t y, int32_t width, int32_t height);

}  // namespace TTutorialView
