// The profile store: the records, their paths and folders, the list file and
// the operations that create, select and delete profiles.  The screen's
// layouts are in profiles_screen_view_gui.cpp.

#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SaveLoadView/replace_file.h"
#include "CorvelView/SoundPlayer/sound_player.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "logger/logger.h"
#include "platform/folders/known_folders.h"
#include "platform/win32/win32.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr int32_t kMaxProfiles = 5;
constexpr int32_t kEpisodes = 4;

// A record counts as listed only when its index is below profilesQuantity; its contents do not
// decide that.
struct ProfileRecord {
    std::string name;
    // Composed for lastEpisode, but UseSaveOfEpisode can point it at another episode while
    // lastEpisode stays.
    std::wstring savePath;
    std::wstring optionsPath;
    int32_t lastEpisode = 0;
    // The digit of the profile's folders. It is not the record's index: deleting the first of two
    // profiles moves the second to index 0 while its slot stays 1.
    int32_t slot = 0;
    int32_t episodeDone[kEpisodes] = {0, 0, 0, 0};
    // The profile itself, apart from its name (0 for a free record).
    uint64_t identity = 0;
};

// The next identity a profile gets; identities are never handed out twice.
uint64_t nextIdentity = 1;

// Listed profiles fill the front without gaps, in the order of the list file; creation appends and
// deletion closes the gap.
ProfileRecord records[kMaxProfiles];
int32_t profilesQuantity = 0;
// Can also point at a free record after a click on an empty slot, so code that needs a listed
// profile compares it with profilesQuantity too.
int32_t currentIndex = -1;
// The current index before the last slot click, for a create dialog closed
// after a click on an empty slot.
int32_t previousIndex = -1;
// Kept apart from currentIndex: SelectProfileByName stores a name here even when no record has it.
std::string currentProfileName;
// The texts the getters hand out live here until their next call.
std::wstring sharedSavePath;
std::wstring optionsPath;

// Checks against the array and not the quantity, so the result may be a free record with an empty
// name.
ProfileRecord* currentRecord()
{
    return currentIndex >= 0 && currentIndex < kMaxProfiles ? &records[currentIndex] : nullptr;
}

void createFolder(const std::wstring& path)
{
    platformCreateFolder(ProfilePaths::SystemPath(path));
}

// Episode 2 and slot 3 give the folder "3" inside that of episode 2. The path is still relative;
// SystemPath makes it usable for file calls.
std::wstring slotSaveFolder(int32_t episode, int32_t slot)
{
    return ProfilePaths::EpisodeFolder(episode) + L"/" + ProfilePaths::SlotDigit(slot);
}

std::wstring slotSharedFolder(int32_t slot)
{
    return ProfilePaths::SharedFolder() + L"/" + ProfilePaths::SlotDigit(slot);
}

// lstat looks at the entry itself, so a link counts as a file even when its target is gone. A
// failure of another kind counts as absent.
bool fileExists(const std::wstring& path)
{
    struct stat status {};
    return ::lstat(ProfilePaths::SystemPath(path).c_str(), &status) == 0;
}

// Whether any of the slot's files is on the disk.
bool slotHoldsFiles(int32_t slot)
{
    if (fileExists(slotSharedFolder(slot) + L"/options.xml") ||
        fileExists(slotSharedFolder(slot) + L"/shared_save.xml"))
        return true;
    for (int32_t episode = 1; episode <= kEpisodes; ++episode)
        if (fileExists(slotSaveFolder(episode, slot) + L"/save.xml"))
            return true;
    return false;
}

// The episode must be 1 to 4, as it is turned into an index unchecked. Without a current record
// nothing happens.
void setEpisodeDone(int32_t episode)
{
    if (ProfileRecord* record = currentRecord())
        record->episodeDone[episode - 1] = 1;
}

int32_t isEpisodeDone(int32_t episode)
{
    const ProfileRecord* record = currentRecord();
    return record ? record->episodeDone[episode - 1] : 0;
}

