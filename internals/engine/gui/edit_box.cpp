/*
 * Holds editable text and a cursor index, and draws both through a text node and its child cursor
 * node. Characters and keys change text_ and cursorPos_; insertions and setText pass through
 * validateText, which drops characters until the text fits a fixed size. Changes mark the widget
 * dirty, and the next updateImpl copies text, font and cursor place to the nodes. Up and down rely
 * on refreshTextLinesInfo, which aims at preferredColumn_; columnStale_ asks it to measure that
 * column anew. While focused, the box swaps in the manager's keyboard layout.
 */
#include "engine/gui/edit_box.h"

#include <cmath>
#include <typeinfo>
#include <vector>

#include <tinyxml.h>

#include "boost_ext/boost_ext.h"
#include "engine/font.h"
#include "engine/font_man.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/hex_color.h"
#include "engine/gui/localizer.h"
#include "engine/gui/platform_specific.h"
#include "engine/gui/text_size.h"
#include "engine/gui/widget_factory.h"
#include "engine/material.h"
#include "engine/resource_man.h"
#include "engine/scene_ortho.h"
#include "engine/scene_text.h"
#include "engine/timer.h"
#include "logger/logger.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace Gui {

std::wstring& EditBox::allowedCharacters = defaultAllowedCharacters;

namespace {

// Backspace and Enter are matched in onChar, the others in onKeyDown. The two must not mix: as a
// character 46 is a full stop, as a key it is Delete.
constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kDelete = 46;

constexpr wchar_t kCaret = L'|';
// The cursor shows for the first half of each blink period.
constexpr float kBlinkPeriod = 0.5f;
constexpr float kBlinkShown = 0.25f;

SceneText* makeTextNode(GuiManager& manager, const std::optional<WidgetId>& id)
{
    return SceneText::create(&manager.getScene(), Name<SceneNode>(id ? id->getGroupName() : std::string()));
}

}  // namespace

EditBox::EditBox(GuiManager& manager, const std::optional<WidgetId>& id)
    : Widget(manager, id, makeTextNode(manager, id)), allowedCharacters_(manager.getAllowedCharacters())
{
    SceneText& text = getSceneText();
    text.setHorAlign(TAH_Left);
    text.setVertAlign(TAV_Top);
    cursorObject_ = SceneText::create(text.getScene(), Name<SceneNode>("editbox_cursor"));
    text.attachChild(cursorObject_);
}

// The cursor node goes with the text node, its parent.
EditBox::~EditBox() = default;

// The cast is unchecked and holds because the constructor hands makeTextNode's result to Widget as
// its node.
SceneText& EditBox::getSceneText() const
{
    return static_cast<SceneText&>(*getSceneNode());
}

// Loading

void EditBox::load(const TiXmlElement& element, const std::string& path)
{
    // The template loads first through this same method; attributes absent below leave its values
    // in place.
    applyTemplate(*this, element, path,
                  [this](const TiXmlElement& templ, const std::string& templPath) { load(templ, templPath); });
    Widget::load(element, path);
    if (const TiXmlElement* text = element.FirstChildElement("text")) {
        if (const char* font = text->Attribute("font"))
            setFont(FontMan::instance()->loadResource(BoostExt::resolvePath(path, font).c_str()));
        if (const char* color = text->Attribute("color"))
            setColor(parseHexColor(color, 0xFF000000u));
        if (text->Attribute("interval_mul"))
            setIntervalMul(TiXmlExt::readAttrChecked<float>(text, "interval_mul"));
        if (text->Attribute("multiline"))
            setMultiLine(TiXmlExt::readAttrChecked<bool>(text, "multiline"));
    }
    if (const TiXmlElement* material = element.FirstChildElement("material")) {
        const std::string src = TiXmlExt::readAttrChecked<std::string>(material, "src");
        getSceneText().setMaterial(MaterialMan::instance()->loadResource(BoostExt::resolvePath(path, src.c_str()).c_str()));
    }
}

// Settings

void EditBox::setText(const std::wstring& text)
{
    if (text == text_)
        return;
    const std::wstring old = text_;
    text_ = text;
    // With the cursor at 0, validateText trims from the end: if four characters fit, "abcdef"
    // becomes "abcd".
    cursorPos_ = 0;
    validateText();
    if (text_ != old) {
        refreshTextLinesInfo();
        columnStale_ = true;
        markDirty();
    }
}

void EditBox::setFont(Font* font)
{
    if (font != font_) {
        font_ = font;
        markDirty();
    }
}

void EditBox::setColor(uint32_t color)
{
    if (color != color_) {
        color_ = color;
        markDirty();
    }
}

void EditBox::setIntervalMul(float intervalMul)
{
    if (intervalMul != intervalMul_) {
        intervalMul_ = intervalMul;
        markDirty();
    }
}

void EditBox::setMultiLine(bool multiLine)
{
    multiLine_ = multiLine;
}

// Layout

