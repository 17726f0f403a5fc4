#pragma once
// Tutorials: one-time explanation popups (a gray layer, a framed text and an
// arrow) known by their type name.  Game code and scripts queue types; the
// first waiting one comes up when no reactive text (queued or still seen
// fading out), journal, used hint or message box is in the way, and a left
// click made while it is on screen closes it (a click whose press came
// before it showed does not: it was meant for what was there before).  Each type shows at most once per
// profile: a type counts as shown once a frame has drawn it, and the types
// shown are saved in the profile's shared file.  A type closed or left
// before any frame drew it goes back to the front of the queue.  The look of
// a type comes from "GUI/Tutorial/tutorials.xml" (read at every showing),
// its script reactions from the state of that name in the state machine
// "GUI/Tutorial/tutorials", which hears "onTutorialStarted" and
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
// Draws the tutorial while one is shown; the first frame drawn lists its
// type as shown.
void Render();
// Frees the scene (the state machine stays until the next Initialize); a
// type shown but never drawn goes back to the front of the queue.
void Shutdown();
// True while a tutorial is shown.
bool IsShown();
// The frame's pointer event kind and position, kept for the shown tutorial;
// a left press (kind 0) arms it for closing.
void SetInput(int32_t kind, int32_t x, int32_t y);
// True once a left press came while the tutorial was shown: the release of
// that click closes it, a release whose press came earlier does not.
bool TakesClose();
// Queues a type for the profile in play (the current profile's identity).
void ShowTutorial(const char* name);
// Shows the type at once, bypassing the queue; nothing happens while another
// is shown or when the type was shown before.  A definition that cannot be
// read is logged and the type still counts as shown once drawn.
void Show(const char* type);
// Hides the tutorial, removes the reactive texts and tells the script; a
// type no frame drew yet goes back to the front of the queue.
void OnFinished();
// Drops the types queued by the profile of `identity` (it was deleted).
void ForgetProfile(uint64_t identity);
// Appends a type to the shown ones (the profile's saved list).
void AddShownTutorial(const char* id);
// Forgets the shown types (another profile or episode comes).
void ClearShownTutorials();
// Hands the shown types to the shared file; part of the save sequence.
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
