/*
 * Turns the game's progress and options into XML files and back. The Save functions for single
 * items only add elements to sections held in memory; Save then prints the sections into the
 * profile's save and the shared save, and SaveOptionsFile does the same for the options, each
 * emptying what it printed. For reading, Load, LoadSharedFile and LoadOptionsFile parse a file
 * into a document of its own, and the other Load functions walk one section of it and pass the
 * values to the game's modules. Those section loaders throw when their section is missing, so the
 * file has to be loaded first. All of this state is shared by the whole file and has no lock.
 */
#include "CorvelView/SaveLoadView/save_load_view.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <typeinfo>
#include <vector>

#include "CorvelView/GUI/Map/map_view.h"
#include "CorvelView/GUI/Options/options_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/GameStates/TrophyRoom/trophy_room_view.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Minigames/barking_dog_view.h"
#include "CorvelView/Minigames/five_dollar_bill_view.h"
#include "CorvelView/Minigames/secret_message_view.h"
#include "CorvelView/Minigames/skeleton_hieroglyph_view.h"
#include "CorvelView/SaveLoadView/player_files.h"
#include "CorvelView/SaveLoadView/replace_file.h"
#include "CorvelView/SocialCards/social_cards_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/resource_man.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// --- write side ---------------------------------------------------------------

TiXmlDocument outputDocument;
// SaveBlob adds its elements here directly, which puts the blobs ahead of the sections. Save uses
// the same element for both files, one after the other, and empties it in between.
TiXmlElement root("root");
// The sections collect elements between two saves. Save puts copies of them into the root, so the
// originals have to be emptied separately.
TiXmlElement inventorySection("inventory");
TiXmlElement flagSystemSection("flag_system");
TiXmlElement journalSection("journal");
TiXmlElement mapSection("map");
TiXmlElement secretMessageSection("secret_message");
TiXmlElement skeletonHieroglyphSection("skeleton_hieroglyph");
TiXmlElement fiveDollarSection("five_dollar");
TiXmlElement barkingDogSection("barking_dog");
TiXmlElement trophiesSection("trophies");
TiXmlElement tutorialsSection("tutorials");
TiXmlElement cutScenesSection("cut_scenes");
TiXmlElement socialCardsSection("social_cards");
TiXmlDocument optionsOutputDocument;
// Unlike the other sections this one goes straight into its document, without a "root" around it,
// and GetOption looks for it there.
TiXmlElement optionsSection("options");

// In the order they follow the blobs in "save.xml".
TiXmlElement* const kSaveSections[] = {&inventorySection,     &flagSystemSection,         &journalSection,
                                       &mapSection,           &secretMessageSection,      &skeletonHieroglyphSection,
                                       &fiveDollarSection,    &barkingDogSection};
// In their order in "shared_save.xml".
TiXmlElement* const kSharedSections[] = {&trophiesSection, &socialCardsSection, &cutScenesSection,
                                         &tutorialsSection};

// --- read side ----------------------------------------------------------------

struct ReadDocument {
    // Empty whenever loaded is false, because readDocument clears it before reading and again
    // after a failed parse.
    TiXmlDocument document;
    bool loaded = false;
};

// Each document stays in memory until its file is read again, so the section loaders can run at
// different times and in a different order.
ReadDocument saveFile;
ReadDocument optionsFile;
ReadDocument sharedFile;
// The profile's options file exists but could not be read: it was kept
// aside, or (when even that failed) it must not be written over.
bool optionsKeptAside = false;
// While this is set, SaveOptionsFile leaves the file alone. The next LoadOptionsFile resets it.
bool optionsUnwritable = false;

// Upper case on purpose: hexValue accepts no other letters.
const char kHexDigits[] = "0123456789ABCDEF";

// Hands back the new element so that the caller can set its attributes; the element belongs to the
// section's tree.
TiXmlElement* addChild(TiXmlElement& section, const char* name)
{
    return TiXmlExt::addElement(&section, name);
}

// Positions are kept as floats and written as integers, truncated toward
// zero; values no integer holds are clamped (not a number gives 0).
int truncated(float value)
{
    // This has to come first: comparisons with a NaN are false, so it would pass both range checks
    // and reach a cast whose result is undefined.
    if (std::isnan(value))
        return 0;
    // As a float, 2147483647 rounds up to 2147483648, so the check catches exactly the values an
    // int cannot hold. The next smaller float, 2147483520, still fits and is cast.
    if (value >= 2147483647.0f)
        return std::numeric_limits<int>::max();
    if (value <= -2147483648.0f)
        return std::numeric_limits<int>::min();
    // 12.9 gives 12 and -12.9 gives -12.
    return static_cast<int>(value);
}

