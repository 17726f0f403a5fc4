#pragma once
// The size of a widget drawn by a text node (labels, edit boxes).  A size
// that follows the content takes the node's laid-out size, read before the
// widget gives the node new text, so a change settles within two frames;
// a fixed size is given to the node as its box whenever the widget was
// dirty.
//
// Main thread only.

class SceneText;

namespace Gui {

class Widget;

// Brings the widget's size and the node's box in step.
void syncTextSize(Widget& widget, SceneText& text, bool wasDirty);

}  // namespace Gui
