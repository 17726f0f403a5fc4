// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/SaveLoadView/save_load_view.h"

#include "CorvelModel/placeholder_log.h"

namespace TSaveLoadView {

// The arguments go unread, so nothing of the blob is kept and the caller's buffer need not outlive
// the call.
void SaveBlob(const char* key, const void* bytes, uint32_t length)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveBlob");
}

// Name and value are dropped, so LoadFlagSystem has no parameter to hand back later in the
// session.
void SaveParameter(const char* name, const char* value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveParameter");
}

void SaveJournalRecord(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveJournalRecord");
}

void SaveTutorialRecord(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveTutorialRecord");
}

void SaveRegion(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveRegion");
}

void SaveLocation(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveLocation");
}

void SaveCurrentRegion(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveCurrentRegion");
}

// The index is not checked against a range, because the slot's state is dropped and
// LoadSecretMessage hands nothing back.
void SaveSecretMessageStartSlot(int32_t index, int32_t used)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSecretMessageStartSlot");
}

void SaveSecretMessageFinalSlot(int32_t index, int32_t used, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSecretMessageFinalSlot");
}

void SaveSecretMessageLetter(int32_t index, int32_t locked, float startX, float startY, float startZ, float startRotX, float startRotY, float startRotZ, float x, float y, float z, float rotX, float rotY, float rotZ)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSecretMessageLetter");
}

void SaveSecretMessageSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSecretMessageSkipStep");
}

void SaveSkeletonHieroglyphStartSlot(int32_t index, int32_t used)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSkeletonHieroglyphStartSlot");
}

void SaveSkeletonHieroglyphFinalSlot(int32_t index, int32_t used, int32_t locked)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSkeletonHieroglyphFinalSlot");
}

// Start position, current position, rotation and size are all dropped; a puzzle saved through here
// is not restored by LoadSkeletonHieroglyph.
void SaveSkeleton(int32_t index, int32_t locked, float startX, float startY, float startZ, float x, float y, float z, int32_t rotX, int32_t rotY, int32_t rotZ, int32_t width, int32_t height)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSkeleton");
}

void SaveSkeletonHieroglyphSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveSkeletonHieroglyphSkipStep");
}

void SaveFiveDollarPiece(int32_t index, int32_t placedRight, float rotation, float x, float y, float destRotation, float destX, float destY, float startX, float startY)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveFiveDollarPiece");
}

void SaveFiveDollarSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveFiveDollarSkipStep");
}

void SaveBarkingDogSkipStep(int32_t value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveBarkingDogSkipStep");
}

// No list of ids is kept, so saving the same id twice has the same effect as saving it once.
void SaveTrophy(const char* id)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveTrophy");
}

void SaveCard(const char* id)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveCard");
}

void SaveCutScene(const char* id)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveCutScene");
}

void SaveTutorial(const char* id)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveTutorial");
}

// The value is not remembered: after saving 0.8 under a name, GetOption still answers 0 for it.
void SaveOption(const char* name, float value)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveOption");
}

void Save()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::Save");
}

void SaveOptionsFile()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::SaveOptionsFile");
}

bool Load()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::Load");
    // The constant false puts the caller on its path for a save that could not be read; no
    // document is parsed, and IsSaveFileLoaded gives the same answer.
    return false;
}

bool LoadOptionsFile()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadOptionsFile");
    // No file is looked for, so false here does not tell whether the profile has an options file.
    return false;
}

bool LoadSharedFile()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadSharedFile");
    // Callers see the same result as for a missing shared file, whatever the profile's folder
    // holds.
    return false;
}

bool IsSaveFileLoaded()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::IsSaveFileLoaded");
    // Agrees with Load, which does not succeed here; the answer does not depend on whether Load
    // was called before.
    return false;
}

bool IsOptionsFileLoaded()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::IsOptionsFileLoaded");
    return false;
}

bool IsSharedFileLoaded()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::IsSharedFileLoaded");
    return false;
}

bool LoadBlob(const char* key, void* destination, uint32_t destinationSize)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadBlob");
    // False with the destination untouched is the contract's answer for an absent blob, so the
    // caller's variables keep the values they had before the call.
    return false;
}

float GetOption(const char* name)
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::GetOption");
    // Every name gets 0 and no exception is thrown, so a caller cannot tell a missing option from
    // one stored as 0.
    return 0.0f;
}

// Nothing is handed to the options panel, which therefore keeps the values it already has.
void ApplyLoadedOptions()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::ApplyLoadedOptions");
}

// Returns without walking a document, so no TiXmlExt exception comes from here and the flag module
// receives nothing.
void LoadFlagSystem()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadFlagSystem");
}

void LoadJournal()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadJournal");
}

void LoadMap()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadMap");
}

void LoadSecretMessage()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadSecretMessage");
}

void LoadSkeletonHieroglyph()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadSkeletonHieroglyph");
}

void LoadFiveDollar()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadFiveDollar");
}

void LoadBarkingDog()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadBarkingDog");
}

void LoadTrophies()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadTrophies");
}

void LoadSocialCards()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadSocialCards");
}

void LoadCutScenes()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadCutScenes");
}

// Neither seen nor queued tutorials are handed over, so the tutorial module keeps its present
// state.
void LoadTutorials()
{
    LOG_PLACEHOLDER_CALL("TSaveLoadView::LoadTutorials");
}

}  // namespace TSaveLoadView
