/*
 * Converts alignment numbers to layout words and back through two tables in which a word's index
 * is its number, so the order of the words must not change.
 */
#include "engine/gui/alignment.h"

#include "engine/gui/gui_exception.h"
#include "logger/logger.h"

namespace Gui {

namespace {

const char* const kHorizWords[] = {"left", "center", "right"};
const char* const kVertWords[] = {"top", "center", "bottom"};

int fromString(const std::string& text, const char* const (&words)[3])
{
    for (int i = 0; i < 3; ++i)
        if (text == words[i])
            return i;
    // An empty text ends here too, as no table word is empty.
    throw ExceptionXml_BadValueFormat();
}

std::string toString(int align, const char* const (&words)[3])
{
    // The value is signed, so both ends are tested: -1 and 3 fail alike.
    if (align >= 0 && align < 3)
        return words[align];
    DEBUG_NOENTRY;
    return std::string();
}

}  // namespace

int alignHorizFromString(const std::string& text) { return fromString(text, kHorizWords); }
int alignVertFromString(const std::string& text) { return fromString(text, kVertWords); }
std::string alignHorizToString(int align) { return toString(align, kHorizWords); }
std::string alignVertToString(int align) { return toString(align, kVertWords); }

}  // namespace Gui