std::string systemPath(const wchar_t* path)
{
    // A null path becomes an empty string, which readDocument treats as a file it cannot open and
    // ReplaceFileAtomically refuses with EINVAL.
    return path ? ProfilePaths::SystemPath(path) : std::string();
}

// The document is printed into memory rather than saved by TinyXML, so that PlayerFiles::Write can
// replace the file in one step.
std::string printed(const TiXmlDocument& document)
{
    TiXmlPrinter printer;
    document.Accept(&printer);
    return printer.Str();
}

// How a read failure is reported: the save file logs that it cannot be
// opened, the shared and options files stay silent.
enum class MissingFile { Logged, Silent };

// Reads the file whole and parses it into the document; the loaded flag
// tells whether that succeeded.
bool readDocument(ReadDocument& target, const std::string& path, MissingFile missing)
{
    // Cleared before anything can fail, so a failed read never leaves the previous file's contents
    // looking like the new one's.
    target.loaded = false;
    target.document.Clear();
    FILE* file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file) {
        if (missing == MissingFile::Logged) {
            // Copied first because the first log call may change errno.
            const int error = errno;
            LOG_MESSAGE(3, "TSaveLoadView: could not open file: %s\n", path.c_str());
            LOG_MESSAGE(3, "TSaveLoadView: error number: %d\n", error);
        }
        return false;
    }
    // The -1 stays when the seek fails, and ftell returns -1 for its own failure; both end as a
    // read error below, apart from the empty file.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length == 0) {
        LOG_MESSAGE(3, "TSaveLoadView: file size is zero \n");
        std::fclose(file);
        return false;
    }
    std::vector<char> text;
    bool read = length > 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        text.resize(static_cast<size_t>(length));
        // A short read counts as a failure, so a file that shrank after it was measured is not
        // parsed in part.
        read = std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    if (!read) {
        LOG_MESSAGE(3, "TSaveLoadView: file read error\n");
        return false;
    }
    if (!TiXmlExt::parseText(target.document, text.data(), text.size(), path.c_str())) {
        LOG_MESSAGE(3, "TSaveLoadView: could not parse file \"%s\": %s", path.c_str(),
                    target.document.ErrorDesc());
        // The parser may have built part of the tree before it met the error; clearing it keeps
        // the section loaders from using half a file.
        target.document.Clear();
        return false;
    }
    target.loaded = true;
    return true;
}

// The section of the loaded document's "root"; throws when either is missing.
const TiXmlElement* section(const ReadDocument& source, const char* name)
{
    // For a document that was not loaded the tree is empty, so the lookup of "root" is what
    // throws.
    const TiXmlElement* top = TiXmlExt::getFirstChildChecked(&source.document, "root");
    return TiXmlExt::getFirstChildChecked(top, name);
}

int readInt(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<int>(element, name);
}

// Undoes the int conversion of truncated but not its rounding: a position of 12.9 is written as 12
// and comes back as 12.0.
float readIntAsFloat(const TiXmlElement* element, const char* name)
{
    return static_cast<float>(readInt(element, name));
}

std::string readText(const TiXmlElement* element, const char* name)
{
    return TiXmlExt::readAttrChecked<std::string>(element, name);
}

bool named(const TiXmlElement* element, const char* name)
{
    return std::strcmp(element->Value(), name) == 0;
}

// Hands each child's "id" of a shared section to the module.
void loadIds(const char* sectionName, void (*add)(const char*))
{
    // The name of the child element is not checked, so each element in the section must carry an
    // "id". The string passed to add lives only for that call.
    for (const TiXmlElement* child = section(sharedFile, sectionName)->FirstChildElement(); child;
         child = child->NextSiblingElement())
        add(readText(child, "id").c_str());
}

// The 16 for a bad digit is not rejected by LoadBlob. As the first digit of a pair it makes 256,
// which the cast to a byte drops, so it counts as 0; as the second it sets bit 4, so "0g" becomes
// 16.
int hexValue(char digit)
{
    if (digit >= '0' && digit <= '9')
        return digit - '0';
    if (digit >= 'A' && digit <= 'F')
        return digit - 'A' + 10;
    return 16;  // lower-case digits included: the writer never makes them
}

}  // namespace

