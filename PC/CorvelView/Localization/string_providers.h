#pragma once
// The kinds of StringProvider.
//
// Main thread only.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "CorvelView/Localization/string_provider.h"

namespace StringProviders {

// One text.
class Single : public StringProvider {
public:
    explicit Single(std::string text) : text_(std::move(text)) {}
    const std::string& get() override { return text_; }

private:
    std::string text_;
};

// One of several texts, chosen by the game's random source each time.
class MultiRandom : public StringProvider {
public:
    // At least one text.
    explicit MultiRandom(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    const std::string& get() override;

private:
    std::vector<std::string> texts_;
};

// Several texts in turn: the first, the second ... and the first again.
class MultiCyclic : public StringProvider {
public:
    // At least one text.
    explicit MultiCyclic(std::vector<std::string> texts) : texts_(std::move(texts)) {}
    const std::string& get() override;

private:
    std::vector<std::string> texts_;
    size_t position_ = 0;
};

}  // namespace StringProviders
