/*
 * Answers the calls the game makes on its sounds, trophies, message box, HUD, reactive texts,
 * tutorial and options panel out of one shared record. Requests to play, award or show something
 * are appended to its vectors in call order, and questions are answered from its flags, so a test
 * steers the scene and checks it through the same object. The other functions are empty or answer
 * false.
 */
#include "hidden_objects_scene_doubles.h"

#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/Tutorial/tutorial_view.h"

// Built on the first call and kept until the process ends, so what one test records is still there
// for the next unless the record is assigned afresh.
SceneDoubles& Doubles()
{
    static SceneDoubles doubles;
    return doubles;
}

namespace TSoundPlayer {
void PlaySfx(const char* name, bool) { Doubles().sounds.push_back(name); }
void PlayMusic(const char* name, bool, double) { Doubles().music.push_back(std::string("play ") + name); }
void StopMusic(const char* name, double) { Doubles().music.push_back(std::string("stop ") + name); }
void StopAllMusic(double) { Doubles().music.push_back("stop all"); }
}  // namespace TSoundPlayer

namespace TTrophyRoomView {
// A null name is kept as an empty string, since a std::string cannot be built from a null pointer.
void AddTrophy(const char* name) { Doubles().trophies.push_back(name ? name : ""); }
}  // namespace TTrophyRoomView

namespace TMessageBoxView {
void Initialize() {}
void Update(double) {}
void Render() {}
// Takes the box down but leaves lastResult as it was.
void Shutdown() { Doubles().messageBox = false; }
void Show(const char* type, const char*)
{
    Doubles().boxes.push_back(type ? type : "");
    Doubles().messageBox = true;
}
bool IsShown() { return Doubles().messageBox; }
void SetInput(int32_t, int32_t, int32_t) {}
int32_t GetLastResult() { return Doubles().lastResult; }
// Back to the value the field starts with, as if no box had been answered.
void ResetLastResult() { Doubles().lastResult = 2147483647; }
}  // namespace TMessageBoxView

namespace THudView {
void InitializeForMinigame() {}
bool UpdateForMinigame(double) { return Doubles().hudTookInput; }
void ShutdownForMinigame() {}
void InitializeForHiddenObjects() {}
bool UpdateForHiddenObjects(double) { return Doubles().hudTookInput; }
void ShutdownForHiddenObjects() {}
int32_t IsCursorOverHud() { return Doubles().cursorOverHud; }
void Render() {}
void SetInput(int32_t, int32_t, int32_t) {}
}  // namespace THudView

namespace TReactiveText {
void Initialize() {}
void Shutdown() {}
void Render() {}
bool Update(double) { return false; }
void SetInput(int32_t, int32_t, int32_t) {}
void SetClick(int32_t, int32_t) {}
bool IsShown() { return false; }
}  // namespace TReactiveText

namespace TTutorialView {
void Initialize() {}
void Update(double) {}
void Render() {}
void Shutdown() {}
bool IsShown() { return Doubles().tutorial; }
// Nothing stands over it.
bool IsHeldBack() { return false; }
void SetInput(int32_t, int32_t, int32_t) {}
}  // namespace TTutorialView

namespace TOptionsView {
int32_t IsShown() { return Doubles().options; }
void Update(double) {}
void Render() {}
void SetInput(int32_t, int32_t, int32_t) {}
}  // namespace TOptionsView
