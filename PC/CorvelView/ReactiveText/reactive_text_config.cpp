/*
 * Fills the table of text variants from XML and keeps it current. The constructor loads once and
 * then registers for change notices, and each notice runs the same load again. A load walks the
 * "variant" elements in file order, reads each into a temporary record and merges it by name into
 * the table. Records are held by pointer, so neither a reload nor growth of the table moves one
 * that a text refers to.
 */
#include "CorvelView/ReactiveText/reactive_text_config.h"

#include <tinyxml.h>

#include <cstring>
#include <typeinfo>

#include "boost_ext/boost_ext.h"
#include "engine/resource_man.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace ReactiveText {

namespace {

// For required children only: a missing child or attribute throws and ends the load. Optional
// children are looked up with FirstChildElement first.
template <class T>
T readChild(const TiXmlElement& variant, const char* child, const char* attribute)
{
    return TiXmlExt::readAttrChecked<T>(TiXmlExt::getFirstChildChecked(&variant, child), attribute);
}

std::string className()
{
    return resource_man_detail::typeName(typeid(TConfig));
}

}  // namespace

TConfig::TConfig()
{
    load();
    // The watcher asks PhysicsFS, which matches names exactly, while the
    // resources are stored in lower case.
    if (ResourceUpdateListener* listener = ResourceUpdateListener::existing())
        listener->registerCallback(PhysFsExt::lowerCasePath(kFileName), this, false, false);
}

TConfig::~TConfig() = default;

// Optional fields are reset before their element is looked for, so the result does not depend on
// what the record held before.
void TConfig::readVariant(const TiXmlElement& element, TVariant& variant)
{
    variant.name = TiXmlExt::readAttrChecked<std::string>(&element, "name");
    variant.background = BoostExt::resolvePath(kFileName, readChild<std::string>(element, "background", "src").c_str());
    variant.x = readChild<int32_t>(element, "position", "x");
    variant.y = readChild<int32_t>(element, "position", "y");
    variant.avatar.clear();
    variant.avatarX = 0;
    variant.avatarY = 0;
    // Once an avatar is given, "avatar_position" is required too; without one it is not read.
    if (const TiXmlElement* avatar = element.FirstChildElement("avatar")) {
        variant.avatar = BoostExt::resolvePath(kFileName, TiXmlExt::readAttrChecked<std::string>(avatar, "src").c_str());
        variant.avatarX = readChild<int32_t>(element, "avatar_position", "x");
        variant.avatarY = readChild<int32_t>(element, "avatar_position", "y");
    }
    variant.font = readChild<std::string>(element, "font", "type");
    variant.centred = readChild<bool>(element, "text", "center");
    variant.marginLeft = readChild<int32_t>(element, "margins", "left");
    variant.marginRight = readChild<int32_t>(element, "margins", "right");
    variant.marginTop = readChild<int32_t>(element, "margins", "top");
    variant.marginBottom = readChild<int32_t>(element, "margins", "bottom");
    // The file gives milliseconds, the record holds seconds: 2500 becomes 2.5.
    variant.showTime = readChild<double>(element, "show_time", "ms") * 0.001;
    variant.stackable = readChild<bool>(element, "stackable", "value");
    variant.fadeSpeed = readChild<float>(element, "fade_speed", "alpha_per_sec");
    variant.closeByClick = readChild<bool>(element, "close_by_click", "value");
    variant.buttonX = -200;
    variant.buttonY = -200;
    if (const TiXmlElement* button = element.FirstChildElement("button")) {
        variant.buttonX = TiXmlExt::readAttrChecked<int32_t>(button, "x");
        variant.buttonY = TiXmlExt::readAttrChecked<int32_t>(button, "y");
    }
    variant.blocksInput = false;
    if (const TiXmlElement* block = element.FirstChildElement("should_block_input"))
        variant.blocksInput = TiXmlExt::readAttrChecked<bool>(block, "value");
}

void TConfig::load()
{
    XmlFileReader::read(XML_FILE_READER_CALLER, className().c_str(), kFileName, [this](const TiXmlDocument& document) {
        const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "reactive_text");
        const TiXmlElement* list = TiXmlExt::getFirstChildChecked(root, "variants");
        for (const TiXmlElement* element = list->FirstChildElement("variant"); element;
             element = TiXmlExt::nextSameSibling(element)) {
            // A variant that fails to read keeps its old values (a new one is
            // not added): the copy replaces it only when read whole.
            TVariant read;
            readVariant(*element, read);
            // Assigning through the pointer keeps the record's address. A name repeated within one
            // file lands here as well: A, B, A leaves two records, with A holding the values of
            // its last element.
            if (TVariant* known = FindVariant(read.name.c_str()))
                *known = read;
            else
                variants_.push_back(std::make_unique<TVariant>(read));
        }
    });
}

// The path serves only the log; the whole file is read again.
void TConfig::resourceChanged(const std::string& path)
{
    LOG_MESSAGE(4, "%s: \"%s\" has changed, reloading!", className().c_str(), path.c_str());
    load();
}

TVariant* TConfig::FindVariant(const char* name) const
{
    // Comparing a std::string with a null pointer is undefined, so a null name skips the search
    // and counts as not found.
    if (name)
        for (const std::unique_ptr<TVariant>& variant : variants_)
            if (variant->name == name)
                return variant.get();
    return nullptr;
}

}  // namespace ReactiveText
