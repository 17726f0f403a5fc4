/*
 * Turns the profiles list on disk into records of the profile store. The text is read in one
 * piece, parsed as XML and collected in local vectors; only when the whole document has been read
 * does it go to TProfilesScreenView. A profile with unusable values is dropped alone, while an
 * element or attribute that cannot be read ends the load. ReadProfilesList wraps LoadProfilesList
 * and moves aside a list that gave nothing. The module keeps no state: the result is the store's
 * records, their quantity and the current index.
 */
#include "CorvelView/GameStates/ProfilesScreen/profiles_list_xml_parser.h"

#include <sys/stat.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/SaveLoadView/replace_file.h"
#include "engine/resource_man.h"
#include "logger/logger.h"
#include "platform/folders/known_folders.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// The store has the same number of records; with a larger value here, profiles would be counted
// whose index ComposeProfilePaths refuses.
constexpr int32_t kMaxProfiles = 5;

// One "profile" element as read, before refusal has judged its values.
struct ListedProfile {
    std::string name;
    int32_t slot = 0;
    int32_t lastEpisode = 0;
    // Indexed by episode minus one: done[0] belongs to episode 1.
    int32_t done[4] = {0, 0, 0, 0};
};

// Reads the whole file; false (logged) when it cannot be opened, is empty or
// reads short.
bool readListFile(const std::string& path, std::vector<char>& text)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: could not open file: %s\n", path.c_str());
        return false;
    }
    // The -1 stays when seeking fails, so that case ends as a read error and not as an empty file.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length == 0) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: file size is zero \n");
        std::fclose(file);
        return false;
    }
    // The size query left the position at the end; without going back, fread would deliver
    // nothing.
    bool read = length > 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (read) {
        text.resize(static_cast<size_t>(length));
        read = std::fread(text.data(), 1, text.size(), file) == text.size();
    }
    std::fclose(file);
    if (!read)
        LOG_MESSAGE(3, "TProfilesListXmlParser: file read error\n");
    return read;
}

// Why a listed profile cannot be taken in, or null when it can.
const char* refusal(const ListedProfile& profile, const std::vector<ListedProfile>& taken)
{
    // Only accepted profiles count. Of six entries where the second has slot 7, that one is
    // refused and the other five still fit.
    if (taken.size() >= static_cast<size_t>(kMaxProfiles))
        return "more than five profiles";
    if (profile.slot < 0 || profile.slot >= kMaxProfiles)
        return "slot number outside 0 to 4";
    // Two profiles with one slot would share folders and overwrite each other's files, so the
    // first listed keeps it.
    for (const ListedProfile& other : taken)
        if (other.slot == profile.slot)
            return "slot number taken";
    // The episode chooses the save folder and becomes the current episode on selection, so it must
    // be a real one.
    if (profile.lastEpisode < 1 || profile.lastEpisode > 4)
        return "last episode outside 1 to 4";
    return nullptr;
}

}  // namespace

