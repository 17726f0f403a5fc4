#pragma once
// Reading and writing helpers over TinyXML.
//
// Required attributes and children that are missing are logged at level 3
// with the node's path and raise a TiXmlExt exception.  Attribute texts are
// converted with boost::lexical_cast (so a bool is written 0 or 1; an
// unsigned type refuses a minus sign and values past its range); a text that
// does not convert is logged and raises TiXmlExt::ValueException, which is
// both a TiXmlExt::AttributeException and a boost::bad_lexical_cast, so that the
// loading entry points that catch TiXmlExt::Exception treat it as a failed
// file.

#include <tinyxml.h>

#include <boost/lexical_cast.hpp>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "logger/logger.h"
#include "math/math_types.h"

namespace TiXmlExt {

class Exception {
public:
    virtual ~Exception() = default;
};

class ElementException : public Exception {
public:
    ElementException(std::string elementName, std::string childName)
        : elementName_(std::move(elementName)), childName_(std::move(childName))
    {
    }
    // The element that lacks the child, and the child's name.
    std::string elementName_;
    std::string childName_;
};

class AttributeException : public Exception {
public:
    AttributeException(std::string elementName, std::string attributeName)
        : elementName_(std::move(elementName)), attributeName_(std::move(attributeName))
    {
    }
    // The element that lacks the attribute, and the attribute's name.
    std::string elementName_;
    std::string attributeName_;
};

// An attribute whose text does not convert to the type asked for.
class ValueException : public AttributeException, public boost::bad_lexical_cast {
public:
    ValueException(std::string elementName, std::string attributeName, std::string value,
                   const std::type_info& target)
        : AttributeException(std::move(elementName), std::move(attributeName)),
          boost::bad_lexical_cast(typeid(std::string), target),
          value_(std::move(value))
    {
    }
    std::string value_;
};

// "<a><b>..." from the top of the tree down to the node.
std::string getNodePath(const TiXmlNode* node);

namespace detail {

template <class T>
struct Convert {
    static bool from(const char* text, T& out)
    {
        // boost reads "-1" as an unsigned type's largest value; a count or an
        // index written negative is a bad value, not a huge one.
        if constexpr (std::is_unsigned_v<T>)
            if (text[0] == '-')
                return false;
        return boost::conversion::try_lexical_convert(text, out);
    }
};

// Only "0" and "1" are booleans.
template <>
struct Convert<bool> {
    static bool from(const char* text, bool& out)
    {
        if ((text[0] != '0' && text[0] != '1') || text[1] != 0)
            return false;
        out = text[0] == '1';
        return true;
    }
};

template <>
struct Convert<std::string> {
    static bool from(const char* text, std::string& out)
    {
        out = text;
        return true;
    }
};

// Each byte becomes the character of the same code; no UTF-8 decoding.
template <>
struct Convert<std::wstring> {
    static bool from(const char* text, std::wstring& out)
    {
        out.clear();
        for (const char* p = text; *p; ++p)
            out.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
        return true;
    }
};

[[noreturn]] void throwAbsentAttribute(const TiXmlElement* element, const char* attrName);
[[noreturn]] void throwBadValue(const TiXmlElement* element, const char* attrName, const char* text,
                                const std::type_info& target);

template <class T>
T convert(const TiXmlElement* element, const char* attrName, const char* text)
{
    T value{};
    if (!Convert<T>::from(text, value))
        throwBadValue(element, attrName, text, typeid(T));
    return value;
}

}  // namespace detail

// The attribute converted to T; a missing attribute is logged and throws
// AttributeException.
template <class T>
T readAttrChecked(const TiXmlElement* element, const char* attrName)
{
    DEBUG_CHECK(attrName);
    const char* text = (element && attrName) ? element->Attribute(attrName) : nullptr;
    if (!text)
        detail::throwAbsentAttribute(element, attrName);
    return detail::convert<T>(element, attrName, text);
}

// The attribute converted to T, or `defaultValue` when it is absent.
template <class T>
T readAttr(const TiXmlElement* element, const char* attrName, const T& defaultValue)
{
    DEBUG_CHECK(attrName);
    const char* text = (element && attrName) ? element->Attribute(attrName) : nullptr;
    if (!text)
        return defaultValue;
    return detail::convert<T>(element, attrName, text);
}

// A string literal default reads as std::string.
inline std::string readAttr(const TiXmlElement* element, const char* attrName, const char* defaultValue)
{
    return readAttr<std::string>(element, attrName, std::string(defaultValue ? defaultValue : ""));
}

// The first child element of that name; a missing one is logged and throws
// ElementException.
const TiXmlElement* getFirstChildChecked(const TiXmlNode* node, const char* childName);
TiXmlElement* getFirstChildChecked(TiXmlNode* node, const char* childName);

// The next sibling element with the same tag name, or null.
const TiXmlElement* nextSameSibling(const TiXmlElement* element);
TiXmlElement* nextSameSibling(TiXmlElement* element);

// Reading by position, for files whose meaning lies in the order of their
// attributes or children rather than in their names.  Positions count from 0
// in document order; a position the node does not have (negative or past the
// last) answers null, never an exception.
const TiXmlAttribute* attributeAt(const TiXmlElement* element, int position);
// The value of the attribute at that position, or null.
const char* attributeValueAt(const TiXmlElement* element, int position);
// The number of attributes of the element (0 for null).
int attributeCount(const TiXmlElement* element);
// The child element at that position (other nodes, such as comments and
// text, are not counted), or null.
const TiXmlElement* childElementAt(const TiXmlNode* node, int position);

// The required float attributes "x", "y", "z".
Vector3 readVec3(const TiXmlElement* element);
Vector3 readVec3Child(const TiXmlNode* node, const char* childName);
// The required float attributes x, y, z, w (read in the order w, z, y, x).
Vector4 readVec4(const TiXmlElement* element);
Vector4 readVec4Child(const TiXmlNode* node, const char* childName);

// {optional node's first child of that name or null, required child of node}.
std::pair<const TiXmlElement*, const TiXmlElement*> getFirstChildPair(const TiXmlNode* optionalNode,
                                                                      const TiXmlNode* node,
                                                                      const char* childName);

// Appends a new element at the end of the node's children; returns the
// element in the tree.
TiXmlElement* addElement(TiXmlNode* node, const char* name);
// Writes a number as text in general notation: floats with 9 significant
// digits (0.1f is "0.100000001"), doubles with 17, integers in decimal, so
// that reading the text back gives the same value.
void writeAttr(TiXmlElement* element, const char* name, float value);
void writeAttr(TiXmlElement* element, const char* name, double value);
void writeAttr(TiXmlElement* element, const char* name, unsigned int value);
void writeAttr(TiXmlElement* element, const char* name, int value);
void writeVec3(TiXmlElement* element, const Vector3& v);
TiXmlElement* addVec3Element(TiXmlNode* node, const char* name, const Vector3& v);
void writeVec4(TiXmlElement* element, const Vector4& v);
TiXmlElement* addVec4Element(TiXmlNode* node, const char* name, const Vector4& v);

// TinyXML parses nested elements by recursion: texts nested deeper than this
// are refused before they reach it.
constexpr int kMaxNesting = 256;

// How deep elements nest in the text (up to its first zero or `length`
// bytes), counted at least as deep as TinyXML would recurse; counting stops
// once it passes `limit`.
int nestingDepth(const char* text, size_t length, int limit = kMaxNesting);

// Parses the text (`length` bytes, a terminating zero not needed) into the
// document.  A text nested deeper than kMaxNesting is not parsed: logged at
// level 3 under `what` (the file's name), false.  Otherwise TinyXML parses a
// copy followed by four zero bytes; true when it reports no error.
bool parseText(TiXmlDocument& document, const char* text, size_t length, const char* what);

// Reads the file whole through the resources and parses it; null (logged) when
// it cannot be read or parsed.
std::unique_ptr<TiXmlDocument> loadDocumentFromFile(const char* path);

}  // namespace TiXmlExt