namespace TSaveLoadView {

// --- writing ------------------------------------------------------------------

void SaveBlob(const char* key, const void* bytes, uint32_t length)
{
    // A zero length with null bytes is allowed and makes an element with empty text. A null key,
    // or null bytes with a length, adds nothing.
    DEBUG_CHECK(key && (bytes || length == 0));
    if (!key || (!bytes && length > 0))
        return;
    // The length is widened before doubling, as twice a large uint32_t would wrap around in 32
    // bits.
    std::string text(size_t(length) * 2, '0');
    const unsigned char* in = static_cast<const unsigned char*>(bytes);
    // The high half of each byte comes first, so 0x3F becomes "3F"; LoadBlob reads the pairs in
    // the same order.
    for (uint32_t i = 0; i < length; ++i) {
        text[2 * size_t(i)] = kHexDigits[in[i] >> 4];
        text[2 * size_t(i) + 1] = kHexDigits[in[i] & 0x0F];
    }
    TiXmlElement* blob = addChild(root, key);
    // LinkEndChild takes over the new text node, which is freed with the root's children, so it
    // must not be deleted here.
    blob->LinkEndChild(new TiXmlText(text));
}

// Each call adds another element, even for a name already saved. LoadFlagSystem replays them in
// order, so the later value of a repeated name is set last.
void SaveParameter(const char* name, const char* value)
{
    TiXmlElement* parameter = addChild(flagSystemSection, "parameter");
    parameter->SetAttribute("name", name);
    parameter->SetAttribute("value", value);
}

void SaveJournalRecord(const char* name)
{
    addChild(journalSection, "record")->SetAttribute("name", name);
}

// Goes into the journal section, not the tutorials one; the element's name is what tells
// LoadJournal to treat it differently from an ordinary record.
void SaveTutorialRecord(const char* name)
{
    addChild(journalSection, "tutorial_record")->SetAttribute("name", name);
}

// Regions, locations and the current region share one section, and LoadMap replays them in the
// order these functions were called.
void SaveRegion(const char* name)
{
    addChild(mapSection, "region")->SetAttribute("name", name);
}

void SaveLocation(const char* name)
{
    addChild(mapSection, "location")->SetAttribute("name", name);
}

void SaveCurrentRegion(const char* name)
{
    addChild(mapSection, "current_region")->SetAttribute("name", name);
}

void SaveSecretMessageStartSlot(int32_t index, int32_t used)
{
    TiXmlElement* slot = addChild(secretMessageSection, "start_slot");
    slot->SetAttribute("slot_index", index);
    slot->SetAttribute("slot_used", used);
}

// The element is called "final_slot", while the loader hands it to LoadFinishSlot; the name in the
// file must match in both places.
void SaveSecretMessageFinalSlot(int32_t index, int32_t used, int32_t locked)
{
    TiXmlElement* slot = addChild(secretMessageSection, "final_slot");
    slot->SetAttribute("slot_index", index);
    slot->SetAttribute("slot_used", used);
    slot->SetAttribute("slot_locked", locked);
}

// Both the starting and the current placement are kept, each as a position and a rotation. The
// fractions of all twelve floats are lost, so a letter at 10.7 is loaded at 10.
void SaveSecretMessageLetter(int32_t index, int32_t locked, float startX, float startY, float startZ,
                             float startRotX, float startRotY, float startRotZ, float x, float y, float z,
                             float rotX, float rotY, float rotZ)
{
    TiXmlElement* letter = addChild(secretMessageSection, "letter");
    letter->SetAttribute("letter_index", index);
    letter->SetAttribute("letter_locked", locked);
    letter->SetAttribute("letter_start_pos_x", truncated(startX));
    letter->SetAttribute("letter_start_pos_y", truncated(startY));
    letter->SetAttribute("letter_start_pos_z", truncated(startZ));
    letter->SetAttribute("letter_start_rot_x", truncated(startRotX));
    letter->SetAttribute("letter_start_rot_y", truncated(startRotY));
    letter->SetAttribute("letter_start_rot_z", truncated(startRotZ));
    letter->SetAttribute("letter_current_pos_x", truncated(x));
    letter->SetAttribute("letter_current_pos_y", truncated(y));
    letter->SetAttribute("letter_current_pos_z", truncated(z));
    letter->SetAttribute("letter_current_rot_x", truncated(rotX));
    letter->SetAttribute("letter_current_rot_y", truncated(rotY));
    letter->SetAttribute("letter_current_rot_z", truncated(rotZ));
}

void SaveSecretMessageSkipStep(int32_t value)
{
    addChild(secretMessageSection, "skip_step")->SetAttribute("value", value);
}

void SaveSkeletonHieroglyphStartSlot(int32_t index, int32_t used)
{
    TiXmlElement* slot = addChild(skeletonHieroglyphSection, "start_slot");
    slot->SetAttribute("slot_index", index);
    slot->SetAttribute("slot_used", used);
}

// Uses the same element and attribute names as the secret message's slots; only the section around
// them keeps the two apart.
void SaveSkeletonHieroglyphFinalSlot(int32_t index, int32_t used, int32_t locked)
{
    TiXmlElement* slot = addChild(skeletonHieroglyphSection, "final_slot");
    slot->SetAttribute("slot_index", index);
    slot->SetAttribute("slot_used", used);
    slot->SetAttribute("slot_locked", locked);
}

// The positions go through truncated like those of the letters. There is no starting rotation, so
// only the current one is written.
void SaveSkeleton(int32_t index, int32_t locked, float startX, float startY, float startZ, float x, float y,
                  float z, int32_t rotX, int32_t rotY, int32_t rotZ, int32_t width, int32_t height)
{
    TiXmlElement* skeleton = addChild(skeletonHieroglyphSection, "skeleton");
    skeleton->SetAttribute("skeleton_index", index);
    skeleton->SetAttribute("skeleton_locked", locked);
    skeleton->SetAttribute("skeleton_start_pos_x", truncated(startX));
    skeleton->SetAttribute("skeleton_start_pos_y", truncated(startY));
    skeleton->SetAttribute("skeleton_start_pos_z", truncated(startZ));
    skeleton->SetAttribute("skeleton_current_pos_x", truncated(x));
    skeleton->SetAttribute("skeleton_current_pos_y", truncated(y));
    skeleton->SetAttribute("skeleton_current_pos_z", truncated(z));
    // Rotation and size arrive as whole numbers and are written unchanged. On loading the rotation
    // is turned into floats, while the size stays an integer.
    skeleton->SetAttribute("skeleton_current_rot_x", rotX);
    skeleton->SetAttribute("skeleton_current_rot_y", rotY);
    skeleton->SetAttribute("skeleton_current_rot_z", rotZ);
    skeleton->SetAttribute("skeleton_current_width", width);
    skeleton->SetAttribute("skeleton_current_height", height);
}

void SaveSkeletonHieroglyphSkipStep(int32_t value)
{
    addChild(skeletonHieroglyphSection, "skip_step")->SetAttribute("value", value);
}

// The rotation comes before x and y in the parameters. In the file the values are told apart by
// name, so their order there does not matter.
void SaveFiveDollarPiece(int32_t index, int32_t placedRight, float rotation, float x, float y, float destRotation,
                         float destX, float destY, float startX, float startY)
{
    TiXmlElement* piece = addChild(fiveDollarSection, "piece");
    piece->SetAttribute("piece_index", index);
    piece->SetAttribute("piece_placed_right", placedRight);
    piece->SetAttribute("piece_current_x", truncated(x));
    piece->SetAttribute("piece_current_y", truncated(y));
    piece->SetAttribute("piece_current_rot", truncated(rotation));
    piece->SetAttribute("piece_dest_x", truncated(destX));
    piece->SetAttribute("piece_dest_y", truncated(destY));
    piece->SetAttribute("piece_dest_rot", truncated(destRotation));
    piece->SetAttribute("piece_start_x", truncated(startX));
    piece->SetAttribute("piece_start_y", truncated(startY));
}

void SaveFiveDollarSkipStep(int32_t value)
{
    addChild(fiveDollarSection, "skip_step")->SetAttribute("value", value);
}

// The skip step is the only thing kept in this section; LoadBarkingDog passes over elements with
// another name.
void SaveBarkingDogSkipStep(int32_t value)
{
    addChild(barkingDogSection, "skip_step")->SetAttribute("value", value);
}

// Trophies, like cards, cut scenes and tutorials, go into the shared save rather than the
// profile's own, so they are read back through LoadSharedFile.
void SaveTrophy(const char* id)
{
    addChild(trophiesSection, "trophy")->SetAttribute("id", id);
}

void SaveCard(const char* id)
{
    addChild(socialCardsSection, "card")->SetAttribute("id", id);
}

void SaveCutScene(const char* id)
{
    addChild(cutScenesSection, "cut_scene")->SetAttribute("id", id);
}

void SaveTutorial(const char* id)
{
    addChild(tutorialsSection, "tutorial")->SetAttribute("id", id);
}

// The "panel" and "puzzle" attributes are written only when they say something. LoadTutorials
// takes a missing one as false or as an empty string.
void SaveQueuedTutorial(const char* id, bool overPanel, const char* puzzle)
{
    TiXmlElement* queued = addChild(tutorialsSection, "queued");
    queued->SetAttribute("id", id);
    if (overPanel)
        queued->SetAttribute("panel", 1);
    if (puzzle && *puzzle)
        queued->SetAttribute("puzzle", puzzle);
}

void SaveOption(const char* name, float value)
{
    // "%f" would follow the C locale's decimal separator; to_chars never does.
    char text[64];
    // 0.5 becomes "0.500000". The largest float needs 39 digits before the point, so with sign,
    // point and six decimals it takes 47 characters and the buffer cannot run out. to_chars does
    // not end the text, which is why the zero is added and one place is kept free for it.
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text - 1, value, std::chars_format::fixed, 6);
    *end.ptr = 0;
    // The option's name becomes the element's name, so it has to be a valid XML name, and
    // GetOption has to ask for the same one.
    addChild(optionsSection, name)->SetAttribute("value", text);
}

