/*
 * Keeps a block's position in a "position" child element and narrows wide strings. Positions are
 * floats in memory but whole pixels in the file, so saving and loading again drops the fraction.
 */
#include "particles_layout/block_editable.h"

#include <cmath>
#include <cstdint>

#include "tinyxml_ext/tinyxml_ext.h"

namespace {

// A position as whole pixels: truncated, and held inside the integer range
// (blocks added by the layout sit at 2147483648.0).
int wholePixels(float value)
{
    // Only NaN differs from itself; casting it to int would be undefined.
    if (!(value == value))
        return 0;
    // The literal rounds to 2147483648.0f, the first value too large for the cast.
    if (value >= 2147483647.0f)
        return INT32_MAX;
    if (value <= -2147483648.0f)
        return INT32_MIN;
    return static_cast<int>(value);
}

}  // namespace

void BlockEditable::save(TiXmlElement* element) const
{
    TiXmlElement* position = TiXmlExt::addElement(element, "position");
    TiXmlExt::writeAttr(position, "x", wholePixels(getX()));
    TiXmlExt::writeAttr(position, "y", wholePixels(getY()));
}

void BlockEditable::load(const TiXmlElement* element)
{
    const TiXmlElement* position = TiXmlExt::getFirstChildChecked(element, "position");
    const float x = TiXmlExt::readAttrChecked<float>(position, "x");
    const float y = TiXmlExt::readAttrChecked<float>(position, "y");
    setPosition(x, y);
}

std::string narrowText(const std::wstring& text)
{
    std::string narrow;
    // For example, U+0142 becomes 0x42, 'B'.
    for (wchar_t c : text)
        narrow.push_back(static_cast<char>(static_cast<uint32_t>(c) & 0xFFu));
    return narrow;
}
