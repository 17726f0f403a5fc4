// Stands in for this module until it is built: each operation logs its first
// call and does the least the game flow needs.

#include "CorvelView/ReactiveText/reactive_text.h"

#include "CorvelModel/placeholder_log.h"

namespace TReactiveText {

void Initialize()
{
    LOG_PLACEHOLDER_CALL("TReactiveText::Initialize");
}

void Shutdown()
{
    LOG_PLACEHOLDER_CALL("TReactiveText::Shutdown");
}

void Render()
{
    LOG_PLACEHOLDER_CALL("TReactiveText::Render");
}

bool Update(double seconds)
{
    LOG_PLACEHOLDER_CALL("TReactiveText::Update");
    return false;
}

void SetInput(int32_t kind, int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TReactiveText::SetInput");
}

void SetClick(int32_t x, int32_t y)
{
    LOG_PLACEHOLDER_CALL("TReactiveText::SetClick");
}

void Show(const char* textKey, const char* variant, const char* voiceKey, const char* scriptState, double seconds, int32_t flags)
{
    LOG_PLACEHOLDER_CALL("TReactiveText::Show");
}

void RemoveAll()
{
    LOG_PLACEHOLDER_CALL("TReactiveText::RemoveAll");
}

void NormalReactiveTextCompleteOnCloseButton()
{
    LOG_PLACEHOLDER_CALL("TReactiveText::NormalReactiveTextCompleteOnCloseButton");
}

}  // namespace TReactiveText