bool Save()
{
    // InsertEndChild stores a copy, so what is added to a section after this point would not reach
    // the file. Empty sections are written too, which the loaders rely on, as they throw when a
    // section is missing.
    for (TiXmlElement* saveSection : kSaveSections)
        root.InsertEndChild(*saveSection);
    outputDocument.InsertEndChild(root);
    const std::string saveText = printed(outputDocument);
    outputDocument.Clear();
    // Without this the blobs and the save sections would also end up in the shared file, which is
    // built from the same root.
    root.Clear();
    // The originals must be emptied as well, or the next save would write this save's elements
    // again beside the new ones. It happens before the files are written, so after a failed write
    // the sections have to be filled anew before another try.
    for (TiXmlElement* saveSection : kSaveSections)
        saveSection->Clear();
    for (TiXmlElement* sharedSection : kSharedSections)
        root.InsertEndChild(*sharedSection);
    outputDocument.InsertEndChild(root);
    const std::string sharedText = printed(outputDocument);
    outputDocument.Clear();
    root.Clear();
    // From here on only the two printed texts hold the data.
    for (TiXmlElement* sharedSection : kSharedSections)
        sharedSection->Clear();

    const std::string savePath = systemPath(TProfilesScreenView::GetProfilePath());
    const std::string sharedPath = systemPath(TProfilesScreenView::GetSharedSavePath());
    LOG_MESSAGE(3, "##### SAVE! #####");
    LOG_MESSAGE(3, "Episode Number: %d", TSystemSettings::GetCurrentEpisode());
    LOG_MESSAGE(3, "Save path: \"%s\"", savePath.c_str());
    // The shared file first: a stop between the two leaves it ahead of the
    // profile's save, never behind.  A file that fails does not hold the
    // other back: whatever can be kept of the play is kept.
    const bool shared = PlayerFiles::Write(sharedPath, sharedText, "Closing shared file error");
    // The two results are kept in variables because joining the calls with && would skip this
    // write after a failure of the first.
    const bool saved = PlayerFiles::Write(savePath, saveText, "Closing save file error");
    return shared && saved;
}

