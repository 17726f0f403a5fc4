#pragma once
// The interactive-object table as bytes, every record of every level, for
// tests that compare the whole table before and after an operation.

#include <cstddef>
#include <vector>

#include "CorvelModel/interactive_object_model.h"
#include "CorvelModel/interactive_objects_model.h"

// Empty when no levels are allocated.
inline std::vector<char> objectTableBytes()
{
    const int32_t levels = TInteractiveObjectsModel::GetLevelsQuantity();
    if (levels == 0)
        return {};
    const char* bytes = reinterpret_cast<const char*>(TInteractiveObjectsModel::GetObject(0, 0));
    return std::vector<char>(
        bytes, bytes + size_t(levels) * TInteractiveObjectsModel::kObjectsPerLevel * sizeof(TInteractiveObjectModel));
}