namespace TProfilesListXmlParser {

// Tests by opening, so a list that exists but may not be read counts as absent here, unlike in
// ReadProfilesList.
bool ProfilesListExists()
{
    const std::string path = ProfilePaths::SystemPath(ProfilePaths::ListFile());
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

bool LoadProfilesList()
{
    const std::string path = ProfilePaths::SystemPath(ProfilePaths::ListFile());
    std::vector<char> text;
    if (!readListFile(path, text))
        return false;
    TiXmlDocument document;
    // The buffer has no terminating zero, so its size goes along with it.
    if (!TiXmlExt::parseText(document, text.data(), text.size(), path.c_str())) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: could not parse file \"%s\": %s", path.c_str(), document.ErrorDesc());
        return false;
    }
    // Everything is read before any record changes, so a list that fails
    // half-way leaves the records as they were.
    std::vector<ListedProfile> profiles;
    // Names are only collected here, because "last_profile" may stand before the profiles it
    // refers to.
    std::vector<std::string> selections;
    try {
        const TiXmlElement* list = TiXmlExt::getFirstChildChecked(&document, "profiles_list");
        for (const TiXmlElement* child = list->FirstChildElement(); child; child = child->NextSiblingElement()) {
            const std::string tag = child->ValueStr();
            if (tag == "profile") {
                ListedProfile profile;
                profile.name = TiXmlExt::readAttrChecked<std::string>(child, "name");
                profile.slot = TiXmlExt::readAttrChecked<int32_t>(child, "slot_number");
                profile.lastEpisode = TiXmlExt::readAttrChecked<int32_t>(child, "last_episode");
                profile.done[0] = TiXmlExt::readAttrChecked<int32_t>(child, "is_episode1_done");
                profile.done[1] = TiXmlExt::readAttrChecked<int32_t>(child, "is_episode2_done");
                profile.done[2] = TiXmlExt::readAttrChecked<int32_t>(child, "is_episode3_done");
                profile.done[3] = TiXmlExt::readAttrChecked<int32_t>(child, "is_episode4_done");
                if (const char* reason = refusal(profile, profiles)) {
                    LOG_MESSAGE(3, "TProfilesListXmlParser: profile \"%s\" skipped in \"%s\": %s",
                                profile.name.c_str(), path.c_str(), reason);
                    continue;
                }
                // The position among accepted profiles becomes the record index: if the second of
                // three is refused, the third gets index 1.
                profiles.push_back(profile);
            } else if (tag == "last_profile") {
                selections.push_back(TiXmlExt::readAttrChecked<std::string>(child, "name"));
            }
        }
    } catch (const TiXmlExt::Exception& e) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: could not parse file \"%s\": %s caught", path.c_str(),
                    resource_man_detail::typeName(typeid(e)).c_str());
        return false;
    }
    for (size_t i = 0; i < profiles.size(); ++i) {
        const ListedProfile& profile = profiles[i];
        const int32_t index = static_cast<int32_t>(i);
        // ComposeProfilePaths creates the slot folder inside this one, so the episode folder has
        // to come first.
        platformCreateFolder(ProfilePaths::SystemPath(ProfilePaths::EpisodeFolder(profile.lastEpisode)));
        TProfilesScreenView::ComposeProfilePaths(index, profile.name.c_str(), profile.slot, profile.lastEpisode);
        TProfilesScreenView::SetEpisodesDone(index, profile.done[0], profile.done[1], profile.done[2],
                                             profile.done[3]);
    }
    // Must precede the selection: SelectProfileByName searches only as many records as this
    // quantity says.
    TProfilesScreenView::SetProfilesQuantity(static_cast<int32_t>(profiles.size()));
    // With several names the last match sets the index, but the very last name is stored even
    // without a match; the check below puts that right.
    for (const std::string& name : selections)
        TProfilesScreenView::SelectProfileByName(name.c_str());
    if (profiles.empty()) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: no profile in \"%s\"", path.c_str());
        return false;
    }
    // The index can be -1 at the first reading, or too high after the list shrank, such as 3 with
    // two profiles left.
    const int32_t current = TProfilesScreenView::GetCurrentIndex();
    if (current < 0 || current >= static_cast<int32_t>(profiles.size())) {
        LOG_MESSAGE(3, "TProfilesListXmlParser: no listed profile is the last one in \"%s\"; \"%s\" is taken",
                    path.c_str(), profiles.front().name.c_str());
        TProfilesScreenView::SelectProfileByName(profiles.front().name.c_str());
    } else if (profiles[static_cast<size_t>(current)].name != TProfilesScreenView::GetCurrentProfileName()) {
        // The list is read again while a profile is in play (the main menu
        // reads it on entering): an unmatched "last_profile" left that
        // profile current but its own name as the one shown.
        const std::string& kept = profiles[static_cast<size_t>(current)].name;
        LOG_MESSAGE(3, "TProfilesListXmlParser: no listed profile is the last one in \"%s\"; \"%s\" is taken",
                    path.c_str(), kept.c_str());
        TProfilesScreenView::SelectProfileByName(kept.c_str());
    }
    return true;
}

bool ReadProfilesList()
{
    // Existence, not readability: a list that cannot be opened is kept too.
    struct stat status {};
    // Separates no list at all, where nothing needs keeping, from a list that exists but is of no
    // use.
    if (::stat(ProfilePaths::SystemPath(ProfilePaths::ListFile()).c_str(), &status) != 0)
        return false;
    if (LoadProfilesList())
        return true;
    KeepFileAside(ProfilePaths::SystemPath(ProfilePaths::ListFile()));
    return false;
}

}  // namespace TProfilesListXmlParser