// False when there is no path, when the file must not be written over, or when the write failed.
// Only the last of these leaves a notice with PlayerFiles.
bool SaveOptionsFile()
{
    optionsOutputDocument.InsertEndChild(optionsSection);
    bool saved = false;
    const wchar_t* path = TProfilesScreenView::GetOptionsPath();
    if (path && optionsUnwritable)
        LOG_MESSAGE(2, "The options file \"%s\" could not be read and is not written over",
                    systemPath(path).c_str());
    else if (path)
        saved = PlayerFiles::Write(systemPath(path), printed(optionsOutputDocument), "Closing options file error");
    // Emptied whatever the outcome, so the options have to be collected again before each call.
    optionsOutputDocument.Clear();
    optionsSection.Clear();
    return saved;
}

// --- reading ------------------------------------------------------------------

bool Load()
{
    // IsSaveFileLoaded answers false from here until the new file has been read and parsed.
    saveFile.loaded = false;
    saveFile.document.Clear();
    const std::string path = systemPath(TProfilesScreenView::GetProfilePath());
    LOG_MESSAGE(3, "##### LOADING! #####");
    LOG_MESSAGE(3, "Episode Number: %d", TSystemSettings::GetCurrentEpisode());
    LOG_MESSAGE(3, "[04 Profiles]: Load - profile name = \"%s\"; save path = \"%s\"",
                TProfilesScreenView::GetProfileName(), path.c_str());
    return readDocument(saveFile, path, MissingFile::Logged);
}