// Removes a file or an empty folder of the profile below the user's data
// folder without following links; false with errno set on failure.
bool removeProfileEntry(const std::wstring& path, bool isFolder)
{
    const std::string base = platformUserDataFolder();
    const std::string full = ProfilePaths::SystemPath(path);
    // The slash belongs to the comparison, or a sibling folder would pass: with the base "/u/a",
    // "/u/a/x" is accepted and leaves "x", while "/u/ab/x" is refused. No system call has failed
    // at this point, so errno is set by hand for the caller's log.
    if (base.empty() || full.compare(0, base.size() + 1, base + "/") != 0) {
        errno = EINVAL;
        return false;
    }
    return platformRemoveBelow(base, full.substr(base.size() + 1), isFolder);
}

void removeProfileFile(const std::wstring& path, const char* what)
{
    if (removeProfileEntry(path, false))
        return;
    // Copied before logging, which may itself change errno.
    const int error = errno;
    LOG_MESSAGE(3, "ERROR: %s deleting error! Path = \"%s\"", what, ProfilePaths::SystemPath(path).c_str());
    LOG_MESSAGE(3, "ERROR: %s deleting error! Error Number = \"%d\"", what, error);
}

}  // namespace

namespace TProfilesScreenView {

void CreateProfileFolders()
{
    // The desktop's application-data folder always exists; its stand-in may not yet.
    platformCreateFolders(platformUserDataFolder());
    // Outer folders come before inner ones: the episode folder lies in the game folder.
    createFolder(ProfilePaths::SharedFolder());
    createFolder(ProfilePaths::GameFolder());
    createFolder(ProfilePaths::EpisodeFolder(TSystemSettings::GetCurrentEpisode()));
}

// Goes through all slots and episodes and not through the records, so it works before any list is
// loaded: one list file and 5 * (2 + 4) slot files make 31 paths.
void RemoveUnfinishedFiles()
{
    RemoveLeftoverParts(ProfilePaths::SystemPath(ProfilePaths::ListFile()));
    for (int32_t slot = 0; slot < kMaxProfiles; ++slot) {
        for (const wchar_t* name : {L"/options.xml", L"/shared_save.xml"})
            RemoveLeftoverParts(ProfilePaths::SystemPath(slotSharedFolder(slot) + name));
        for (int32_t episode = 1; episode <= kEpisodes; ++episode)
            RemoveLeftoverParts(ProfilePaths::SystemPath(slotSaveFolder(episode, slot) + L"/save.xml"));
    }
}

void ComposeProfilePaths(int32_t index, const char* name, int32_t slot, int32_t episode)
{
    DEBUG_CHECK(index >= 0 && index < kMaxProfiles);
    if (index < 0 || index >= kMaxProfiles)
        return;
    ProfileRecord& record = records[index];
    // The list read again names the same profile: it keeps its identity.
    const std::string newName = name ? name : "";
    // Has to run before the fields are overwritten. A different name or slot means another
    // profile, while a changed episode does not: reading an unchanged list twice keeps identities
    // 1 and 2, and a new name at index 1 then gets 3.
    if (record.identity == 0 || record.name != newName || record.slot != slot)
        record.identity = nextIdentity++;
    record.name = newName;
    record.slot = slot;
    record.lastEpisode = episode;
    record.savePath = slotSaveFolder(episode, slot) + L"/save.xml";
    // Options do not depend on the episode, so this path stays the same as the profile advances.
    record.optionsPath = slotSharedFolder(slot) + L"/options.xml";
    createFolder(slotSaveFolder(episode, slot));
}

void SetEpisodesDone(int32_t index, int32_t done1, int32_t done2, int32_t done3, int32_t done4)
{
    if (index < 0 || index >= kMaxProfiles)
        return;
    int32_t* done = records[index].episodeDone;
    done[0] = done1;
    done[1] = done2;
    done[2] = done3;
    done[3] = done4;
}

// Puts the profile in the first free record: with two listed it gets index 2 and the quantity
// becomes 3. The index is taken before the quantity grows, and both are set before the list is
// written, since SaveProfilesList writes only records below the quantity.
void ComposePathAndSave(const char* name, int32_t slot)
{
    if (profilesQuantity >= kMaxProfiles)
        return;
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    // Creation moves to episode 1, whose folder start-up may not have made
    // (it makes the current episode's): without it no save could be written.
    createFolder(ProfilePaths::EpisodeFolder(episode));
    createFolder(slotSaveFolder(episode, slot));
    createFolder(slotSharedFolder(slot));
    ComposeProfilePaths(profilesQuantity, name, slot, episode);
    currentIndex = profilesQuantity;
    ++profilesQuantity;
    // RefreshProfilesList looks for the current record by this name, so it is set before that
    // call.
    currentProfileName = records[currentIndex].name;
    SaveProfilesList();
    RefreshProfilesList();
    LOG_MESSAGE(3, "[01 Profiles]: ComposePathAndSave - ep.number = %d; profile name = %s; profile slot = %d",
                episode, records[currentIndex].name.c_str(), slot);
    // The first profile is at index 0, so the click on slot 0 selects it.
    if (profilesQuantity == 1)
        OnClickSlot0();
}

void CreateProfile(const char* name)
{
    if (profilesQuantity >= kMaxProfiles) {
        LOG_MESSAGE(3, "TProfilesScreenView: no free record for the profile \"%s\"", name ? name : "");
        return;
    }
    // The smallest slot no listed profile holds, and among those the first
    // without files: a list kept aside leaves its profiles' saves behind.
    int32_t slot = kMaxProfiles;
    for (int32_t candidate = kMaxProfiles - 1; candidate >= 0; --candidate) {
        bool taken = false;
        for (int32_t i = 0; i < profilesQuantity; ++i)
            taken = taken || records[i].slot == candidate;
        // Going downwards, a free slot replaces the choice unless it holds files and the choice
        // does not. With 1, 2 and 4 free and files in 1 and 4, the choice goes from 4 to 2 and
        // stays there; with files in 2 as well it goes 4, 2, 1.
        if (!taken && (slot == kMaxProfiles || !slotHoldsFiles(candidate) || slotHoldsFiles(slot)))
            slot = candidate;
    }
    // ComposePathAndSave takes the episode for folders, paths and record from the settings, so it
    // is set first.
    TSystemSettings::SetCurrentEpisode(1);
    ComposePathAndSave(name, slot);
    ProfileRecord* record = currentRecord();
    if (!record)
        return;
    record->lastEpisode = 1;
    LOG_MESSAGE(3, "[02 Profiles]: OnClickCreateName - ep.number = %d; profile name = %s; profile slot = %d",
                TSystemSettings::GetCurrentEpisode(), record->name.c_str(), record->slot);
    SaveProfilesList();
}

// Changes name, index and episode together on a match. Without one only the name changes, which
// LoadProfilesList detects by comparing it with the current record's name.
void SelectProfileByName(const char* name)
{
    currentProfileName = name ? name : "";
    // Only listed records: a free one has no name and no episode.
    for (int32_t i = 0; i < profilesQuantity; ++i) {
        if (!currentProfileName.empty() && records[i].name == currentProfileName) {
            currentIndex = i;
            TSystemSettings::SetCurrentEpisode(records[i].lastEpisode);
            return;
        }
    }
}

// The argument is a record index, the position on the screen, and not the slot number that names
// the folders.
bool SwitchToSlot(int32_t slot)
{
    // Stored even when the slot turns out to be empty, since that is when RestorePreviousProfile
    // is needed.
    previousIndex = currentIndex;
    currentIndex = slot;
    // The index already points at the empty slot here: with two profiles and a click on 3 it stays
    // 3, while the current profile name is still the old one.
    if (slot < 0 || slot >= profilesQuantity)
        return false;
    const ProfileRecord& record = records[slot];
    currentProfileName = record.name;
    LOG_MESSAGE(3, "##### PROFILES SWITCHING! #####");
    LOG_MESSAGE(3, "New profile name: \"%s\"", record.name.c_str());
    LOG_MESSAGE(3, "New profile save path: \"%s\"", ProfilePaths::SystemPath(record.savePath).c_str());
    LOG_MESSAGE(3, "New profile options path: \"%s\"", ProfilePaths::SystemPath(record.optionsPath).c_str());
    LOG_MESSAGE(3, "New profile slot number: \"%d\"", record.slot);
    return true;
}

void KeepCurrentForReturn()
{
    previousIndex = currentIndex;
}

// Only the index goes back; a click on an empty slot did not change the profile name.
void RestorePreviousProfile()
{
    currentIndex = previousIndex;
}

int32_t GetCurrentIndex()
{
    return currentIndex;
}

// Takes any value unchecked; currentRecord answers null for one outside the array.
void SetCurrentIndex(int32_t index)
{
    currentIndex = index;
}

const char* GetRecordName(int32_t index)
{
    return index >= 0 && index < kMaxProfiles ? records[index].name.c_str() : "";
}

// Files go first, then their folders, then the record, because the paths are built from the
// record's slot and the current index.
void OnClickApplyDelete()
{
    TSoundPlayer::PlaySfx("SFX/sfx_button_click", false);
    ProfileRecord* record = currentRecord();
    if (!record || currentIndex >= profilesQuantity)
        return;
    // The profile may have a save in each episode it reached, not just in the last one.
    for (int32_t episode = 1; episode <= kEpisodes; ++episode)
        removeProfileFile(slotSaveFolder(episode, record->slot) + L"/save.xml", "save file");
    removeProfileFile(record->optionsPath, "options file");
    removeProfileFile(GetSharedSavePath(), "shared file");
    // A folder that still holds something stays.
    removeProfileEntry(slotSharedFolder(record->slot), true);
    for (int32_t episode = 1; episode <= kEpisodes; ++episode)
        removeProfileEntry(slotSaveFolder(episode, record->slot), true);
    // What the profile had queued to show goes with it.
    TTutorialView::ForgetProfile(record->identity);
    // With three profiles and index 1 deleted, record 2 moves to 1, the last place is emptied and
    // the index stays 1, now the former third profile.
    for (int32_t i = currentIndex; i < profilesQuantity - 1; ++i)
        records[i] = records[i + 1];
    ProfileRecord& vacated = records[profilesQuantity - 1];
    // Also sets the identity to 0, so the next profile put here gets a new one even under the same
    // name.
    vacated = ProfileRecord();
    vacated.lastEpisode = 1;
    // Compares with the old quantity, so it stands before the decrement. Deleting the last in the
    // row selects the one before it, and deleting the only profile gives -1.
    if (currentIndex == profilesQuantity - 1)
        --currentIndex;
    --profilesQuantity;
    RefreshProfilesList();
    // Written after the refresh, which can change the current record that "last_profile" names.
    SaveProfilesList();
}

void RecordFinishedEpisode()
{
    // An unset parameter may come back as null, which strcmp must not get.
    const char* over = TGameParameters::GetParameter("game_is_over");
    if (!over || std::strcmp(over, "yes") != 0)
        return;
    const int32_t episode = TSystemSettings::GetCurrentEpisode();
    // Finishing episode 2 sets the second flag, makes 3 the current episode, creates its folder
    // and stores 3 as the last episode. The current episode changes before CreateProfileFolders
    // because that call makes the folder of the current one.
    if (episode >= 1 && episode <= 3) {
        setEpisodeDone(episode);
        TSystemSettings::SetCurrentEpisode(episode + 1);
        CreateProfileFolders();
        SetLastEpisode(episode + 1);
        SaveProfilesList();
    } else if (episode == 4) {
        SetEpisode4Done();
        SaveProfilesList();
    }
}

const char* GetProfileName()
{
    const ProfileRecord* record = currentRecord();
    return record ? record->name.c_str() : "";
}

// The extra comparison matters after a click on an empty slot, where currentRecord still gives a
// record.
uint64_t GetCurrentProfileIdentity()
{
    const ProfileRecord* record = currentRecord();
    return record && currentIndex < profilesQuantity ? record->identity : 0;
}

const char* GetCurrentProfileName()
{
    return currentProfileName.c_str();
}

// The pointer refers to the record's own text, so it does not outlast a change of the path, such
// as by UseSaveOfEpisode, a new reading of the list or a deletion.
const wchar_t* GetProfilePath()
{
    const ProfileRecord* record = currentRecord();
    if (!record)
        return L"";
    LOG_MESSAGE(3, "[03 Profiles]: GetProfilePath - profile name = %s; save path = %s", record->name.c_str(),
                ProfilePaths::SystemPath(record->savePath).c_str());
    return record->savePath.c_str();
}

const wchar_t* GetSharedSavePath()
{
    const ProfileRecord* record = currentRecord();
    if (!record)
        return L"";
    sharedSavePath = slotSharedFolder(record->slot) + L"/shared_save.xml";
    return sharedSavePath.c_str();
}

// Reports a missing path as null, where the two getters above give an empty text. The copy lets
// the pointer outlive changes to the record until the next call or Clear.
const wchar_t* GetOptionsPath()
{
    const ProfileRecord* record = currentRecord();
    if (!record || record->optionsPath.empty())
        return nullptr;
    optionsPath = record->optionsPath;
    return optionsPath.c_str();
}

void SetEpisode1Done() { setEpisodeDone(1); }
void SetEpisode2Done() { setEpisodeDone(2); }
void SetEpisode3Done() { setEpisodeDone(3); }
void SetEpisode4Done() { setEpisodeDone(4); }
int32_t IsEpisode1Done() { return isEpisodeDone(1); }
int32_t IsEpisode2Done() { return isEpisodeDone(2); }
int32_t IsEpisode3Done() { return isEpisodeDone(3); }
int32_t IsEpisode4Done() { return isEpisodeDone(4); }

void SetLastEpisode(int32_t episode)
{
    if (ProfileRecord* record = currentRecord())
        record->lastEpisode = episode;
}

// Touches only the path in memory. SaveProfilesList writes lastEpisode, so the next reading of the
// list composes the path for that episode again.
void UseSaveOfEpisode(int32_t episode)
{
    if (ProfileRecord* record = currentRecord()) {
        record->savePath = slotSaveFolder(episode, record->slot) + L"/save.xml";
        createFolder(slotSaveFolder(episode, record->slot));
    }
}

int32_t GetProfilesQuantity()
{
    return profilesQuantity;
}

// Only the count changes: records above a lowered quantity keep their contents but are no longer
// listed.
void SetProfilesQuantity(int32_t quantity)
{
    profilesQuantity = quantity < 0 ? 0 : quantity > kMaxProfiles ? kMaxProfiles : quantity;
}

// nextIdentity is left running, so an identity remembered from before cannot match a profile made
// afterwards.
void Clear()
{
    for (ProfileRecord& record : records)
        record = ProfileRecord();
    profilesQuantity = 0;
    currentIndex = -1;
    previousIndex = -1;
    currentProfileName.clear();
    sharedSavePath.clear();
    optionsPath.clear();
}

// Records are written in index order, so reading the list back gives each the same index as long
// as none is refused.
void SaveProfilesList()
{
    if (TSystemSettings::GetUseSave() != 1)
        return;
    TiXmlDocument document;
    TiXmlElement* list = TiXmlExt::addElement(&document, "profiles_list");
    for (int32_t i = 0; i < profilesQuantity; ++i) {
        const ProfileRecord& record = records[i];
        TiXmlElement* profile = TiXmlExt::addElement(list, "profile");
        profile->SetAttribute("name", record.name);
        profile->SetAttribute("slot_number", record.slot);
        profile->SetAttribute("last_episode", record.lastEpisode);
        profile->SetAttribute("is_episode1_done", record.episodeDone[0]);
        profile->SetAttribute("is_episode2_done", record.episodeDone[1]);
        profile->SetAttribute("is_episode3_done", record.episodeDone[2]);
        profile->SetAttribute("is_episode4_done", record.episodeDone[3]);
    }
    // Without a current profile the list names none: an empty name would
    // select a free record at the next start.
    const ProfileRecord* current = currentIndex < profilesQuantity ? currentRecord() : nullptr;
    if (current)
        TiXmlExt::addElement(list, "last_profile")->SetAttribute("name", current->name);
    // The whole text is built in memory first and handed over in one call.
    TiXmlPrinter printer;
    document.Accept(&printer);
    PlayerFiles::Write(ProfilePaths::SystemPath(ProfilePaths::ListFile()), printer.Str(), "Closing profiles list error");
}

}  // namespace TProfilesScreenView
