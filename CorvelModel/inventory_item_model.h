#pragma once
// One record of the inventory table: an item read from the items file and
// where it is in the player's inventory.  The record is saved whole as bytes,
// so its layout (328 bytes, 32-bit little-endian integers, zero-terminated
// zero-filled texts) is a stored format and fixed below.
//
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>

class TInventoryItemModel {
public:
    static constexpr size_t kNameSize = 30;
    static constexpr size_t kTooltipSize = 40;
    static constexpr size_t kTextureSize = 250;
    // "Not in the inventory".
    static constexpr int32_t kNoIndex = 2147483647;

    // A reset record.
    TInventoryItemModel() { Reset(); }

    // Clears the three texts, then copies them in (each cut to its field,
    // logged when cut).
    void Set(const char* name, const char* texture, const char* tooltip);
    const char* GetName() const { return name_; }
    // The key of the item's localized tooltip.
    const char* GetTooltip() const { return tooltip_; }
    // The resource path of the item's inventory picture.
    const char* GetTexture() const { return texture_; }

    // Whether the item was ever put into the inventory; traced in the log when
    // the answer for that item name differs from the one traced last.
    int32_t IsFound() const;
    void MarkAsFound();

    // The item's inventory slot, kNoIndex when it is not in the inventory.
    int32_t GetInventoryIndex() const { return inventoryIndex_; }
    // Into that slot; the item counts as found from now on.
    void PutInInventory(int32_t slot);
    // Out of the inventory (traced in the log); the found flag stays.
    void MarkAsNotInInventory();
    // One slot down, unless the item is not in the inventory.
    void DecrementInventoryIndex();

    // Texts and padding zero, not found, not in the inventory.
    void Reset();

    // Makes a record read from a save safe to use: each text terminated, an
    // inventory index outside 0 .. visibleCount - 1 made none (logged).
    void Sanitize(int32_t visibleCount);

private:
    friend struct TInventoryItemModelLayout;

    char name_[kNameSize];
    char tooltip_[kTooltipSize];
    char texture_[kTextureSize];
    int32_t found_;
    int32_t inventoryIndex_;
};

struct TInventoryItemModelLayout {
    static_assert(std::is_standard_layout<TInventoryItemModel>::value, "stored as bytes");
    static_assert(std::is_trivially_copyable<TInventoryItemModel>::value, "stored as bytes");
    static_assert(sizeof(TInventoryItemModel) == 328, "stored record size");
    static_assert(offsetof(TInventoryItemModel, tooltip_) == 30, "stored layout");
    static_assert(offsetof(TInventoryItemModel, texture_) == 70, "stored layout");
    static_assert(offsetof(TInventoryItemModel, found_) == 320, "stored layout");
    static_assert(offsetof(TInventoryItemModel, inventoryIndex_) == 324, "stored layout");
};
