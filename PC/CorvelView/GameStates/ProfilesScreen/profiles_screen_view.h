#pragma once
// The profiles screen over the main menu and the profile store: five profile
// records, each with a name, a slot number (0 to 4, naming its folders), the
// episode it plays last and the paths of its files.  Every file lies under
// the user's application-data folder A (platformUserDataFolder):
//   A/Gloamwick/Episode0<n>/<slot>/save.xml       the progress of episode n
//   A/Gloamwick Shared/<slot>/options.xml         the profile's options
//   A/Gloamwick Shared/<slot>/shared_save.xml     progress of all episodes
// A slot outside 0 to 4 adds no digit and an episode outside 1 to 4 no
// episode folder; the separators stay.  Paths are wide texts; open them
// through ProfilePaths::SystemPath.  No profile is current until one is selected.
// The records and the list file live in profiles_screen_view.cpp, the
// screen's three layouts (the list with five slots, the create dialog, the
// delete confirmation; at most one shown) in profiles_screen_view_gui.cpp.
//
// Main thread only.

#include <cstdint>

namespace TProfilesScreenView {

// Builds the screen on the game's window (main menu enter, before the menu):
// one scene, the list, delete and create layouts with their reactions, the
// slots' delete and accept buttons hidden; nothing shown.  Without a game
// window nothing is built.
void Initialize();
// Deletes the three GUIs and the scene; nothing shown (main menu leave).
void Shutdown();
// The one shown layout: its GUI and the scene with dt, the stored pointer
// event (each reaches it once); then the list's create button follows the
// free records, or the create dialog takes the stored key event and its
// close button follows whether a list file exists.  A left release outside
// the list's panel closes the list as its close button does; one on a
// disabled button of the create dialog says why it is disabled.
void Update(double seconds);
// The shown layout over what was drawn: depth cleared, scene, GUI.
void Render();
// 1 while the list or a dialog is shown.
int32_t IsShown();
// 1 while the dialog for a new profile is shown.
int32_t IsCreateDialogShown();
// The frame's pointer event for the next Update.
void SetInput(int32_t kind, int32_t x, int32_t y);
// The frame's key event for the create dialog: kind 2 with a typed
// character, or 0 for none.
void SetCharInput(int32_t kind, uint32_t code);
// The typed name's length in UTF-8 bytes; 0 without the name box.
int32_t HasEnteredName();
// 1 when the typed name equals a listed profile's name exactly (compared as
// UTF-8); 0 without the name box.
int32_t IsNameTaken();
// Enables or disables the create dialog's create button.
void EnableCreateButton(bool enabled);
// Creates the profile with the typed name, as the create button does.
void OnEnterName();
// Opens the list: the labels are written and the current slot selected
// (which writes the list file), then the list shows.
void ShowProfilesList();
// Opens the create dialog with an empty, focused name box and no note; the
// list hides.
void ShowCreateDialog();
// Closes the list, taking the profile marked in it as its choose buttons do
// (its close button, Esc, a click outside it).  Nothing while it is hidden.
void CloseProfilesList();
// Says in the create dialog why its name cannot be made: none typed yet, or
// one that a listed profile has.  Nothing for a name that can be made.
void ExplainRefusedName();
// Hides every slot's delete and accept button.
void HideSlotButtons();
// Creates, results ignored, the shared folder, the game folder and the
// folder of the current episode (and A itself when it is missing).
void CreateProfileFolders();
// Removes what a save stopped half-way left beside the list and every
// slot's files (RemoveLeftoverParts); at start-up, before anything is written.
void RemoveUnfinishedFiles();
// Stores name, slot and last episode in record `index` (0 to 4), composes its
// save and options paths and creates its slot folder of that episode.
void ComposeProfilePaths(int32_t index, const char* name, int32_t slot, int32_t episode);
// Stores the four episode done flags of record `index` (0 to 4).
void SetEpisodesDone(int32_t index, int32_t done1, int32_t done2, int32_t done3, int32_t done4);
// Appends the profile `name` in `slot` for the current episode, with its
// slot folders, makes it current and writes the list.  Nothing happens when
// all five records are in use.
void ComposePathAndSave(const char* name, int32_t slot);
// Creates a profile: the smallest slot no listed profile holds, preferring
// one without files of an earlier profile (a list kept aside leaves them),
// episode 1 as the current and the profile's last episode, then the list is
// written.
// Nothing happens (logged) when five profiles exist.
void CreateProfile(const char* name);
// Makes the first listed record named exactly `name` current, with its last
// episode as the current episode; the name becomes the current profile name
// even when no record matches (the current index then stays).  An empty
// name matches none.
void SelectProfileByName(const char* name);
// The slot click's choice: the current index becomes the previous one and
// `slot` the current.  For a listed record its name becomes the current
// profile name (logged with its paths) and true is returned; false for an
// empty slot.
bool SwitchToSlot(int32_t slot);
// The current index becomes the previous one, for a create dialog opened
// without a slot click.
void KeepCurrentForReturn();
// The previous index becomes current again (the create dialog closed).
void RestorePreviousProfile();
// The index of the current record; -1 while none is current.
int32_t GetCurrentIndex();
// Makes record `index` current (no other change).
void SetCurrentIndex(int32_t index);
// The name of record `index` ("" for a free or invalid record).
const char* GetRecordName(int32_t index);
// Deletes the current profile: its four saves, options and shared file (each
// failure logged with its errno), its slot folders when empty, and its
// record, closing the gap; the list is written.  No link is followed.
void OnClickApplyDelete();
// When the game parameter "game_is_over" is "yes": the current episode is
// recorded done and, below episode 4, the next one becomes the current and
// the profile's last episode, with its folders; the list is written.
void RecordFinishedEpisode();
// The current profile's name; "" while none is current.
const char* GetProfileName();
// The name chosen as current last (by the list, a slot or a creation).
const char* GetCurrentProfileName();
// The current profile's identity: given to a record when a profile is made
// or first read from the list, kept while the list is read again, never
// given to another profile in this process (not even one made anew under a
// deleted profile's name); 0 while no listed profile is current.
uint64_t GetCurrentProfileIdentity();
// The current profile's "save.xml" for its last episode (logged); "" while
// none is current.
const wchar_t* GetProfilePath();
// The current slot's "shared_save.xml", composed anew; "" while none is current.
const wchar_t* GetSharedSavePath();
// The current slot's "options.xml", or null when the profile has no options
// path (also while none is current).
const wchar_t* GetOptionsPath();
// Records episode 1 finished in the current profile.
void SetEpisode1Done();
// Records episode 2 finished.
void SetEpisode2Done();
// Records episode 3 finished.
void SetEpisode3Done();
// Records episode 4 finished.
void SetEpisode4Done();
// The episode's done flag of the current profile (0 while none is current).
int32_t IsEpisode1Done();
int32_t IsEpisode2Done();
int32_t IsEpisode3Done();
int32_t IsEpisode4Done();
// Stores the profile's last episode (its save path follows at the next
// reading of the list).
void SetLastEpisode(int32_t episode);
// The current profile's save becomes the one of `episode` (its folder made)
// while its last episode stays: the game plays on in an episode other than
// the one the list names.  Nothing without a current profile.
void UseSaveOfEpisode(int32_t episode);
// The number of records in use (0 to 5).
int32_t GetProfilesQuantity();
// Sets it, clamped to 0 .. 5.
void SetProfilesQuantity(int32_t quantity);
// Forgets every record: none listed, none current and no current profile
// name, as at the program's start (for a run of the game that starts over
// within one process).  No file is touched.
void Clear();
// Writes the profiles list file, replacing it whole (through PlayerFiles: a
// missing folder is made, a failure waits to be told); only with "use_save"
// 1.  "last_profile" names the current profile, and is left out while none is.
void SaveProfilesList();
// Writes the slot labels ("profiles/empty" in free slots), makes the first
// listed record named as the current profile current, selects its slot as a
// click does, and marks its label.
void RefreshProfilesList();
// Select slot N as a click on it does: an empty slot opens the create
// dialog; a listed one becomes current with its delete and accept buttons
// shown (delete disabled for the last profile), and the list file is
// written.
void OnClickSlot0();
void OnClickSlot1();
void OnClickSlot2();
void OnClickSlot3();
void OnClickSlot4();

}  // namespace TProfilesScreenView
