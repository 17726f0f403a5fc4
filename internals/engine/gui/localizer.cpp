/*
 * Holds the process-wide localizer and default character set, and builds the sorted character sets
 * from a caller's characters and that default.
 */
#include "engine/gui/localizer.h"

#include <algorithm>

#include "physfs_ext/physfs_ext.h"

namespace Gui {

std::wstring LocalizerDefault::localize(const std::string& key)
{
    return PhysFsExt::utf8ToUcs2(key.c_str());
}

IntrusivePtr<Localizer> defaultLocalizer(new LocalizerDefault());

void setLocalizer(const IntrusivePtr<Localizer>& localizer)
{
    defaultLocalizer = localizer;
}

std::wstring defaultAllowedCharacters =
    L" abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";

std::wstring makeAllowedCharacters(bool withDefault, const std::wstring& characters)
{
    std::wstring result = characters;
    if (withDefault)
        result += defaultAllowedCharacters;
    // std::unique drops only neighbouring equals, so the sort must come first: "abab" becomes
    // "aabb", then "ab".
    std::sort(result.begin(), result.end());
    result.erase(std::unique(result.begin(), result.end()), result.end());
    return result;
}

}  // namespace Gui
