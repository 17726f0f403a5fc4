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
// through platformToUtf8.  No profile is current until one is selected.
// The records and the list file live here; the screen's GUI is built
// separately.
//
// Main thread only.

#include <cstdint>

namespace TProfilesScreenView {

// Builds the screen (main menu enter).
void Initialize();
// Frees it (main menu leave).
void Shutdown();
// Steps the screen.
void Update(double seconds);
// 1 while the screen is shown.
int32_t IsShown();
// 1 while the dialog for a new profile is shown.
int32_t IsCreateDialogShown();
// A pointer event for the screen.
void SetInput(int32_t kind, int32_t x, int32_t y);
// A typed character (kind 2) or 0.
void SetCharInput(int32_t kind, uint32_t code);
// The number of characters typed for the new name.
int32_t HasEnteredName();
// 1 when the typed name already names a profile.
int32_t IsNameTaken();
// Enables or disables the create button.
void EnableCreateButton(bool enabled);
// Creates the profile with the typed name.
void OnEnterName();
// Creates, results ignored, the shared folder, the game folder and the
// folder of the current episode (and A itself when it is missing).
void CreateProfileFolders();
// Stores name, slot and last episode in record `index` (0 to 4), composes its
// save and options paths and creates its slot folder of that episode.
void ComposeProfilePaths(int32_t index, const char* name, int32_t slot, int32_t episode);
// Stores the four episode done flags of record `index` (0 to 4).
void SetEpisodesDone(int32_t index, int32_t done1, int32_t done2, int32_t done3, int32_t done4);
// Appends the profile `name` in `slot` for the current episode, with its
// slot folders, makes it current and writes the list.  Nothing happens when
// all five records are in use.
void ComposePathAndSave(const char* name, int32_t slot);
// Creates a profile: the smallest slot no named record holds, episode 1 as
// the current and the profile's last episode, then the list is written.
// Nothing happens (logged) when five profiles exist.
void CreateProfile(const char* name);
// Makes the first record named exactly `name` current, with its last episode
// as the current episode; the name becomes the current profile name even
// when no record matches (the current index then stays).
void SelectProfileByName(const char* name);
// At start-up when no profile is current: with no profile listed, "player"
// is created as any profile is; otherwise the first listed one becomes
// current.  Start-up calls it after reading the profiles list.
void SelectInterimProfile();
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
// The number of records in use (0 to 5).
int32_t GetProfilesQuantity();
// Sets it, clamped to 0 .. 5.
void SetProfilesQuantity(int32_t quantity);
// Writes the profiles list file, replacing it whole; only with "use_save" 1.
void SaveProfilesList();
// Writes the slot labels and selects the current slot.
void RefreshProfilesList();
// Selects slot 0 as a click on it does.
void OnClickSlot0();

}  // namespace TProfilesScreenView
