/*
 * Copies sizes between a widget and its text node, each axis on its own.
 */
#include "engine/gui/text_size.h"

#include "engine/gui/widget.h"
#include "engine/scene_text.h"

namespace Gui {

void syncTextSize(Widget& widget, SceneText& text, bool wasDirty)
{
    if (widget.isWidthFromContent()) {
        // The reset precedes the read, so a box width given while the size was fixed is not taken
        // for the content's width.
        if (wasDirty)
            text.resetWidth();
        widget.setWidth(static_cast<int>(text.getWidth()));
    } else if (wasDirty) {
        text.setWidth(static_cast<float>(static_cast<unsigned>(widget.getWidth())));
    }
    if (widget.isHeightFromContent()) {
        if (wasDirty)
            text.resetHeight();
        widget.setHeight(static_cast<int>(text.getHeight()));
    } else if (wasDirty) {
        text.setHeight(static_cast<float>(static_cast<unsigned>(widget.getHeight())));
    }
}

}  // namespace Gui
