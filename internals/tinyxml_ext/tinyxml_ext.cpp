/*
 * Moves typed values between TinyXML trees and the program, and loads whole documents from the
 * resource files. Typed reads go through the header's readAttrChecked() and readAttr(), which end
 * in the throwing functions here when a text is absent or does not convert. The lookups by
 * position answer null instead of throwing. Writers format numbers as text and set them on
 * elements that addElement() has put into the tree. loadDocumentFromFile() hands a file's bytes to
 * parseText(), which measures the nesting before TinyXML sees the text.
 */
#include "tinyxml_ext/tinyxml_ext.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "physfs_ext/physfs_ext.h"

namespace TiXmlExt {

// Recursion puts the ancestors first. The document is the topmost node, so its own value leads the
// path: an element b inside a, in a document without a name, gives "<><a><b>".
std::string getNodePath(const TiXmlNode* node)
{
    if (!node)
        return std::string();
    std::string own = "<" + std::string(node->Value() ? node->Value() : "") + ">";
    if (!node->Parent())
        return own;
    return getNodePath(node->Parent()) + own;
}

namespace detail {

void throwAbsentAttribute(const TiXmlElement* element, const char* attrName)
{
    const char* name = attrName ? attrName : "";
    LOG_MESSAGE(3, "%s: absent attribute \"%s\"", getNodePath(element).c_str(), name);
    throw AttributeException(element ? element->Value() : "", name);
}

// detail::convert() calls this with a text that Attribute() has just returned, so element and
// attrName are non-null here and are used unchecked.
void throwBadValue(const TiXmlElement* element, const char* attrName, const char* text,
                   const std::type_info& target)
{
    LOG_MESSAGE(3, "%s: attribute \"%s\" has the unreadable value \"%s\"", getNodePath(element).c_str(),
                attrName, text);
    throw ValueException(element->Value(), attrName, text, target);
}

}  // namespace detail

TiXmlElement* getFirstChildChecked(TiXmlNode* node, const char* childName)
{
    DEBUG_CHECK(childName);
    TiXmlElement* child = (node && childName) ? node->FirstChildElement(childName) : nullptr;
    if (!child) {
        const char* name = childName ? childName : "";
        LOG_MESSAGE(3, "%s: absent tag \"%s\"", getNodePath(node).c_str(), name);
        throw ElementException(node ? node->Value() : "", name);
    }
    return child;
}

const TiXmlElement* getFirstChildChecked(const TiXmlNode* node, const char* childName)
{
    // The cast picks the non-const overload, so lookup, log and throw exist once; without it the
    // call would resolve to this same function and recurse without end. The node is not modified.
    return getFirstChildChecked(const_cast<TiXmlNode*>(node), childName);
}

TiXmlElement* nextSameSibling(TiXmlElement* element)
{
    return element ? element->NextSiblingElement(element->Value()) : nullptr;
}

const TiXmlElement* nextSameSibling(const TiXmlElement* element)
{
    return element ? element->NextSiblingElement(element->Value()) : nullptr;
}

const TiXmlAttribute* attributeAt(const TiXmlElement* element, int position)
{
    if (!element || position < 0)
        return nullptr;
    const TiXmlAttribute* attribute = element->FirstAttribute();
    // Steps `position` links along the list: 0 returns the first attribute, 2 takes two steps. A
    // null met on the way ends the loop and becomes the answer for a position past the last.
    for (int i = 0; attribute && i < position; ++i)
        attribute = attribute->Next();
    return attribute;
}

const char* attributeValueAt(const TiXmlElement* element, int position)
{
    const TiXmlAttribute* attribute = attributeAt(element, position);
    return attribute ? attribute->Value() : nullptr;
}

int attributeCount(const TiXmlElement* element)
{
    int count = 0;
    for (const TiXmlAttribute* a = element ? element->FirstAttribute() : nullptr; a; a = a->Next())
        ++count;
    return count;
}

const TiXmlElement* childElementAt(const TiXmlNode* node, int position)
{
    if (!node || position < 0)
        return nullptr;
    const TiXmlElement* child = node->FirstChildElement();
    for (int i = 0; child && i < position; ++i)
        child = child->NextSiblingElement();
    return child;
}

Vector3 readVec3(const TiXmlElement* element)
{
    Vector3 v;
    v.x = readAttrChecked<float>(element, "x");
    v.y = readAttrChecked<float>(element, "y");
    v.z = readAttrChecked<float>(element, "z");
    return v;
}

Vector3 readVec3Child(const TiXmlNode* node, const char* childName)
{
    return readVec3(getFirstChildChecked(node, childName));
}

Vector4 readVec4(const TiXmlElement* element)
{
    Vector4 v;
    // The order decides which attribute an error names: an element with none of the four is
    // reported as lacking "w".
    v.w = readAttrChecked<float>(element, "w");
    v.z = readAttrChecked<float>(element, "z");
    v.y = readAttrChecked<float>(element, "y");
    v.x = readAttrChecked<float>(element, "x");
    return v;
}

Vector4 readVec4Child(const TiXmlNode* node, const char* childName)
{
    return readVec4(getFirstChildChecked(node, childName));
}

std::pair<const TiXmlElement*, const TiXmlElement*> getFirstChildPair(const TiXmlNode* optionalNode,
                                                                      const TiXmlNode* node,
                                                                      const char* childName)
{
    const TiXmlElement* optional = optionalNode ? optionalNode->FirstChildElement(childName) : nullptr;
    return {optional, getFirstChildChecked(node, childName)};
}

TiXmlElement* addElement(TiXmlNode* node, const char* name)
{
    TiXmlElement element(name);
    // InsertEndChild() links a copy of the local element into the tree and returns that copy,
    // which the tree owns; the local one dies on return. Null means that TinyXML refused the
    // insertion.
    TiXmlNode* added = node->InsertEndChild(element);
    return added ? added->ToElement() : nullptr;
}

namespace {

void setFloat(TiXmlElement* element, const char* name, float value)
{
    element->SetAttribute(name, boost::lexical_cast<std::string>(value));
}

}  // namespace

void writeAttr(TiXmlElement* element, const char* name, float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", double(value));
    element->SetAttribute(name, text);
}

void writeAttr(TiXmlElement* element, const char* name, double value)
{
    // Seventeen digits with a sign and a three-digit exponent, such as "-2.2250738585072014e-308",
    // take 24 characters and the terminating zero, so the buffer holds any double.
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", value);
    element->SetAttribute(name, text);
}

void writeAttr(TiXmlElement* element, const char* name, unsigned int value)
{
    element->SetAttribute(name, std::to_string(value));
}

void writeAttr(TiXmlElement* element, const char* name, int value)
{
    element->SetAttribute(name, std::to_string(value));
}

void writeVec3(TiXmlElement* element, const Vector3& v)
{
    setFloat(element, "x", v.x);
    setFloat(element, "y", v.y);
    setFloat(element, "z", v.z);
}

TiXmlElement* addVec3Element(TiXmlNode* node, const char* name, const Vector3& v)
{
    TiXmlElement* element = addElement(node, name);
    if (element)
        writeVec3(element, v);
    return element;
}

void writeVec4(TiXmlElement* element, const Vector4& v)
{
    setFloat(element, "x", v.x);
    setFloat(element, "y", v.y);
    setFloat(element, "z", v.z);
    setFloat(element, "w", v.w);
}

TiXmlElement* addVec4Element(TiXmlNode* node, const char* name, const Vector4& v)
{
    TiXmlElement* element = addElement(node, name);
    if (element)
        writeVec4(element, v);
    return element;
}

int nestingDepth(const char* text, size_t length, int limit)
{
    // Every "<" that may open an element counts, closing tags and "/>" count
    // back; comments, CDATA sections, declarations and quoted attribute
    // values are skipped as TinyXML skips them.
    int depth = 0;
    // `depth` is the number of elements open at this point, `deepest` its highest value so far:
    // "<a><b/></a>" runs through 1, 2, 1, 0 and returns 2.
    int deepest = 0;
    size_t i = 0;
    auto skipTo = [&](const char* end) {
        const size_t endLength = std::strlen(end);
        // The compare is cut to the bytes left, so it does not read past `length` when `end` no
        // longer fits.
        while (i < length && text[i] && std::strncmp(text + i, end, std::min(endLength, length - i)) != 0)
            ++i;
        i = std::min(length, i + endLength);
    };
    while (i < length && text[i]) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        const char* p = text + i;
        const size_t left = length - i;
        // The longer openings are tested before the general "<!", because a comment or CDATA
        // section may hold a ">": for "<!-- > <a> -->" the general branch would stop at the first
        // ">" and then count <a>.
        if (left >= 4 && std::strncmp(p, "<!--", 4) == 0) {
            i += 4;
            skipTo("-->");
        } else if (left >= 9 && std::strncmp(p, "<![CDATA[", 9) == 0) {
            i += 9;
            skipTo("]]>");
        } else if (left >= 2 && (p[1] == '!' || p[1] == '?')) {
            i += 2;
            skipTo(">");
        } else if (left >= 2 && p[1] == '/') {
            --depth;
            i += 2;
            skipTo(">");
        } else {
            if (++depth > deepest)
                deepest = depth;
            if (deepest > limit)
                return deepest;
            // The tag up to its ">", quoted values whole; "/>" closes it.
            ++i;
            // `last` ends up as the character before the ">". A quoted value is passed over whole
            // and leaves its closing quote there, so <a b="x/"> stays open while <a b="x"/>
            // closes.
            char last = 0;
            while (i < length && text[i] && text[i] != '>') {
                if (text[i] == '"' || text[i] == '\'') {
                    const char quote = text[i++];
                    while (i < length && text[i] && text[i] != quote)
                        ++i;
                    if (i >= length || !text[i])
                        break;
                }
                last = text[i++];
            }
            if (last == '/')
                --depth;
            if (i < length && text[i])
                ++i;
        }
    }
    return deepest;
}

