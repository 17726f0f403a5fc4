/*
 * Looks up elements and attributes by zero-based position and funnels each failed lookup through
 * missing(), which sets a flag that nothing here resets. Callers can therefore read a whole file
 * and test Failed() once at the end.
 */
#include "CorvelView/Minigames/positional_reader.h"

#include <tinyxml.h>

#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

const TiXmlElement* TPositionalReader::Child(const TiXmlNode* node, int position)
{
    const TiXmlElement* child = node ? TiXmlExt::childElementAt(node, position) : nullptr;
    if (!child)
        missing(node, "child element", position);
    return child;
}

const char* TPositionalReader::Text(const TiXmlElement* element, int position)
{
    const char* value = element ? TiXmlExt::attributeValueAt(element, position) : nullptr;
    if (!value) {
        missing(element, "attribute", position);
        // Never null, so a chained read can go on after a failure.
        return "";
    }
    return value;
}

int32_t TPositionalReader::Int(const TiXmlElement* element, int position)
{
    const TiXmlAttribute* attribute = element ? TiXmlExt::attributeAt(element, position) : nullptr;
    if (!attribute) {
        missing(element, "attribute", position);
        return 0;
    }
    return attribute->IntValue();
}

void TPositionalReader::missing(const TiXmlNode* node, const char* what, int position)
{
    // A missing parent was reported when it was looked for.
    if (node)
        LOG_MESSAGE(3, "%s: %s lacks its %s %d", reader_, TiXmlExt::getNodePath(node).c_str(), what, position + 1);
    failed_ = true;
}
