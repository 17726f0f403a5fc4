/*
 * Loads the journal's layout numbers from an XML file into the settings object that the journal
 * view owns. InitFromXML hands the file to the shared reader together with a callback, and the
 * callback fills the settings field by field through small helpers that look up one child element
 * and its integer attributes. The values go straight into the live settings, with no temporary
 * copy in between.
 */
#include "CorvelView/Journal/journal_xml_parser.h"

#include <tinyxml.h>

#include "CorvelView/Journal/journal_settings.h"
#include "CorvelView/Journal/journal_view.h"
#include "engine/xml_file_reader.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace TJournalXmlParser {

namespace {

// Chains two checked lookups, first the child element and then its attribute, so one call serves
// each setting that is a single integer.
int32_t readChildInt(const TiXmlElement* root, const char* child, const char* attribute)
{
    return TiXmlExt::readAttrChecked<int>(TiXmlExt::getFirstChildChecked(root, child), attribute);
}

// (x, y, 0) from the child's integer attributes "x" and "y".
Vector3 readOrigin(const TiXmlElement* root, const char* child)
{
    const TiXmlElement* element = TiXmlExt::getFirstChildChecked(root, child);
    const int x = TiXmlExt::readAttrChecked<int>(element, "x");
    const int y = TiXmlExt::readAttrChecked<int>(element, "y");
    return Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f);
}

// The root is looked up before the first assignment, so a document without "journal_settings"
// leaves the settings untouched.
void readSettings(const TiXmlDocument& document, TJournalSettings& settings)
{
    const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "journal_settings");
    settings.leftPageTopLeft = readOrigin(root, "left_page_top_left");
    settings.rightPageTopLeft = readOrigin(root, "right_page_top_left");
    settings.pageHeight = readChildInt(root, "page_height", "height");
    settings.stepBetweenRecords = readChildInt(root, "step_between_records", "step");
    settings.stepBetweenRecordElements = readChildInt(root, "step_between_record_elements", "step");
    settings.tutorialStepBetweenRecords = readChildInt(root, "tutorial_step_between_records", "step");
    settings.tutorialPageHeight = readChildInt(root, "tutorial_page_height", "height");
    settings.hintListLeftBottomX = readChildInt(root, "hint_list_left_bottom_x", "x");
    settings.hintListLeftBottomY = readChildInt(root, "hint_list_left_bottom_y", "y");
    settings.hintListStep = readChildInt(root, "hint_list_step", "step");
}

}  // namespace

// GetSettings is called inside the callback, so the settings are fetched only once the reader has
// a document to pass on.
void InitFromXML()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, "TJournalXmlParser", kFileName,
                        [](const TiXmlDocument& document) { readSettings(document, TJournalView::GetSettings()); });
}

}  // namespace TJournalXmlParser
