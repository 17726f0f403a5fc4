#pragma once
// Where one placed picture comes from and where it goes: its texture's
// resource path and its position on the 1024 x 768 logical screen (x, y of
// its top-left corner, z its depth in the scene).  A flat record, so that the
// screens' large static tables of pictures start zeroed and are filled later,
// from a data file or a table.
//
// Main thread only (a record is not shared).

#include <cstddef>
#include <cstdint>

struct TSceneSpriteDesc {
    // The path field's size: 99 characters and the terminating zero.
    static constexpr size_t kTexturePathSize = 100;

    // Zeroes the path, the position and the defined flag.
    TSceneSpriteDesc();

    // Copies the path (a longer one keeps its first 99 characters and is
    // logged), stores the position and marks the description defined.
    void Set(const char* texturePath, int32_t x, int32_t y, int32_t z);
    // Whether Set (or a table) filled the description.
    bool IsDefined() const { return defined != 0; }
    // Back to the zeroed state: empty path, position 0, 0, 0, not defined.
    void ClearDesc();

    char texturePath[kTexturePathSize];
    int32_t x;
    int32_t y;
    int32_t z;
    // 1 when the description was set, else 0.
    int32_t defined;
};
