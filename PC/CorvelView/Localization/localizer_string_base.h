#pragma once
// The game's GUI localizer: references "$(key)$" inside a widget's text are
// replaced by the key's text from StringBase, repeatedly, so a replacement
// that holds references is expanded too.  A "$(" without a closing ")$" stays
// as it is; an unknown key is replaced by nothing (StringBase logs it).
//
// Expansion stops, logged, after kMaxReplacements references or once the
// text grows past kMaxLength bytes, so texts that refer to each other in a
// cycle, or double each other, end.
//
// Main thread only.

#include <cstddef>
#include <string>

#include "engine/gui/localizer.h"

class LocalizerStringBase : public Gui::Localizer {
public:
    static constexpr int kMaxReplacements = 1000;
    static constexpr size_t kMaxLength = 65536;

    std::wstring localize(const std::string& key) override;

    // The UTF-8 text with its references expanded.
    static std::string expand(const std::string& text);
};
