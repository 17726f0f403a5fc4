/*
 * Turns layout elements into widgets: a tag picks a creator, which builds the widget and reads the
 * element into it. An include is a creator like the others, and it calls back into the factory for
 * each element of its file, so nested files are read by recursion. Templates build no widget; they
 * feed a second element to a loader the caller supplies. Both routes parse through readGuiDocument
 * and push a key on the factory's shared reading stack, which is how a cycle across includes and
 * templates is noticed.
 */
#include "engine/gui/widget_factory.h"

#include <algorithm>
#include <map>
#include <memory>

#include <boost/lexical_cast.hpp>
#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/edit_box.h"
#include "engine/gui/group.h"
#include "engine/gui/image.h"
#include "engine/gui/gui_exception.h"
#include "engine/gui/gui_label_ex.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/label.h"
#include "engine/gui/progress_indicator.h"
#include "engine/gui/slider.h"
#include "engine/gui/widget.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

// A creator for a kind built with (manager) and read by its own load.
template <class Kind>
Widget* createAndLoad(GuiManager& manager, const TiXmlElement& element, const std::string& path)
{
    // Held as Kind, not as Widget: Widget::load is not virtual, so the static type decides which
    // loader runs.
    std::unique_ptr<Kind> widget(new Kind(manager));
    widget->load(element, path);
    return widget.release();
}

// The key under which a file or template counts as being read.
std::string readingKey(const std::string& text)
{
    std::string key = PhysFsExt::lowerCasePath(text.c_str());
    // Paths that differ only in leading separators give one key, so "//a.xml" and "a.xml" count as
    // the same file.
    while (!key.empty() && (key[0] == '/' || key[0] == '\\'))
        key.erase(0, 1);
    return key;
}

