/*
 * Loads the game's switches from an XML file in the working directory into static variables, which
 * the getters return. Initialize keeps the needed order: the directory is captured first,
 * ReadSettingsFile builds its path from it and stores the text, and ParseXmlSettings sets the
 * defaults and lays the file's values over them. Two tables of IntSetting drive the defaults, the
 * reading and the clearing alike, so an integer setting added to a table takes part in all three.
 * The episode folder names are built from the current episode at each call, so they follow
 * SetCurrentEpisode.
 */
#include "CorvelView/SystemSettings/system_settings.h"

#include <tinyxml.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "CorvelView/GameStates/ProfilesScreen/profile_paths.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "platform/win32/win32.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr size_t kWorkingDirectoryCapacity = 2048;
constexpr size_t kSurveyUrlCapacity = 2048;
// Just enough for the longest result: 8 characters of "Episode0", up to 11 for a 32-bit integer
// such as -2147483648, and the terminator make 20.
constexpr size_t kFolderNameCapacity = 20;
// The name written in the log lines, as the file is found in the working directory.
constexpr const char* kSettingsFileName = "/general_settings.xml";

wchar_t workingDirectory[kWorkingDirectoryCapacity];
// Owned here and allocated with new[]; null means that no text was read.
char* settingsText = nullptr;
int32_t usePellucor = 0;
int32_t startInFullscreen = 0;
int32_t useLogger = 0;
int32_t currentEpisode = 0;
int32_t useCheats = 0;
int32_t useVoice = 0;
int32_t useSave = 0;
int32_t useEpisodesButton = 0;
char surveyUrl[kSurveyUrlCapacity];
char folderName[kFolderNameCapacity];
wchar_t folderNameW[kFolderNameCapacity];

// One integer setting: its element, where it goes and its default.
struct IntSetting {
    const char* element;
    int32_t* value;
    int32_t defaultValue;
};

// The file's settings in the order they are read; "survey_url" comes second.
const IntSetting kBeforeSurvey[] = {{"use_pellucor", &usePellucor, 0}};
// These defaults hold only once setDefaults has run. Until then the variables are 0, so useVoice
// goes from 0 to 1 there even without a settings file.
const IntSetting kAfterSurvey[] = {
    {"start_in_fullscreen", &startInFullscreen, 1},
    {"use_logger", &useLogger, 0},
    {"current_episode", &currentEpisode, 1},
    {"use_cheats", &useCheats, 0},
    {"use_voice", &useVoice, 1},
    {"use_save", &useSave, 1},
    {"use_episodes_button", &useEpisodesButton, 0},
};

void freeText()
{
    delete[] settingsText;
    // The null makes a repeated call harmless and tells ParseXmlSettings that there is no text.
    settingsText = nullptr;
}

// A value that cannot be read keeps its default (logged); the others are
// read all the same.
void readIntSetting(const TiXmlElement* root, const IntSetting& setting)
{
    const TiXmlElement* element = root->FirstChildElement(setting.element);
    if (!element)
        return;
    // The assignment happens only after the read has succeeded, so an exception leaves the default
    // that setDefaults stored.
    try {
        *setting.value = TiXmlExt::readAttrChecked<int32_t>(element, "value");
    } catch (const TiXmlExt::Exception&) {
        const char* text = element->Attribute("value");
        LOG_MESSAGE(2, "TSystemSettings: %s value \"%s\" in \"%s\" is not a number; %d is used", setting.element,
                    text ? text : "", kSettingsFileName, setting.defaultValue);
    }
}

// The first attribute's value, whatever its name; bounded by the buffer.
void readSurveyUrl(const TiXmlElement* root)
{
    surveyUrl[0] = 0;
    const TiXmlElement* element = root->FirstChildElement("survey_url");
    // An element without attributes has a null FirstAttribute, which the next line would
    // dereference.
    if (!element || !element->FirstAttribute())
        return;
    const char* value = element->FirstAttribute()->Value();
    const size_t length = std::strlen(value);
    // The last place is for the terminator: 2047 characters fit whole, while 2048 are logged and
    // lose one.
    if (length >= kSurveyUrlCapacity)
        LOG_MESSAGE(3, "TSystemSettings: survey_url of %zu characters cut to %zu", length,
                    kSurveyUrlCapacity - 1);
    // The address goes in as an argument, not as the format, so a "%20" in it is copied as it
    // stands.
    std::snprintf(surveyUrl, kSurveyUrlCapacity, "%s", value);
}

