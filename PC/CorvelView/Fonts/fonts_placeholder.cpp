// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/Fonts/fonts.h"

#include "CorvelModel/placeholder_log.h"

namespace TFonts {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TFonts::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TFonts::Shutdown");
}

int32_t GetFontsQuantity()
{
    LOG_PLACEHOLDER_CALL("TFonts::GetFontsQuantity");
    return 0;
}

const char* GetFontPath(const char* name)
{
    LOG_PLACEHOLDER_CALL("TFonts::GetFontPath");
    return "";
}

uint32_t GetFontColor(const char* name)
{
    LOG_PLACEHOLDER_CALL("TFonts::GetFontColor");
    return 0;
}

}  // namespace TFonts
