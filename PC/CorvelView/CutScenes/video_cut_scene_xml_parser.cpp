/*
 * Reads the two cut-scene lists of an episode folder through XmlFileReader, keeping the scene list
 * as raw text and passing the sound list straight into the player's sound table. The folder name
 * comes from the system settings or from an episode number. GetScenePath works on the text that
 * the last successful readList left in gListText, so a list has to be read before paths can be
 * looked up, and FreeText ends that.
 */
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"

#include <tinyxml.h>

#include <cstring>
#include <memory>

#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/SystemSettings/system_settings.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

constexpr const char* kReader = "TVideoCutSceneXmlParser";

// The text of the last scene list that parsed, and where both lists were
// read from last.
std::unique_ptr<char[]> gListText;
size_t gListLength = 0;
// Set before the read is tried and left alone by FreeText, so the log in GetScenePath can name the
// file even when no text is held.
std::string gListPath;
std::string gSoundsPath;

std::string episodeFolder(int32_t episode)
{
    // The zero is a fixed character: episode 3 gives "Episode03", while 10 would give
    // "Episode010".
    return "Episode0" + std::to_string(episode);
}

struct FileText {
    std::unique_ptr<char[]> text;
    uint32_t length = 0;
};

FileText readFile(const std::string& path)
{
    FileText file;
    // The FileText owns the returned array from here on. The length travels with it because
    // readText takes the size apart from the text.
    file.text.reset(PhysFsExt::stringFromFile(path.c_str(), &file.length));
    return file;
}

// Reads the scene list of the episode folder; `missing` tells whether the
// file could not be read.  True when it parsed and is kept.
bool readList(const std::string& folder, bool& missing)
{
    gListText.reset();
    gListLength = 0;
    gListPath = folder + "/CutScenes/CutScenesList.xml";
    FileText file = readFile(gListPath);
    // Has to be noted before the move further down, which empties file.text.
    missing = !file.text;
    // This parse only tests the text, hence the empty callback. A text that fails is freed with
    // the local file, so gListText holds either a list that parsed or null.
    const XmlFileReader::Result result = XmlFileReader::readText(
        XML_FILE_READER_CALLER, kReader, gListPath.c_str(), file.text.get(), file.length, [](const TiXmlDocument&) {});
    if (result != XmlFileReader::Result::Read)
        return false;
    gListText = std::move(file.text);
    gListLength = file.length;
    return true;
}

bool readSounds(const std::string& folder)
{
    gSoundsPath = folder + "/CutScenes/CutScenesSound.xml";
    int32_t index = 0;
    const XmlFileReader::Result result =
        XmlFileReader::read(XML_FILE_READER_CALLER, kReader, gSoundsPath.c_str(), [&](const TiXmlDocument& document) {
            const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "cut_scenes_sound");
            for (const TiXmlElement* scene = root->FirstChildElement(); scene; scene = scene->NextSiblingElement()) {
                if (index >= TCutScenesRenderer::kSceneSoundsQuantity) {
                    // The table is fixed; nothing is written past it.
                    LOG_MESSAGE(3, "TVideoCutSceneXmlParser: \"%s\" lists more than %d scenes; \"%s\" and later are skipped",
                                gSoundsPath.c_str(), TCutScenesRenderer::kSceneSoundsQuantity, scene->Value());
                    break;
                }
                // Both paths are read before anything is stored, so a scene lacking either one
                // leaves no half-filled entry.
                const std::string voice =
                    TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(scene, "voice"), "path");
                const std::string ambient =
                    TiXmlExt::readAttrChecked<std::string>(TiXmlExt::getFirstChildChecked(scene, "ambient"), "path");
                TCutScenesRenderer::SetSceneSounds(index, scene->Value(), voice.c_str(), ambient.c_str());
                ++index;
            }
        });
    return result == XmlFileReader::Result::Read;
}

}  // namespace

namespace TVideoCutSceneXmlParser {

void Initialize()
{
    InitFromXML();
    InitSoundsFromXml();
}

void FreeText()
{
    gListText.reset();
    gListLength = 0;
}

void InitFromXML()
{
    // Required by readList but not looked at here; the overload taking an episode number is the
    // one that opens the message box.
    bool missing = false;
    readList(TSystemSettings::GetEpisodeFolderName(), missing);
}

bool InitFromXML(int32_t episode)
{
    bool missing = false;
    const bool read = readList(episodeFolder(episode), missing);
    if (missing)
        TMessageBoxView::Show("file_not_found");
    return read;
}

bool InitSoundsFromXml()
{
    return readSounds(TSystemSettings::GetEpisodeFolderName());
}

bool InitSoundsFromXml(int32_t episode)
{
    return readSounds(episodeFolder(episode));
}

std::string GetScenePath(const char* sceneName)
{
    // A std::string must not be built from a null pointer, so null becomes an empty name.
    const std::string name = sceneName ? sceneName : "";
    std::string path;
    if (!gListText) {
        LOG_MESSAGE(3, "TVideoCutSceneXmlParser: could not parse file \"%s\": %s", gListPath.c_str(),
                    "no list was read");
        return path;
    }
    // The path is copied out as a std::string because the document belongs to the callback. If a
    // checked lookup fails, path is still empty and is returned so. For a child element intro
    // whose path is "a/b", the name "intro" gives "a/b".
    XmlFileReader::readText(XML_FILE_READER_CALLER, kReader, gListPath.c_str(), gListText.get(), gListLength,
                            [&](const TiXmlDocument& document) {
                                const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "cut_scenes_list");
                                const TiXmlElement* scene = TiXmlExt::getFirstChildChecked(root, name.c_str());
                                path = TiXmlExt::readAttrChecked<std::string>(scene, "path");
                            });
    return path;
}

}  // namespace TVideoCutSceneXmlParser