bool LoadOptionsFile()
{
    // Both flags describe only the latest attempt, so one profile's unreadable file does not block
    // writing another's.
    optionsKeptAside = false;
    optionsUnwritable = false;
    const std::string path = systemPath(TProfilesScreenView::GetOptionsPath());
    if (readDocument(optionsFile, path, MissingFile::Silent))
        return true;
    struct stat status {};
    // No path or no file means there is nothing to protect, as with a profile that has no options
    // yet. A file that is empty, cannot be parsed or cannot be opened goes on to be kept aside.
    if (path.empty() || (::stat(path.c_str(), &status) != 0 && errno == ENOENT))
        return false;
    // Exactly one of the two flags is set here. After a successful move the old name is free, and
    // SaveOptionsFile may write a new file there.
    optionsKeptAside = !KeepFileAside(path).empty();
    optionsUnwritable = !optionsKeptAside;
    return false;
}

bool IsOptionsFileKeptAside()
{
    return optionsKeptAside;
}

bool LoadSharedFile()
{
    // Failing to open the file is not logged, but an empty, unreadable or malformed one still is.
    return readDocument(sharedFile, systemPath(TProfilesScreenView::GetSharedSavePath()), MissingFile::Silent);
}

// Worth asking before the section loaders, which throw on a document that was not loaded.
bool IsSaveFileLoaded()
{
    return saveFile.loaded;
}

bool IsOptionsFileLoaded()
{
    return optionsFile.loaded;
}

bool IsSharedFileLoaded()
{
    return sharedFile.loaded;
}

// Does not throw, unlike the section loaders: a null key, a missing element or a save that is not
// loaded gives false and leaves the destination as it was.
bool LoadBlob(const char* key, void* destination, uint32_t destinationSize)
{
    const TiXmlElement* top = saveFile.document.FirstChildElement("root");
    // Takes the first element with that name, so of two blobs saved under one key the earlier is
    // read.
    const TiXmlElement* blob = (top && key) ? top->FirstChildElement(key) : nullptr;
    if (!blob)
        return false;
    const char* text = blob->GetText();
    // GetText returns null for an element without text, which counts as zero bytes and so fits
    // only a destination of size zero.
    const size_t length = text ? std::strlen(text) : 0;
    // An odd last character is ignored.
    const size_t bytes = length / 2;
    // The sizes must agree exactly, so a blob saved from a structure that has since changed size
    // is refused rather than copied in part. Eight digits make four bytes and fit only a
    // destination of four.
    if (bytes != destinationSize) {
        LOG_MESSAGE(3, "TSaveLoadView: blob \"%s\" holds %zu bytes, its destination %u; not loaded", key, bytes,
                    destinationSize);
        return false;
    }
    unsigned char* out = static_cast<unsigned char*>(destination);
    for (size_t i = 0; i < bytes; ++i)
        out[i] = static_cast<unsigned char>((hexValue(text[2 * i]) * 16) | hexValue(text[2 * i + 1]));
    return true;
}

// Throws when the options section or the option's element is missing; ApplyLoadedOptions catches
// that for the options it loads.
float GetOption(const char* name)
{
    const TiXmlElement* options = TiXmlExt::getFirstChildChecked(&optionsFile.document, "options");
    return TiXmlExt::readAttrChecked<float>(TiXmlExt::getFirstChildChecked(options, name), "value");
}

void ApplyLoadedOptions()
{
    // One missing option ends LoadOptions at that point. What it had already applied is not undone
    // here, and the game goes on with that.
    try {
        TOptionsView::LoadOptions();
    } catch (const TiXmlExt::Exception& e) {
        LOG_MESSAGE(3, "TSaveLoadView::ApplyLoadedOptions: %s caught",
                    resource_man_detail::typeName(typeid(e)).c_str());
    }
}

