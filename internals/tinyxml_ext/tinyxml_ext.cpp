#include "tinyxml_ext/tinyxml_ext.h"

#include <cstdio>

#include "physfs_ext/physfs_ext.h"

namespace TiXmlExt {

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

std::unique_ptr<TiXmlDocument> loadDocumentFromFile(const char* path)
{
    std::unique_ptr<char[]> text(PhysFsExt::stringFromFile(path));
    if (!text) {
        LOG_MESSAGE(3, "TiXmlExt::loadDocumentFromFile(): Could not open file \"%s\"!", path ? path : "");
        return nullptr;
    }
    auto document = std::make_unique<TiXmlDocument>();
    document->Parse(text.get());
    if (document->Error()) {
        LOG_MESSAGE(3, "TiXmlExt::loadDocumentFromFile(): could not parse file \"%s\": %s", path,
                    document->ErrorDesc());
        return nullptr;
    }
    return document;
}

}  // namespace TiXmlExt
