/*
 * Looks up words, fonts and colours by key, with an empty string or null as the fallback, and
 * keeps a flag that reports reloaded strings once.
 */
#include "demo_texts.h"

#include "CorvelView/Fonts/fonts.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/font_man.h"

DemoStringsWatch::DemoStringsWatch()
{
    if (ResourceUpdateListener* listener = ResourceUpdateListener::existing())
        listener->registerCallback(StringBase::kFileName, this, false, true);
}

bool DemoStringsWatch::takeChange()
{
    const bool changed = changed_;
    changed_ = false;
    return changed;
}

void DemoStringsWatch::resourceChanged(const std::string&)
{
    changed_ = true;
}

const std::string& demoString(const char* key)
{
    // Static, so the reference returned without strings stays valid.
    static const std::string none;
    StringBase* strings = StringBase::existing();
    return strings ? strings->getString(Name<StringBase>(key)) : none;
}

Font* demoFont(const char* fontName)
{
    FontMan* fonts = FontMan::existing();
    const char* path = TFonts::GetFontPath(fontName);
    // An empty path means no font to load, and the result is null.
    return fonts && *path ? fonts->loadResource(path) : nullptr;
}

uint32_t demoColour(const char* fontName)
{
    return TFonts::GetFontColor(fontName);
}
