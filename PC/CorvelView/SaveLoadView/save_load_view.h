#pragma once
// The profile's three files: "save.xml" (the current episode's progress),
// "shared_save.xml" (progress of all episodes) and "options.xml", at the
// paths the profiles screen gives.  During a save sequence every module
// hands its state over, as elements of a named section or as a blob of bytes
// (an element named by its key holding the bytes as upper-case hexadecimal
// text, high nibble first); `Save` ends the sequence and writes everything at
// once.  A file is written beside the old one, flushed to the disk and
// renamed over it, so a failed save keeps the last good file.  Reading
// parses a whole file into a document that stays until the next read of that
// file; the section loaders and LoadBlob pull each module's part out of it.
//
// "save.xml": "root" holding the blobs in the order they were saved, then
// the sections "inventory" (empty), "flag_system", "journal", "map",
// "secret_message", "skeleton_hieroglyph", "five_dollar", "barking_dog".
// "shared_save.xml": "root" with "trophies", "social_cards", "cut_scenes",
// "tutorials" (the types seen as "tutorial", then those queued and not yet
// seen as "queued", "panel" 1 on one that waits for its panel; a file
// without "queued" elements loads as one with nothing queued).
// "options.xml": "options" with one element per option whose
// "value" is written "%f" with a '.' whatever the locale.  No XML declaration.
//
// The callers check the setting "use_save".  Main thread only.

#include <cstdint>

namespace TSaveLoadView {

// Adds a blob: an element named `key` holding the bytes as upper-case hexadecimal text.
void SaveBlob(const char* key, const void* bytes, uint32_t length);
// Adds a game parameter to "flag_system".
void SaveParameter(const char* name, const char* value);
// Adds a "journal" record.
void SaveJournalRecord(const char* name);
// Adds a "journal" tutorial record.
void SaveTutorialRecord(const char* name);
// Adds an opened "map" region.
void SaveRegion(const char* name);
// Adds an opened "map" location.
void SaveLocation(const char* name);
// Sets the "map" current region.
void SaveCurrentRegion(const char* name);
// A "secret_message" start slot.
void SaveSecretMessageStartSlot(int32_t index, int32_t used);
// A "secret_message" final slot.
void SaveSecretMessageFinalSlot(int32_t index, int32_t used, int32_t locked);
// A "secret_message" letter.
void SaveSecretMessageLetter(int32_t index, int32_t locked, float startX, float startY, float startZ, float startRotX, float startRotY, float startRotZ, float x, float y, float z, float rotX, float rotY, float rotZ);
// The "secret_message" skip step.
void SaveSecretMessageSkipStep(int32_t value);
// A "skeleton_hieroglyph" start slot.
void SaveSkeletonHieroglyphStartSlot(int32_t index, int32_t used);
// A "skeleton_hieroglyph" final slot.
void SaveSkeletonHieroglyphFinalSlot(int32_t index, int32_t used, int32_t locked);
// A "skeleton_hieroglyph" piece.
void SaveSkeleton(int32_t index, int32_t locked, float startX, float startY, float startZ, float x, float y, float z, int32_t rotX, int32_t rotY, int32_t rotZ, int32_t width, int32_t height);
// The "skeleton_hieroglyph" skip step.
void SaveSkeletonHieroglyphSkipStep(int32_t value);
// A "five_dollar" piece.
void SaveFiveDollarPiece(int32_t index, int32_t placedRight, float rotation, float x, float y, float destRotation, float destX, float destY, float startX, float startY);
// The "five_dollar" skip step.
void SaveFiveDollarSkipStep(int32_t value);
// The "barking_dog" skip step.
void SaveBarkingDogSkipStep(int32_t value);
// A shared "trophies" entry.
void SaveTrophy(const char* id);
// A shared "social_cards" entry.
void SaveCard(const char* id);
// A shared "cut_scenes" entry.
void SaveCutScene(const char* id);
// A shared "tutorials" entry.
void SaveTutorial(const char* id);
// A shared "tutorials" entry of a type queued and not yet seen; `overPanel`
// when it waits for its panel, `puzzle` the puzzle it shows in (empty:
// anywhere).
void SaveQueuedTutorial(const char* id, bool overPanel, const char* puzzle = "");
// An option of the options file.
void SaveOption(const char* name, float value);
// Writes "shared_save.xml", then "save.xml" (through PlayerFiles, so a
// missing folder is made and a failure waits to be told), and empties the
// sections and blobs; false (logged) when a file could not be written, which
// then keeps its old content.  The other file is written all the same.
bool Save();
// Writes "options.xml" the same way when the profile has an options path and
// empties the options; false (logged) when nothing was written, also while
// the profile's file could not be read nor kept aside.
bool SaveOptionsFile();
// Reads the save file; true on success.  Failures are logged: a file that
// cannot be opened, an empty file, a short read, a parse error.
bool Load();
// Reads the options file; true on success (a missing file is not logged).
// A file that is there but cannot be read is kept aside (KeepFileAside).
bool LoadOptionsFile();
// Whether the last LoadOptionsFile kept the profile's file aside.
bool IsOptionsFileKeptAside();
// Reads the shared file; true on success (a missing file is not logged).
bool LoadSharedFile();
// Whether the last read of the save file succeeded.
bool IsSaveFileLoaded();
// The same for the options file.
bool IsOptionsFileLoaded();
// The same for the shared file.
bool IsSharedFileLoaded();
// Decodes the blob `key` into the destination of `destinationSize` bytes.
// False, the destination unchanged, when the blob is absent or decodes to
// another size (logged).
bool LoadBlob(const char* key, void* destination, uint32_t destinationSize);
// The loaded option of that name; a missing "options" element, option or
// value throws a TiXmlExt::Exception kind (logged).
float GetOption(const char* name);
// Hands the loaded options to the options panel; an option it misses is
// logged and the game goes on.
void ApplyLoadedOptions();
// The section loaders below walk their section of the loaded file in document
// order and skip elements of other names.  A document without "root" or the
// section, or an element without a required attribute, throws a
// TiXmlExt::Exception kind (logged); what was handed over before stays.
// Hands the game parameters of the loaded files to their module.
void LoadFlagSystem();
// Hands the journal of the loaded files to their module.
void LoadJournal();
// Hands the map of the loaded files to their module.
void LoadMap();
// Hands the secret-message puzzle of the loaded files to their module.
void LoadSecretMessage();
// Hands the skeleton puzzle of the loaded files to their module.
void LoadSkeletonHieroglyph();
// Hands the five-dollar-bill puzzle of the loaded files to their module.
void LoadFiveDollar();
// Hands the barking-dog puzzle of the loaded files to their module.
void LoadBarkingDog();
// Hands the trophies of the loaded files to their module.
void LoadTrophies();
// Hands the social cards of the loaded files to their module.
void LoadSocialCards();
// Hands the unlocked cut scenes of the loaded files to their module.
void LoadCutScenes();
// Hands the shown tutorials ("tutorial") and the queued ones ("queued") of
// the loaded files to their module.
void LoadTutorials();

}  // namespace TSaveLoadView
