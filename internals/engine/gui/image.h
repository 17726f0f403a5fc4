#pragma once
// The plain picture of a layout: a renderable widget whose loader applies
// one texture or animation set.  It never counts as enabled.  Tag "image".
//
// Main thread only.

#include <string>

#include "engine/gui/renderable_widget.h"

namespace Gui {

class Image : public RenderableWidget {
public:
    explicit Image(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~Image() override;

    // Its template (which may name another), the common and renderable
    // attributes, then "file": its "src" (required) is applied at once, so
    // an element's own file replaces its template's.
    void load(const TiXmlElement& element, const std::string& path);
};

}  // namespace Gui
