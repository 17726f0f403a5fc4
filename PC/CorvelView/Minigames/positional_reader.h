#pragma once
// Reads a puzzle file whose meaning lies in the order of its elements and
// attributes, not in their names: the n-th child element, the n-th
// attribute as a path or a decimal integer (other text reads as 0).  A
// position the file lacks is logged once at level 3 under the reader's name
// with the element's path, and marks the reading as failed, so that the
// puzzle is not built from part of its file.
//
// Main thread only.

#include <cstdint>

class TiXmlElement;
class TiXmlNode;

class TPositionalReader {
public:
    explicit TPositionalReader(const char* reader) : reader_(reader) {}

    // The child element at the position, or null (failed).
    const TiXmlElement* Child(const TiXmlNode* node, int position);
    // The attribute at the position as text, or "" (failed).
    const char* Text(const TiXmlElement* element, int position);
    // The attribute at the position as an integer, or 0 (failed).
    int32_t Int(const TiXmlElement* element, int position);
    // The first attribute of the node's child at the position.
    const char* ChildText(const TiXmlNode* node, int position) { return Text(Child(node, position), 0); }
    int32_t ChildInt(const TiXmlNode* node, int position, int attribute = 0)
    {
        return Int(Child(node, position), attribute);
    }

    bool Failed() const { return failed_; }

private:
    void missing(const TiXmlNode* node, const char* what, int position);

    const char* reader_;
    bool failed_ = false;
};