// Each child is taken as a parameter whatever its element is called. Both texts are temporary
// strings that live until SetParameter returns.
void LoadFlagSystem()
{
    for (const TiXmlElement* child = section(saveFile, "flag_system")->FirstChildElement(); child;
         child = child->NextSiblingElement())
        TGameParameters::SetParameter(readText(child, "name").c_str(), readText(child, "value").c_str());
}

void LoadJournal()
{
    for (const TiXmlElement* child = section(saveFile, "journal")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // The element's name decides what is done with it; unknown names are skipped without an
        // error.
        if (named(child, "record")) {
            TJournalView::AddRecord(readText(child, "name").c_str(), true);
        } else if (named(child, "hint")) {
            // A hint is first added like a record and only then disabled, both under the same
            // name.
            const std::string name = readText(child, "name");
            TJournalView::AddRecord(name.c_str(), true);
            TJournalView::SetHintDisabled(name.c_str());
        } else if (named(child, "tutorial_record")) {
            TJournalView::AddTutorialRecord(readText(child, "name").c_str(), true);
        }
    }
}

// The children are handled in file order, so a current region is set before any region that was
// saved after it.
void LoadMap()
{
    for (const TiXmlElement* child = section(saveFile, "map")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (named(child, "region"))
            TMapView::OpenNewRegion(readText(child, "name").c_str());
        else if (named(child, "location"))
            TMapView::OpenNewLocation(readText(child, "name").c_str());
        else if (named(child, "current_region"))
            TMapView::SetCurrentRegion(readText(child, "name").c_str());
    }
}

void LoadSecretMessage()
{
    for (const TiXmlElement* child = section(saveFile, "secret_message")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (named(child, "start_slot")) {
            // The values go to the module as they stand in the file; no index is checked against a
            // range here.
            TSecretMessageView::LoadStartSlot(readInt(child, "slot_index"), readInt(child, "slot_used"));
        } else if (named(child, "final_slot")) {
            TSecretMessageView::LoadFinishSlot(readInt(child, "slot_index"), readInt(child, "slot_used"),
                                               readInt(child, "slot_locked"));
        } else if (named(child, "letter")) {
            // The one index ties all the calls below to the same letter.
            const int index = readInt(child, "letter_index");
            TSecretMessageView::SetLetterLocked(index, readInt(child, "letter_locked"));
            // The attribute names must match those in SaveSecretMessageLetter, since each value is
            // found by its name alone.
            TSecretMessageView::SetLetterStartPos(index, readIntAsFloat(child, "letter_start_pos_x"),
                                                  readIntAsFloat(child, "letter_start_pos_y"),
                                                  readIntAsFloat(child, "letter_start_pos_z"));
            TSecretMessageView::SetLetterStartRot(index, readIntAsFloat(child, "letter_start_rot_x"),
                                                  readIntAsFloat(child, "letter_start_rot_y"),
                                                  readIntAsFloat(child, "letter_start_rot_z"));
            TSecretMessageView::SetLetterCurrentPos(index, readIntAsFloat(child, "letter_current_pos_x"),
                                                    readIntAsFloat(child, "letter_current_pos_y"),
                                                    readIntAsFloat(child, "letter_current_pos_z"));
            TSecretMessageView::SetLetterCurrentRot(index, readIntAsFloat(child, "letter_current_rot_x"),
                                                    readIntAsFloat(child, "letter_current_rot_y"),
                                                    readIntAsFloat(child, "letter_current_rot_z"));
        } else if (named(child, "skip_step")) {
            TSecretMessageView::SetSkipStep(readInt(child, "value"));
        }
    }
}

