#pragma once
// Reads one box of "GUI/MessageBox/message_boxes_list.xml" into the message
// box's content.  The file is read by position: below "message_boxes_list"
// each element is a box whose first attribute is its type; its first child
// is the background (path, x, y, z); an optional "texts" element holds texts
// of four children each (string key; font name; x, y, z; width, height); an
// optional "pictures" element holds pictures (path, x, y, z); the element
// after them lists the buttons by the widget id in each child's first
// attribute.  Numbers that do not read are 0.  Texts, pictures and buttons
// beyond 5, 3 and 3, and button ids the button layout lacks, are skipped with
// a log.
//
// Main thread only.

namespace TMessageBoxXmlParser {

constexpr const char* kFileName = "GUI/MessageBox/message_boxes_list.xml";

// Reads the first box of that type (compared exactly) into the content,
// making its background and pictures (hidden) and texts (hidden) in the box
// scene.  True when the box was found and read whole; false, with a log, when
// the file cannot be read or parsed, lacks the type or the box lacks its
// button list (what was made stays in the content for the caller to clear).
// A text whose string holds "%s" shows `text` in its place (nothing when
// `text` is null), and the text so made is logged on one line.
bool InitFromXML(const char* type, const char* text = nullptr);

}  // namespace TMessageBoxXmlParser
