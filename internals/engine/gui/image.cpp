/*
 * Loads a picture in layers, each later one overriding what the earlier set: the template, the
 * attributes of the two base classes, then the image file.
 */
#include "engine/gui/image.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/widget_factory.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

Image::Image(GuiManager& manager, const std::optional<WidgetId>& id) : RenderableWidget(manager, id) {}

Image::~Image() = default;

void Image::load(const TiXmlElement& element, const std::string& path)
{
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    RenderableWidget::load(element, path);
    if (const TiXmlElement* file = element.FirstChildElement("file")) {
        // The source is resolved against the path given to this call, so a template's picture is
        // looked up from templPath, not from the layout using it.
        const std::string src = TiXmlExt::readAttrChecked<std::string>(file, "src");
        // The sprite keeps what the resource applies; the resource itself goes.
        RenderableResource::create(BoostExt::resolvePath(path, src.c_str()))->applyTo(*this);
    }
}

}  // namespace Gui
