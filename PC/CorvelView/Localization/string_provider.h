#pragma once
// The source of one localized text: the same text every time, one of several
// at random, or several in turn (the kinds are in string_providers.h).
//
// Main thread only.

#include <memory>
#include <string>

class TiXmlElement;

class StringProvider {
public:
    virtual ~StringProvider() = default;
    // The UTF-8 text to show now (a provider of several may move on).
    virtual const std::string& get() = 0;

    // The provider an element of "strings.xml" asks for: "random_text1",
    // "random_text2"... make a random one, else "cyclic_text1"... a cyclic
    // one, else "text" a single one; null when it has none of them.  In every
    // text a backslash followed by "n" becomes a line feed.
    static std::shared_ptr<StringProvider> create(const TiXmlElement& element);
};