// Follows the same pattern as LoadSecretMessage, but its pieces also carry a size and have no
// starting rotation.
void LoadSkeletonHieroglyph()
{
    for (const TiXmlElement* child = section(saveFile, "skeleton_hieroglyph")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (named(child, "start_slot")) {
            TSkeletonHieroglyphView::LoadStartSlot(readInt(child, "slot_index"), readInt(child, "slot_used"));
        } else if (named(child, "final_slot")) {
            TSkeletonHieroglyphView::LoadFinishSlot(readInt(child, "slot_index"), readInt(child, "slot_used"),
                                                    readInt(child, "slot_locked"));
        } else if (named(child, "skeleton")) {
            const int index = readInt(child, "skeleton_index");
            TSkeletonHieroglyphView::SetSkeletonLocked(index, readInt(child, "skeleton_locked"));
            TSkeletonHieroglyphView::SetSkeletonStartPos(index, readIntAsFloat(child, "skeleton_start_pos_x"),
                                                         readIntAsFloat(child, "skeleton_start_pos_y"),
                                                         readIntAsFloat(child, "skeleton_start_pos_z"));
            TSkeletonHieroglyphView::SetSkeletonCurrentPos(index, readIntAsFloat(child, "skeleton_current_pos_x"),
                                                           readIntAsFloat(child, "skeleton_current_pos_y"),
                                                           readIntAsFloat(child, "skeleton_current_pos_z"));
            // Written as integers and turned into floats only for this call, so nothing is lost up
            // to 16777216, beyond which a float no longer holds each whole number.
            TSkeletonHieroglyphView::SetSkeletonCurrentRot(index, readIntAsFloat(child, "skeleton_current_rot_x"),
                                                           readIntAsFloat(child, "skeleton_current_rot_y"),
                                                           readIntAsFloat(child, "skeleton_current_rot_z"));
            TSkeletonHieroglyphView::SetSkeletonSize(index, readInt(child, "skeleton_current_width"),
                                                     readInt(child, "skeleton_current_height"));
        } else if (named(child, "skip_step")) {
            TSkeletonHieroglyphView::SetSkipStep(readInt(child, "value"));
        }
    }
}

void LoadFiveDollar()
{
    for (const TiXmlElement* child = section(saveFile, "five_dollar")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (named(child, "piece")) {
            const int index = readInt(child, "piece_index");
            TFiveDollarBillView::SetPiecePlacedRight(index, readInt(child, "piece_placed_right"));
            // The rotation is passed first, then x and y, matching the parameter order of
            // SaveFiveDollarPiece.
            TFiveDollarBillView::SetPieceCurrent(index, readIntAsFloat(child, "piece_current_rot"),
                                                 readIntAsFloat(child, "piece_current_x"),
                                                 readIntAsFloat(child, "piece_current_y"));
            TFiveDollarBillView::SetPieceDest(index, readIntAsFloat(child, "piece_dest_rot"),
                                              readIntAsFloat(child, "piece_dest_x"),
                                              readIntAsFloat(child, "piece_dest_y"));
            // No rotation is read here because none is saved for the start.
            TFiveDollarBillView::SetPieceStart(index, readIntAsFloat(child, "piece_start_x"),
                                               readIntAsFloat(child, "piece_start_y"));
        } else if (named(child, "skip_step")) {
            TFiveDollarBillView::SetSkipStep(readInt(child, "value"));
        }
    }
}

// With no matching child nothing is set, so the module keeps the skip step it had.
void LoadBarkingDog()
{
    for (const TiXmlElement* child = section(saveFile, "barking_dog")->FirstChildElement(); child;
         child = child->NextSiblingElement())
        if (named(child, "skip_step"))
            TBarkingDogView::SetSkipStep(readInt(child, "value"));
}

// Reads from the shared document, as do the three loaders after it, so LoadSharedFile has to
// succeed first.
void LoadTrophies()
{
    loadIds("trophies", TTrophyRoomView::AddTrophy);
}

void LoadSocialCards()
{
    loadIds("social_cards", TSocialCardsView::AddCard);
}

void LoadCutScenes()
{
    loadIds("cut_scenes", TTrophyCutScenesViewerView::UnlockCutScene);
}

void LoadTutorials()
{
    for (const TiXmlElement* child = section(sharedFile, "tutorials")->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        // The ids are not read through loadIds because the section mixes shown tutorials with
        // queued ones, which carry more attributes.
        if (named(child, "tutorial")) {
            TTutorialView::AddShownTutorial(readText(child, "id").c_str());
        } else if (named(child, "queued")) {
            // QueryIntAttribute leaves the variable alone when the attribute is missing, so the 0
            // set here stands for "not over the panel".
            int panel = 0;
            child->QueryIntAttribute("panel", &panel);
            // Attribute returns null when there is no puzzle, hence the empty string in the call.
            // The pointer refers to text inside the shared document, which stays as it is during
            // the loop.
            const char* puzzle = child->Attribute("puzzle");
            TTutorialView::AddQueuedTutorial(readText(child, "id").c_str(), panel != 0, puzzle ? puzzle : "");
        }
    }
}

}  // namespace TSaveLoadView
