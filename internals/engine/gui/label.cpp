/*
 * Keeps a label's text, font, colour and alignment as fields and hands them to the scene's text
 * node in one place, the update. The setters only store a value and mark the widget dirty, so
 * several changes between two updates reach the node together. Loading goes through the same
 * setters, except for the material, which is put on the node at once.
 */
#include "engine/gui/label.h"

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/gui/alignment.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/hex_color.h"
#include "engine/gui/localizer.h"
#include "engine/gui/text_size.h"
#include "engine/gui/widget_factory.h"
#include "engine/material.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "logger/logger.h"
#include "physfs_ext/physfs_ext.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

namespace {

SceneText* makeText(GuiManager& manager, const std::optional<WidgetId>& id)
{
    return SceneText::create(&manager.getScene(), Name<SceneNode>(id ? id->getGroupName() : std::string()));
}

}  // namespace

// makeText is a free function because it runs before the base class is constructed, when no member
// can be used yet.
Label::Label(GuiManager& manager, const std::optional<WidgetId>& id) : Label(manager, id, makeText(manager, id)) {}

Label::Label(GuiManager& manager, const std::optional<WidgetId>& id, SceneText* node) : Widget(manager, id, node) {}

Label::~Label() = default;

// The cast holds because both constructors accept nothing but a SceneText as the node.
SceneText& Label::getSceneText() const { return static_cast<SceneText&>(*getSceneNode()); }

void Label::setText(const std::string& key)
{
    // The flag belongs to the test: after key "ok", a wide text and "ok" again, the stored key is
    // equal but not shown, so the label must still become dirty.
    if (isKey_ && utf8Text_ == key)
        return;
    utf8Text_ = key;
    isKey_ = true;
    markDirty();
}

void Label::setText(const std::wstring& text)
{
    if (!isKey_ && wideText_ == text)
        return;
    wideText_ = text;
    isKey_ = false;
    markDirty();
}

void Label::setColor(uint32_t argb) { change(color_, argb); }

void Label::setFont(Font* font) { change(font_, font); }

void Label::setIntervalMul(float intervalMul) { change(intervalMul_, intervalMul); }

void Label::setHorAlign(int align) { change(horAlign_, align); }

void Label::setVertAlign(int align) { change(vertAlign_, align); }

void Label::setAlign(int horAlign, int vertAlign)
{
    setHorAlign(horAlign);
    setVertAlign(vertAlign);
}

int Label::getWidthFromContent()
{
    if (!font_)
        return 0;
    const std::wstring text = PhysFsExt::utf8ToUcs2(utf8Text_.c_str());
    // The fraction is cut off: a measured 57.8 gives 57.
    return static_cast<int>(font_->measureText(text, horAlign_ == 1).x);
}

int Label::getHeightFromContent()
{
    if (!font_)
        return 0;
    const std::wstring text = PhysFsExt::utf8ToUcs2(utf8Text_.c_str());
    std::optional<float> maxWidth;
    if (!isWidthFromContent())
        maxWidth = static_cast<float>(getWidth());
    return static_cast<int>(font_->measureText(text, horAlign_ == 1, nullptr, maxWidth).y);
}

void Label::updateImpl(double, bool wasDirty)
{
    SceneText& text = getSceneText();
    DEBUG_CHECK(!isVisible() || text.isVisible());
    // Stands before the early return because the node's size is needed on clean frames too, after
    // a text handed over in an earlier update.
    syncTextSize(*this, text, wasDirty);
    // Values set while there is no font wait in the fields; setFont marks the label dirty, and the
    // next update hands them all over.
    if (!wasDirty || !font_)
        return;
    text.setFont(font_);
    text.setIntervalMul(intervalMul_);
    text.setAlign(static_cast<TextAlignHor>(horAlign_), static_cast<TextAlignVert>(vertAlign_));
    // The key is localized at each dirty update, not when it is set.
    const std::wstring shown = isKey_ ? getGuiManager().getLocalizer()->localize(utf8Text_) : wideText_;
    text.setText(shown, color_);
}

void Label::load(const TiXmlElement& element, const std::string& path)
{
    // Runs first, so that the values this element gives are set over the template's.
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    if (const TiXmlElement* align = element.FirstChildElement("align")) {
        const std::string hor = TiXmlExt::readAttr(align, "hor", "");
        const std::string vert = TiXmlExt::readAttr(align, "vert", "");
        // An empty word counts as absent and keeps the alignment set so far.
        if (!hor.empty())
            setHorAlign(alignHorizFromString(hor));
        if (!vert.empty())
            setVertAlign(alignVertFromString(vert));
    }
    if (const TiXmlElement* text = element.FirstChildElement("text")) {
        if (const char* font = text->Attribute("font")) {
            FontMan* fonts = FontMan::existing();
            setFont(fonts ? fonts->loadResource(BoostExt::resolvePath(path, font).c_str()) : nullptr);
        }
        if (const char* color = text->Attribute("color"))
            setColor(parseHexColor(color, 0xFF000000u));
        if (text->Attribute("interval_mul"))
            setIntervalMul(TiXmlExt::readAttrChecked<float>(text, "interval_mul"));
        // A text element without content sets an empty key, even when it is there only for a font
        // or colour.
        setText(std::string(text->GetText() ? text->GetText() : ""));
    }
    if (const TiXmlElement* material = element.FirstChildElement("material")) {
        const std::string src = TiXmlExt::readAttrChecked<std::string>(material, "src");
        if (MaterialMan* materials = MaterialMan::existing())
            getSceneText().setMaterial(materials->loadResource(BoostExt::resolvePath(path, src.c_str()).c_str()));
    }
}

}  // namespace Gui