bool parseText(TiXmlDocument& document, const char* text, size_t length, const char* what)
{
    // A null text is treated as an empty one, for which TinyXML reports an error, so the result is
    // false.
    if (!text)
        length = 0;
    // This has to precede Parse(), whose recursion on a deeper text could use up the stack. A
    // refusal leaves the document's own error state untouched, so callers must go by the return
    // value.
    if (nestingDepth(text, length) > kMaxNesting) {
        LOG_MESSAGE(3, "%s: elements nested deeper than %d", what ? what : "", kMaxNesting);
        return false;
    }
    // TinyXML steps over a multi-byte character whole, up to 4 bytes: four
    // zeros after the text keep it inside.
    std::string copy(text ? text : "", length);
    copy.append(4, '\0');
    document.Parse(copy.c_str());
    return !document.Error();
}

std::unique_ptr<TiXmlDocument> loadDocumentFromFile(const char* path)
{
    uint32_t length = 0;
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path, &length));
    if (!text) {
        LOG_MESSAGE(3, "TiXmlExt::loadDocumentFromFile(): Could not open file \"%s\"!", path ? path : "");
        return nullptr;
    }
    auto document = std::make_unique<TiXmlDocument>();
    if (!parseText(*document, text.get(), length, path) || document->Error()) {
        // When the text was refused for its depth, TinyXML has no error to describe; the reason is
        // in the line parseText() logged just before.
        LOG_MESSAGE(3, "TiXmlExt::loadDocumentFromFile(): could not parse file \"%s\": %s", path,
                    document->ErrorDesc());
        return nullptr;
    }
    return document;
}

}  // namespace TiXmlExt
