#pragma once
// The plain container of layouts: a position, a size, a visibility and an id
// like every widget; it shows nothing itself and never takes the pointer, so
// a click on its empty area reaches what lies behind.  Tag "group".
//
// Main thread only.

#include <string>

#include "engine/gui/widget.h"

namespace Gui {

class Group : public Widget {
public:
    explicit Group(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~Group() override;

    // Its template (which may name another), then the common attributes and
    // the child widgets.
    void load(const TiXmlElement& element, const std::string& path);
};

}  // namespace Gui