std::optional<float> EditBox::wrapWidth() const
{
    if (isWidthFromContent())
        return std::nullopt;
    return static_cast<float>(static_cast<unsigned>(getWidth()));
}

float EditBox::lineHeight() const
{
    return font_ ? font_->getLineHeight() * intervalMul_ : 0.0f;
}

// Needs a font: refreshTextLinesInfo returns early without one, before charX or closestOnLine can
// run.
float EditBox::charX(int index) const
{
    return font_->getCharPosition(text_, static_cast<size_t>(index), kCaret, false, wrapWidth(), lineHeight()).x;
}

// Removes one character per pass until the text fits or is empty, starting with the one before the
// cursor, which after insert is the one just typed. Typing x at 2 in a full "abcd" gives "abxcd"
// with the cursor at 3; erasing index 2 restores "abcd" and cursor 2. Without a font, or with both
// sizes taken from the content, nothing is limited.
void EditBox::validateText()
{
    const bool widthFixed = !isWidthFromContent();
    const bool heightFixed = !isHeightFromContent();
    if (font_ && (widthFixed || heightFixed)) {
        const float width = static_cast<float>(getWidth());
        const float height = static_cast<float>(getHeight());
        while (!text_.empty()) {
            const Vector2 size = font_->measureText(text_, false, nullptr, wrapWidth(), lineHeight());
            const Vector2 end = font_->getCharPosition(text_, text_.size(), kCaret, false, wrapWidth(), lineHeight());
            // A single-line text must end on the first line, at y 0. The strict last test also
            // looks at where the cursor would stand after the text: an end at y 40 in a box 40
            // high is refused, even if the measured text itself is not too tall.
            const bool fits = (multiLine_ || end.y == 0.0f) && (!widthFixed || size.x <= width) &&
                              (!heightFixed || size.y <= height) && (!(widthFixed && heightFixed) || end.y < height);
            if (fits)
                break;
            if (cursorPos_ > 0) {
                text_.erase(static_cast<size_t>(cursorPos_ - 1), 1);
                --cursorPos_;
            } else {
                // Nothing lies before the cursor: the end goes instead.
                text_.pop_back();
            }
        }
    }
    DEBUG_CHECK(cursorPos_ <= static_cast<int>(text_.length()));
}

