/*
 * Reads a group by sending its template through this same load first, so templates can chain, and
 * then reading the element itself.
 */
#include "engine/gui/group.h"

#include "engine/gui/widget_factory.h"

namespace Gui {

Group::Group(GuiManager& manager, const std::optional<WidgetId>& id) : Widget(manager, id) {}

Group::~Group() = default;

void Group::load(const TiXmlElement& element, const std::string& path)
{
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
}

}  // namespace Gui
