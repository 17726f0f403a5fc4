/*
 * Hands out one function-local static, so all callers share the same switches.
 */
#include "engine/render_settings.h"

RenderSettings& RenderSettings::instance()
{
    static RenderSettings settings;
    return settings;
}
