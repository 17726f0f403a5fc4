/*
 * Chooses the provider for an XML element by testing attributes in a fixed order: random, cyclic,
 * single. Numbered attributes are gathered into a list, and the texts given to a provider pass
 * through unescape first.
 */
#include "CorvelView/Localization/string_provider.h"

#include <tinyxml.h>

#include <cstdio>
#include <vector>

#include "CorvelView/Localization/string_providers.h"
#include "logger/logger.h"

namespace {

// The text as written, with each backslash-n turned into a line feed.
std::string unescape(const char* text)
{
    std::string result;
    for (const char* p = text; *p; ++p) {
        // Looking one character ahead is in bounds, as the last one is followed by the terminator.
        // Other backslashes are copied as they are.
        if (p[0] == '\\' && p[1] == 'n') {
            result.push_back('\n');
            ++p;
        } else {
            result.push_back(*p);
        }
    }
    return result;
}

// The attributes "<prefix>1", "<prefix>2" ... up to the first one missing.
std::vector<std::string> numberedTexts(const TiXmlElement& element, const char* prefix)
{
    std::vector<std::string> texts;
    // Numbers must run without a gap: with 1, 2 and 4 present, two texts are returned.
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%d", prefix, i);
        const char* text = element.Attribute(name);
        if (!text)
            break;
        texts.push_back(unescape(text));
    }
    return texts;
}

void warnIgnoredText(const TiXmlElement& element, const char* firstAttribute)
{
    if (const char* text = element.Attribute("text"))
        LOG_MESSAGE(4, "strings.xml: \"text\" attribute is ignored when \"%s\" is present! text:\n\n%s\n\n",
                    firstAttribute, text);
}

}  // namespace

std::shared_ptr<StringProvider> StringProvider::create(const TiXmlElement& element)
{
    // Testing for number 1 guarantees a list that is not empty, which MultiRandom::get needs for
    // its modulo.
    if (element.Attribute("random_text1")) {
        warnIgnoredText(element, "random_text1");
        return std::make_shared<StringProviders::MultiRandom>(numberedTexts(element, "random_text"));
    }
    if (element.Attribute("cyclic_text1")) {
        warnIgnoredText(element, "cyclic_text1");
        return std::make_shared<StringProviders::MultiCyclic>(numberedTexts(element, "cyclic_text"));
    }
    // An empty "text" attribute still makes a provider; a missing one does not.
    if (const char* text = element.Attribute("text"))
        return std::make_shared<StringProviders::Single>(unescape(text));
    return nullptr;
}
