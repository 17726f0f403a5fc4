/*
 * Maintains one item's texts, found flag and inventory slot. The flag and the slot are separate:
 * putting an item in sets both, taking it out clears only the slot. The slot numbers come from the
 * caller, which has to keep them consistent across items.
 */
#include "CorvelModel/inventory_item_model.h"

#include <cstring>
#include <map>
#include <string>

#include "bounded_text/bounded_text.h"
#include "logger/logger.h"

void TInventoryItemModel::Set(const char* name, const char* texture, const char* tooltip)
{
    copyTextBounded(name_, name, "TInventoryItemModel::Set(): item name");
    copyTextBounded(texture_, texture, "TInventoryItemModel::Set(): texture");
    copyTextBounded(tooltip_, tooltip, "TInventoryItemModel::Set(): tooltip");
}

namespace {

// The found flag last traced for each item name: puzzles ask every frame,
// and the trace shows only the answers that differ from the last one.  The
// record itself is a stored layout with no room for it.
std::map<std::string, int32_t>& tracedFound()
{
    // Created on first use and kept outside the records, so Reset does not clear what was traced.
    static std::map<std::string, int32_t> traced;
    return traced;
}

}  // namespace

int32_t TInventoryItemModel::IsFound() const
{
    // The length is capped at the field size, so a name without a terminator is not read past its
    // end.
    const std::string name(name_, strnlen(name_, kNameSize));
    // emplace leaves an existing entry alone. A first question logs 0, repeats stay silent, and
    // the first one after MarkAsFound logs 1.
    const auto [at, added] = tracedFound().emplace(name, found_);
    if (added || at->second != found_) {
        at->second = found_;
        LOG_MESSAGE(3, "TInventoryItemModel::IsFound(): \"%s\" %i", name.c_str(), found_);
    }
    return found_;
}

void TInventoryItemModel::MarkAsFound()
{
    LOG_MESSAGE(3, "TInventoryItemModel::MarkAsFound(): \"%s\"", name_);
    found_ = 1;
}

void TInventoryItemModel::PutInInventory(int32_t slot)
{
    inventoryIndex_ = slot;
    found_ = 1;
}

void TInventoryItemModel::MarkAsNotInInventory()
{
    LOG_MESSAGE(3, "TInventoryItemModel::MarkAsNotInInventory(): \"%s\"", name_);
    inventoryIndex_ = kNoIndex;
}

void TInventoryItemModel::DecrementInventoryIndex()
{
    // Without this test kNoIndex would become 2147483646 and pass for a slot.
    if (inventoryIndex_ != kNoIndex)
        --inventoryIndex_;
}

void TInventoryItemModel::Reset()
{
    // The texts fill 30 + 40 + 250 = 320 bytes, exactly up to found_, so these five steps cover
    // the whole record.
    std::memset(name_, 0, sizeof name_);
    std::memset(tooltip_, 0, sizeof tooltip_);
    std::memset(texture_, 0, sizeof texture_);
    found_ = 0;
    inventoryIndex_ = kNoIndex;
}

void TInventoryItemModel::Sanitize(int32_t visibleCount)
{
    terminateTextField(name_);
    terminateTextField(tooltip_);
    terminateTextField(texture_);
    // With a visibleCount of 3, slots 0 to 2 stay and 3 is taken out; with 0 every slot is.
    if (inventoryIndex_ != kNoIndex && (inventoryIndex_ < 0 || inventoryIndex_ >= visibleCount)) {
        LOG_MESSAGE(3, "TInventoryItemModel: item \"%s\" has inventory index %i outside 0..%i, taken out",
                    name_, inventoryIndex_, visibleCount - 1);
        inventoryIndex_ = kNoIndex;
    }
}
