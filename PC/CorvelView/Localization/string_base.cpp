/*
 * Keeps a table from slash-joined keys to text providers and answers lookups from it. The
 * constructor fills the table through parse and then registers for changes; resourceChanged runs
 * parse again. addElement walks the XML tree and asks StringProvider::create what each element
 * holds.
 */
#include "CorvelView/Localization/string_base.h"

#include <tinyxml.h>

#include <typeinfo>

#include "engine/resource_man.h"
#include "engine/xml_file_reader.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

StringBase* StringBase::self_ = nullptr;

// A second call keeps the existing instance and its table.
void StringBase::initialize()
{
    DEBUG_CHECK(!self_);
    if (self_)
        return;
    self_ = new StringBase();
}

void StringBase::shutdown()
{
    DEBUG_CHECK(self_);
    delete self_;
    self_ = nullptr;
}

StringBase* StringBase::instance()
{
    DEBUG_CHECK(self_);
    return self_;
}

StringBase::StringBase()
{
    parse();
    if (ResourceUpdateListener* listener = ResourceUpdateListener::existing())
        listener->registerCallback(kFileName, this, false, false);
}

StringBase::~StringBase() = default;

const std::string& StringBase::getString(const Name<StringBase>& key)
{
    static const std::string empty;
    const auto found = strings_.find(key);
    if (found == strings_.end()) {
        LOG_MESSAGE(3, "StringBase::getString(): string \"%s\" not found!", key.getGroupName().c_str());
        return empty;
    }
    return found->second->get();
}

void StringBase::resourceChanged(const std::string& path)
{
    LOG_MESSAGE(4, "StringBase: \"%s\" has changed, reloading!", path.c_str());
    parse();
}

void StringBase::parse()
{
    // Clearing first drops the table's providers, which is what ends the references getString gave
    // out.
    strings_.clear();
    const std::string className = resource_man_detail::typeName(typeid(*this));
    // The lambda holds className by reference, so it must not be kept beyond this call.
    XmlFileReader::read(XML_FILE_READER_CALLER, className.c_str(), kFileName,
                        [this, &className](const TiXmlDocument& document) {
                            const TiXmlElement* root = document.RootElement();
                            if (!root) {
                                LOG_MESSAGE(3, "%s: root XML element not found in \"%s\"", className.c_str(),
                                            kFileName);
                                return;
                            }
                            for (const TiXmlElement* child = root->FirstChildElement(); child;
                                 child = child->NextSiblingElement())
                                addElement(*child, child->Value());
                        });
}

// emplace leaves an existing entry alone, which is how the first element of a key wins. An element
// without text adds no entry, but its children are still visited.
void StringBase::addElement(const TiXmlElement& element, const std::string& key)
{
    // The parser refuses deeply nested files, so this recursion is bounded.
    if (std::shared_ptr<StringProvider> provider = StringProvider::create(element))
        strings_.emplace(Name<StringBase>(key), std::move(provider));
    // With a text on both, an element "menu" holding "play" gives the keys "menu" and "menu/play".
    for (const TiXmlElement* child = element.FirstChildElement(); child; child = child->NextSiblingElement())
        addElement(*child, key + "/" + child->Value());
}