void setDefaults()
{
    for (const IntSetting& setting : kBeforeSurvey)
        *setting.value = setting.defaultValue;
    surveyUrl[0] = 0;
    for (const IntSetting& setting : kAfterSurvey)
        *setting.value = setting.defaultValue;
}

}  // namespace

namespace TSystemSettings {

void Initialize()
{
    char directory[kWorkingDirectoryCapacity];
    const std::wstring wide = getcwd(directory, sizeof directory)
                                  ? ProfilePaths::WidePath(directory)
                                  : std::wstring();
    std::swprintf(workingDirectory, kWorkingDirectoryCapacity, L"%ls", wide.c_str());
    ReadSettingsFile();
    ParseXmlSettings();
}

void ReadSettingsFile()
{
    freeText();
    // The file name begins with a slash, so plain appending joins it to the directory.
    const std::string path = ProfilePaths::SystemPath(workingDirectory) + kSettingsFileName;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        LOG_MESSAGE(3, "TSystemSettings: could not open file \"%s\"", path.c_str());
        return;
    }
    // Stays -1 when seeking to the end fails, and ftell also gives -1 on failure; both skip the
    // read and leave settingsText null.
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    if (length >= 0 && std::fseek(file, 0, SEEK_SET) == 0) {
        // One byte more for the terminator, which ParseXmlSettings needs for strlen: a file of 300
        // bytes takes 301. An empty file gives an empty text, not a null one.
        settingsText = new char[static_cast<size_t>(length) + 1];
        if (std::fread(settingsText, 1, static_cast<size_t>(length), file) ==
            static_cast<size_t>(length)) {
            settingsText[length] = 0;
        } else {
            // A short read is dropped whole, so a partial file is never parsed.
            freeText();
        }
    }
    if (!settingsText)
        LOG_MESSAGE(3, "TSystemSettings: could not read file \"%s\"", path.c_str());
    std::fclose(file);
}

// Calling this again also undoes SetCurrentEpisode, because the default and then the file's value
// overwrite the current episode.
void ParseXmlSettings()
{
    // What the file lacks or cannot give keeps its default.
    setDefaults();
    if (!settingsText) {
        LOG_MESSAGE(3, "TSystemSettings: no settings read from \"%s\", using the defaults",
                    kSettingsFileName);
        return;
    }
    XmlFileReader::readText(XML_FILE_READER_CALLER, "TSystemSettings", kSettingsFileName, settingsText,
                            std::strlen(settingsText), [](const TiXmlDocument& document) {
                                const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "game_settings");
                                for (const IntSetting& setting : kBeforeSurvey)
                                    readIntSetting(root, setting);
                                readSurveyUrl(root);
                                for (const IntSetting& setting : kAfterSurvey)
                                    readIntSetting(root, setting);
                            });
}

// Writes zeros, not the defaults: voice and saving read as 0 afterwards, although both default to
// 1, and the episode folder name becomes "Episode00".
void Clear()
{
    freeText();
    workingDirectory[0] = 0;
    for (const IntSetting& setting : kBeforeSurvey)
        *setting.value = 0;
    for (const IntSetting& setting : kAfterSurvey)
        *setting.value = 0;
    surveyUrl[0] = 0;
}

int32_t GetUseLogger() { return useLogger; }
int32_t GetUseCheats() { return useCheats; }
int32_t GetUseVoice() { return useVoice; }
int32_t GetUseSave() { return useSave; }
int32_t GetUseEpisodesButton() { return useEpisodesButton; }
int32_t GetStartInFullscreen() { return startInFullscreen; }
int32_t GetUsePellucor() { return usePellucor; }
const char* GetSurveyUrl() { return surveyUrl; }
const wchar_t* GetWorkingDirectory() { return workingDirectory; }
int32_t GetCurrentEpisode() { return currentEpisode; }
void SetCurrentEpisode(int32_t episode) { currentEpisode = episode; }

const char* GetEpisodeFolderName()
{
    // The zero is part of the fixed text and not padding: episode 3 gives "Episode03" and episode
    // 12 gives "Episode012".
    std::snprintf(folderName, kFolderNameCapacity, "Episode0%d", currentEpisode);
    return folderName;
}

const wchar_t* GetEpisodeFolderNameW()
{
    // swprintf counts its limit in wide characters, not bytes, so the same capacity of 20 serves
    // here.
    std::swprintf(folderNameW, kFolderNameCapacity, L"Episode0%d", currentEpisode);
    return folderNameW;
}

}  // namespace TSystemSettings
