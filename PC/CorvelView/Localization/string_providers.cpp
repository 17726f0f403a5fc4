/*
 * Picks a text by an index kept below the list's size, which must not be zero.
 */
#include "CorvelView/Localization/string_providers.h"

#include "math/random.h"

namespace StringProviders {

const std::string& MultiRandom::get()
{
    return texts_[static_cast<size_t>(randomInt()) % texts_.size()];
}

const std::string& MultiCyclic::get()
{
    const std::string& text = texts_[position_];
    // With three texts: 0, 1, 2, 0.
    position_ = (position_ + 1) % texts_.size();
    return text;
}

}  // namespace StringProviders
