#pragma once
// Widgets made from layout elements by tag.  One process-wide factory holds a
// creator per tag; a creator makes the widget and runs its kind's loader,
// deleting the half-built widget when the loader throws.  Errors of the XML
// readers leave the factory as GUI exceptions.
//
// Also the reading of includes and templates, with the guard that stops a
// file or template that names itself, directly or through others.
//
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TiXmlDocument;
class TiXmlElement;

namespace Gui {

class GuiManager;
class Widget;

class WidgetFactory {
public:
    using Creator = std::function<Widget*(GuiManager&, const TiXmlElement&, const std::string&)>;

    // Built and filled on first use.
    static WidgetFactory& instance();

    // A new widget for the element, owned by the caller; null for a tag
    // without creator.  TiXmlExt and conversion errors become GUI exceptions.
    Widget* create(GuiManager& manager, const TiXmlElement& element, const std::string& path);
    void registerCreator(const std::string& tag, Creator creator);

    // The "include" element: a dissolving container holding the topmost
    // widgets of the file "src" names.
    static Widget* includeFactory(GuiManager& manager, const TiXmlElement& element, const std::string& path);
    // The widgets of a layout file in a dissolving container; `caller` names
    // the reader in the message about an unknown tag.
    static Widget* readIncludedFile(GuiManager& manager, const std::string& filePath, const char* caller);

    // While it exists, `key` (a file path, or a template reference) counts
    // as being read; reaching it again throws ExceptionXml_RecursiveReference,
    // and reaching anything through more than kMaxReadingDepth others throws
    // ExceptionXml_NestedTooDeeply (logged with the key).
    static constexpr size_t kMaxReadingDepth = 64;
    class ReadingScope {
    public:
        explicit ReadingScope(const std::string& key);
        ~ReadingScope();
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;
    };

private:
    WidgetFactory();

    std::map<std::string, Creator> creators_;
    std::vector<std::string> reading_;
};

// A GUI file of the resources, read whole and parsed; a file that cannot be
// read or parsed throws ExceptionFileReadError or ExceptionXml_InvalidXml.
// Once read, the file is a dependency of `dependant` (when given).
std::unique_ptr<TiXmlDocument> readGuiDocument(const std::string& filePath, GuiManager* dependant);

// The "template" attribute of a widget element: the template element found
// in the referenced file is read into the widget by `loader`, with that file
// as its path, before the caller reads the element itself.
void applyTemplate(Widget& widget, const TiXmlElement& element, const std::string& path,
                   const std::function<void(const TiXmlElement&, const std::string&)>& loader);

}  // namespace Gui