int EditBox::closestOnLine(uint32_t start, uint32_t count) const
{
    int best = static_cast<int>(start);
    float bestDistance = 3.4028235e38f;
    // The bound is inclusive so that the place after the last character counts. For start 5 and
    // count 3 it tries 5 to 8; with x at 0, 10, 20 and 30 and a preferred column of 14, the result
    // is 6. On a tie the earlier index stays, as the comparison is strict.
    for (uint32_t i = start; i <= start + count; ++i) {
        const float distance = std::fabs(charX(static_cast<int>(i)) - preferredColumn_);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

void EditBox::refreshTextLinesInfo()
{
    if (!font_) {
        numTextLines_ = 1;
        currentLine_ = 0;
        upTarget_ = 0;
        downTarget_ = 0;
        return;
    }
    std::vector<Font::LineInfo> lines;
    font_->measureText(text_, false, &lines, wrapWidth(), lineHeight());
    // The place after a final newline needs a line of its own, as does empty text, so that the
    // cursor has a line to be on: "ab\n" gains one starting at 3.
    if (lines.empty() || text_.back() == L'\n') {
        Font::LineInfo last;
        last.start = static_cast<uint32_t>(text_.size());
        lines.push_back(last);
    }
    numTextLines_ = static_cast<int>(lines.size());
    DEBUG_CHECK(numTextLines_ > 0);
    currentLine_ = 0;
    for (int i = numTextLines_ - 1; i >= 0; --i)
        if (static_cast<int>(lines[static_cast<size_t>(i)].start) <= cursorPos_) {
            currentLine_ = i;
            break;
        }
    // Measured anew after edits and sideways moves but not after up or down, so a trip through a
    // short line returns to the original column.
    if (columnStale_) {
        preferredColumn_ = charX(cursorPos_);
        columnStale_ = false;
    }
    const auto& line = [&](int i) -> const Font::LineInfo& { return lines[static_cast<size_t>(i)]; };
    upTarget_ = currentLine_ > 0 ? closestOnLine(line(currentLine_ - 1).start, line(currentLine_ - 1).count)
                                 : cursorPos_;
    downTarget_ = currentLine_ + 1 < numTextLines_
                      ? closestOnLine(line(currentLine_ + 1).start, line(currentLine_ + 1).count)
                      : cursorPos_;
}

// Input

void EditBox::insert(wchar_t character)
{
    // The old text tells whether validateText took the character back; then nothing is redrawn or
    // reported.
    const std::wstring old = text_;
    text_.insert(static_cast<size_t>(cursorPos_), 1, character);
    ++cursorPos_;
    validateText();
    if (text_ != old) {
        columnStale_ = true;
        markDirty();
        notifyChanged();
    }
}

bool EditBox::onChar(int code)
{
    if (code == kBackspace) {
        if (cursorPos_ > 0 && cursorPos_ <= static_cast<int>(text_.length())) {
            text_.erase(static_cast<size_t>(cursorPos_ - 1), 1);
            --cursorPos_;
            columnStale_ = true;
            markDirty();
            notifyChanged();
        }
        return true;
    }
    if (code == kEnter) {
        if (!multiLine_)
            return false;
        insert(L'\n');
        return true;
    }
    const auto character = static_cast<wchar_t>(static_cast<uint16_t>(code));
    if (allowedCharacters_.find(character) == std::wstring::npos)
        return false;
    insert(character);
    return true;
}

bool EditBox::onKeyDown(int code)
{
    const int length = static_cast<int>(text_.length());
    switch (code) {
    case kEnd:
        cursorPos_ = length;
        break;
    case kHome:
        cursorPos_ = 0;
        break;
    case kLeft:
        if (cursorPos_ > 0)
            --cursorPos_;
        break;
    case kRight:
        if (cursorPos_ < length)
            ++cursorPos_;
        break;
    case kUp:
        // The targets can go stale with a cursor move or an edit, so they are worked out just
        // before use.
        refreshTextLinesInfo();
        if (currentLine_ > 0) {
            --currentLine_;
            cursorPos_ = upTarget_;
        }
        markDirty();
        return true;
    case kDown:
        refreshTextLinesInfo();
        if (currentLine_ + 1 < numTextLines_) {
            ++currentLine_;
            cursorPos_ = downTarget_;
        }
        markDirty();
        return true;
    case kDelete:
        if (cursorPos_ < length) {
            text_.erase(static_cast<size_t>(cursorPos_), 1);
            columnStale_ = true;
            markDirty();
            notifyChanged();
        }
        return true;
    default:
        return false;
    }
    // Reached by End, Home, left and right, which set a new column for later up and down moves.
    columnStale_ = true;
    markDirty();
    return true;
}

bool EditBox::onMouseLeftButtonDown(int, int)
{
    getGuiManager().setFocusedWidget(this);
    markDirty();
    return true;
}

bool EditBox::hitTest(int x, int y)
{
    if (!font_)
        return false;
    const int left = getAbsoluteX();
    const int width = isWidthFromContent() ? static_cast<int>(getSceneText().getWidth()) : getWidth();
    const int top = getAbsoluteY() - static_cast<int>(font_->getAscender());
    // Both edges count as inside: left 10 and width 100 take x from 10 to 110.
    return x >= left && x <= left + width && y >= top && y <= top + static_cast<int>(font_->getLineHeight());
}

// Focus and keyboard layout

void EditBox::onFocusGained()
{
    DEBUG_CHECK(!focused_);
    focused_ = true;
    // Read before the next line replaces it, so that onFocusLost can put it back.
    savedKeyboardLayout_ = PlatformSpecific::getKeyboardLayout();
    PlatformSpecific::setKeyboardLayout(getGuiManager().getKeyboardLayout());
    markDirty();
}

void EditBox::onFocusLost()
{
    DEBUG_CHECK(focused_);
    focused_ = false;
    PlatformSpecific::setKeyboardLayout(savedKeyboardLayout_);
    markDirty();
}

void EditBox::onKeyboardLayoutChangeImpl(const std::string&, const std::string& newLayoutCode)
{
    DEBUG_CHECK(getGuiManager().getKeyboardLayout() == newLayoutCode);
    // A box without focus leaves the system layout alone; it takes the manager's layout in
    // onFocusGained.
    if (focused_ && !PlatformSpecific::setKeyboardLayout(newLayoutCode))
        LOG_MESSAGE(3, "%s: failed to set keyboard layout \"%s\"!",
                    resource_man_detail::typeName(typeid(*this)).c_str(), newLayoutCode.c_str());
}

// Update

void EditBox::updateImpl(double, bool wasDirty)
{
    SceneText& text = getSceneText();
    DEBUG_CHECK(!isVisible() || text.isVisible());
    DEBUG_CHECK(cursorObject_);
    syncTextSize(*this, text, wasDirty);
    if (wasDirty && font_) {
        text.setFont(font_);
        text.setIntervalMul(intervalMul_);
        text.setText(text_, color_);
        cursorObject_->setFont(font_);
        cursorObject_->setText(std::wstring(1, kCaret), color_);
        const Vector2 at =
            font_->getCharPosition(text_, static_cast<size_t>(cursorPos_), kCaret, false, wrapWidth(), lineHeight());
        cursorObject_->setPosition(at.x, at.y, 0.0f);
    }
    const Timer* timer = Timer::instance();
    // Without a timer the time stays 0, which falls in the shown half. The blink is set on every
    // update, dirty or not: at 1.3 seconds the remainder is 0.3 and the cursor hides.
    const float time = timer ? static_cast<float>(timer->getTime()) : 0.0f;
    cursorObject_->setVisible(getGuiManager().getFocusedWidget() == this &&
                              std::fmod(time, kBlinkPeriod) < kBlinkShown);
}

}  // namespace Gui