// The first element, in document order, named `name` whose parent is an
// element "templates".
const TiXmlElement* findTemplate(const TiXmlElement* element, const std::string& name)
{
    for (; element; element = element->NextSiblingElement()) {
        const TiXmlNode* parent = element->Parent();
        // The name must match exactly. The ToElement test keeps out the root element, whose parent
        // is the document and not an element.
        if (element->ValueStr() == name && parent && parent->ToElement() && parent->ValueStr() == "templates")
            return element;
        if (const TiXmlElement* found = findTemplate(element->FirstChildElement(), name))
            return found;
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<TiXmlDocument> readGuiDocument(const std::string& filePath, GuiManager* dependant)
{
    uint32_t length = 0;
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(filePath.c_str(), &length));
    if (!text)
        throw ExceptionFileReadError(filePath);
    // Recorded before parsing, so a file with broken XML is already a dependency when the
    // exception leaves.
    if (dependant)
        dependant->addDependency(filePath);
    // A layout nested too deeply is refused before parsing, like invalid XML.
    auto document = std::make_unique<TiXmlDocument>();
    if (!TiXmlExt::parseText(*document, text.get(), length, filePath.c_str()))
        throw ExceptionXml_InvalidXml(filePath);
    return document;
}

WidgetFactory& WidgetFactory::instance()
{
    static WidgetFactory factory;
    return factory;
}

WidgetFactory::WidgetFactory()
{
    registerCreator("include", &WidgetFactory::includeFactory);
    registerCreator("group", &createAndLoad<Group>);
    registerCreator("label", &createAndLoad<Label>);
    registerCreator("button", &createAndLoad<Button>);
    registerCreator("checkbox", &createAndLoad<CheckBox>);
    registerCreator("editbox", &createAndLoad<EditBox>);
    registerCreator("slider", &createAndLoad<Slider>);
    registerCreator("image", &createAndLoad<Image>);
    registerCreator("label_ex", &createAndLoad<LabelEx>);
    registerCreator("progress", &createAndLoad<ProgressIndicator>);
}

void WidgetFactory::registerCreator(const std::string& tag, Creator creator)
{
    // A second registration of a tag replaces the first.
    creators_[tag] = std::move(creator);
}

Widget* WidgetFactory::create(GuiManager& manager, const TiXmlElement& element, const std::string& path)
{
    auto it = creators_.find(element.ValueStr());
    if (it == creators_.end())
        return nullptr;
    // Copied: a creator may register others while it runs.
    const Creator creator = it->second;
    try {
        return creator(manager, element, path);
    } catch (const Exception&) {
        // GUI exceptions, including those an inner create has already converted for a nested
        // element, pass through unchanged.
        throw;
    } catch (const TiXmlExt::ElementException& e) {
        throw ExceptionXml_RequiredElementMissing(e.elementName_, e.childName_);
    } catch (const TiXmlExt::ValueException&) {
        // Before its AttributeException base: the attribute is there, its
        // text does not convert.
        throw ExceptionXml_BadValueFormat();
    } catch (const TiXmlExt::AttributeException& e) {
        throw ExceptionXml_RequiredAttributeMissing(e.elementName_, e.attributeName_);
    } catch (const boost::bad_lexical_cast&) {
        throw ExceptionXml_BadValueFormat();
    }
}

Widget* WidgetFactory::includeFactory(GuiManager& manager, const TiXmlElement& element, const std::string& path)
{
    const std::string src = TiXmlExt::readAttrChecked<std::string>(&element, "src");
    // The source is resolved against the file holding the include element, and the resolved path
    // is then handed to the included widgets as theirs.
    return readIncludedFile(manager, BoostExt::resolvePath(path, src.c_str()), "WidgetFactory::includeFactory()");
}

Widget* WidgetFactory::readIncludedFile(GuiManager& manager, const std::string& filePath, const char* caller)
{
    const std::unique_ptr<TiXmlDocument> document = readGuiDocument(filePath, &manager);
    const TiXmlElement* gui = document->FirstChildElement();
    if (!gui || gui->ValueStr() != "gui")
        throw ExceptionXml_InvalidRootElement(filePath);
    // Entered after parsing: a file that includes itself is parsed a second time before this line
    // throws.
    ReadingScope reading(filePath);
    // Owns the widgets gathered so far, so an exception from a later element deletes them all.
    std::unique_ptr<Widget> container(new Widget(manager, true));
    for (const TiXmlElement* child = gui->FirstChildElement(); child; child = child->NextSiblingElement()) {
        // An unknown tag costs only its own element; the siblings after it are still read. A
        // nested include returns a dissolving container that addChild deletes, so the pointer must
        // not be used after that call.
        if (Widget* widget = instance().create(manager, *child, filePath))
            container->addChild(widget);
        else
            LOG_MESSAGE(3, "%s: unknown or invalid widget <%s>", caller, child->Value());
    }
    return container.release();
}

WidgetFactory::ReadingScope::ReadingScope(const std::string& key)
{
    std::vector<std::string>& reading = instance().reading_;
    const std::string normalised = readingKey(key);
    // Tested before the depth, so a cycle is reported as recursion even when the stack is full. A
    // file and a template in it have different keys ("a.xml" and "a.xml#row"), so reading one
    // inside the other is no cycle.
    if (std::find(reading.begin(), reading.end(), normalised) != reading.end())
        throw ExceptionXml_RecursiveReference(key);
    // With 64 keys open the next one is refused. Both throws come before the push, because the
    // destructor does not run for a scope whose constructor threw.
    if (reading.size() >= kMaxReadingDepth) {
        LOG_MESSAGE(3, "WidgetFactory: \"%s\" is reached through more than %u includes and templates", key.c_str(),
                    static_cast<unsigned>(kMaxReadingDepth));
        throw ExceptionXml_NestedTooDeeply(key);
    }
    reading.push_back(normalised);
}

WidgetFactory::ReadingScope::~ReadingScope()
{
    // Removes this scope's own key only because scopes are locals that end in reverse order; one
    // kept longer than an inner scope would pop the wrong entry.
    instance().reading_.pop_back();
}

void applyTemplate(Widget& widget, const TiXmlElement& element, const std::string& path,
                   const std::function<void(const TiXmlElement&, const std::string&)>& loader)
{
    const std::string reference = TiXmlExt::readAttr(&element, "template", "");
    if (reference.empty())
        return;
    // For "common.xml#row" the hash is at 10, giving the file "common.xml" and the name "row".
    // Only the first hash splits.
    const size_t hash = reference.find('#');
    if (hash == std::string::npos)
        throw ExceptionXml_InvalidTemplatePath(reference);
    const std::string filePath = BoostExt::resolvePath(path, reference.substr(0, hash).c_str());
    const std::string name = reference.substr(hash + 1);
    // A template of a template in the same file finds the document its outer
    // level parsed: a chain through one file keeps one parsed copy of it.
    static std::map<std::string, std::weak_ptr<TiXmlDocument>> parsed;
    const std::string key = readingKey(filePath);
    // A missing entry is created empty and locks to null, which makes this call the owner that
    // parses the file.
    std::shared_ptr<TiXmlDocument> document = parsed[key].lock();
    const bool owner = !document;
    if (owner) {
        document = readGuiDocument(filePath, &widget.getGuiManager());
        parsed[key] = document;
    } else {
        // readGuiDocument, which otherwise records the dependency, is skipped for a shared
        // document.
        widget.getGuiManager().addDependency(filePath);
    }
    struct Forget {
        const std::string& key;
        bool owner;
        ~Forget()
        {
            // Only the level that parsed the file drops the entry; an inner level must leave it
            // for the levels still reading.
            if (owner)
                parsed.erase(key);
        }
    } forget{key, owner};
    // Any root name will do here, unlike an included file, which must start with "gui".
    const TiXmlElement* root = document->FirstChildElement();
    if (!root)
        throw ExceptionXml_InvalidRootElement(filePath);
    const TiXmlElement* found = findTemplate(root, name);
    if (!found)
        throw ExceptionXml_TemplateNotFound(reference);
    WidgetFactory::ReadingScope reading(filePath + "#" + name);
    // The element points into the document, which the local shared pointer keeps alive until the
    // loader returns.
    loader(*found, filePath);
}

}  // namespace Gui
