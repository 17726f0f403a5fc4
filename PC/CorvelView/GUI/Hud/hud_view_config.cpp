/*
 * Copies two values from an XML document into the object inside a lambda handed to XmlFileReader,
 * then limits the slot count afterwards. The constructor and the change callback both go through
 * load, so the limit holds for either way of reading.
 */
#include "CorvelView/GUI/Hud/hud_view_config.h"

#include <tinyxml.h>

#include <typeinfo>

#include "engine/resource_man.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Hud {

namespace {

std::string typeNameOf(const TConfig& config)
{
    return resource_man_detail::typeName(typeid(config));
}

}  // namespace

// The zeros matter when the first read fails: load assigns a field only after its attribute was
// read.
TConfig::TConfig() : numVisibleItems(0), openCloseSpeed(0.0)
{
    load();
}

void TConfig::load()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, typeNameOf(*this).c_str(), kFileName, [this](const TiXmlDocument& document) {
        const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "hud_config");
        const TiXmlElement* inventory = TiXmlExt::getFirstChildChecked(root, "inventory");
        numVisibleItems = TiXmlExt::readAttrChecked<unsigned int>(
            TiXmlExt::getFirstChildChecked(inventory, "num_visible_items"), "value");
        openCloseSpeed = TiXmlExt::readAttrChecked<double>(
            TiXmlExt::getFirstChildChecked(inventory, "open_close_speed"), "px_per_sec");
    });
    // Placed after the read, so it also covers a count stored before a later element failed. A
    // count of 100 becomes 64, while 64 passes unchanged.
    if (numVisibleItems > kMaxVisibleItems) {
        LOG_MESSAGE(3, "%s: \"%s\": %u inventory slots are more than %u, %u kept", typeNameOf(*this).c_str(),
                    kFileName, numVisibleItems, kMaxVisibleItems, kMaxVisibleItems);
        numVisibleItems = kMaxVisibleItems;
    }
}

void TConfig::resourceChanged(const std::string& path)
{
    LOG_MESSAGE(4, "%s: \"%s\" has changed, reloading!", typeNameOf(*this).c_str(), path.c_str());
    load();
}

}  // namespace Hud
