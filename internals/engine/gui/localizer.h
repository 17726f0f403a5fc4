#pragma once
// Text keys of layouts turned into displayed texts.  The toolkit's default
// shows the key itself; the game installs its own at start-up, before any
// GUI manager exists (each manager keeps the localizer it was made with).
// Also the process-wide set of characters edit boxes accept.
//
// Main thread only.

#include <string>

#include "intrusive_ptr/intrusive_ptr.h"

namespace Gui {

class Localizer : public virtual IntrusivePtrBase {
public:
    ~Localizer() override = default;
    // The displayed text of a UTF-8 key.
    virtual std::wstring localize(const std::string& key) = 0;
};

// Shows the key, converted from UTF-8.
class LocalizerDefault : public Localizer {
public:
    std::wstring localize(const std::string& key) override;
};

// The current localizer; a LocalizerDefault until replaced.
extern IntrusivePtr<Localizer> defaultLocalizer;
void setLocalizer(const IntrusivePtr<Localizer>& localizer);

// The 95 printable ASCII characters (codes 32 to 126): the space, the lower-
// case letters, the upper-case letters, the digits, then the punctuation.
extern std::wstring defaultAllowedCharacters;

// The characters, followed by the default set when asked, sorted by code
// without duplicates.
std::wstring makeAllowedCharacters(bool withDefault, const std::wstring& characters);

}  // namespace Gui
