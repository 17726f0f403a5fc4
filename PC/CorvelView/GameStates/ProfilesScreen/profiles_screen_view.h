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
// Until the profiles list and screen exist: when no profile is current, record
// 0 becomes "player" in slot 0 for the current episode, with its folders, and
// the current one.  Start-up calls it after CreateProfileFolders.
void SelectInterimProfile();
// The current profile's name; "" while none is current.
const char* GetProfileName();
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
// Stores the profile's last episode.
void SetLastEpisode(int32_t episode);
// Writes the profiles list file.
void SaveProfilesList();

}  // namespace TProfilesScreenView
