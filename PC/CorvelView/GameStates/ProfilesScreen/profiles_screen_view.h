#pragma once
// The profiles screen over the main menu, and the current profile's paths.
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
// Creates the per-user folders of the profiles.
void CreateProfileFolders();
// The current profile's name.
const char* GetProfileName();
// The current profile's "save.xml" for the chosen episode.
const wchar_t* GetProfilePath();
// The current slot's "shared_save.xml".
const wchar_t* GetSharedSavePath();
// The current slot's "options.xml", or null without a profile.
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
