/*
 * Turns widget text into wide text: localize expands the references, then converts the UTF-8
 * result. The strings come from the shared StringBase; while none exists, references become empty
 * text.
 */
#include "CorvelView/Localization/localizer_string_base.h"

#include "CorvelView/Localization/string_base.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"

std::wstring LocalizerStringBase::localize(const std::string& key)
{
    return PhysFsExt::utf8ToUcs2(expand(key).c_str());
}

std::string LocalizerStringBase::expand(const std::string& text)
{
    std::string result = text;
    StringBase* strings = StringBase::existing();
    int replacements = 0;
    // Searching restarts at the beginning, so references inside an inserted value are found too.
    // In "Hi $(name)$!" open is 3 and close is 9, so four key characters are read and eight
    // replaced.
    for (size_t open = result.find("$("); open != std::string::npos; open = result.find("$(")) {
        const size_t close = result.find(")$", open + 2);
        if (close == std::string::npos)
            break;
        if (replacements == kMaxReplacements || result.size() > kMaxLength) {
            LOG_MESSAGE(3, "LocalizerStringBase: expanding \"%.200s\" stopped after %i references at %zu bytes",
                        text.c_str(), replacements, result.size());
            break;
        }
        const Name<StringBase> key(result.substr(open + 2, close - open - 2));
        static const std::string none;
        const std::string& value = strings ? strings->getString(key) : none;
        result.replace(open, close + 2 - open, value);
        ++replacements;
    }
    return result;
}
