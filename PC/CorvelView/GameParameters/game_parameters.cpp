/*
 * Keeps named text values in a fixed array whose first parameterCount entries are in use and own
 * heap copies of their texts. Setting and reading share one linear search by name, and saving
 * walks the entries in array order.
 */
#include "CorvelView/GameParameters/game_parameters.h"

#include <cstring>

#include "CorvelView/SaveLoadView/save_load_view.h"
#include "logger/logger.h"

namespace {

// Both pointers come from copyText, so they are released with delete[].
struct Parameter {
    char* name;
    char* value;
};

Parameter parameters[TGameParameters::kMaxParameters];
int32_t parameterCount = 0;

// Copies length + 1 bytes to include the terminator; the caller owns the result.
char* copyText(const char* text)
{
    const size_t length = std::strlen(text);
    char* copy = new char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

Parameter* find(const char* name)
{
    for (int32_t i = 0; i < parameterCount; ++i)
        if (std::strcmp(parameters[i].name, name) == 0)
            return &parameters[i];
    return nullptr;
}

}  // namespace

namespace TGameParameters {

void SetParameter(const char* name, const char* value)
{
    DEBUG_CHECK(name && value);
    if (!name || !value)
        return;
    if (Parameter* parameter = find(name)) {
        // The copy is made before the old value is freed, so value may be the pointer GetParameter
        // returned for this same name.
        char* copy = copyText(value);
        delete[] parameter->value;
        parameter->value = copy;
        return;
    }
    // Scripts and saved files can name more parameters than the table holds.
    if (parameterCount >= kMaxParameters) {
        LOG_MESSAGE(3, "TGameParameters: the table holds %d parameters, \"%s\" is not set", kMaxParameters,
                    name);
        return;
    }
    parameters[parameterCount] = {copyText(name), copyText(value)};
    ++parameterCount;
}

const char* GetParameter(const char* name)
{
    // A null name reads as "none", like an unknown one.
    const Parameter* parameter = name ? find(name) : nullptr;
    return parameter ? parameter->value : "none";
}

void Clear()
{
    // The pairs are this table's own copies: dropping them without freeing
    // would lose them at every profile change.
    Free();
}

void Free()
{
    for (int32_t i = 0; i < parameterCount; ++i) {
        delete[] parameters[i].name;
        delete[] parameters[i].value;
        parameters[i] = {nullptr, nullptr};
    }
    // With the count at zero, a second call frees nothing.
    parameterCount = 0;
}

void Save()
{
    for (int32_t i = 0; i < parameterCount; ++i)
        TSaveLoadView::SaveParameter(parameters[i].name, parameters[i].value);
}

}  // namespace TGameParameters
