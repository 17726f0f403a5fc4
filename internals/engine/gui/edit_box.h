#pragma once
// The text entry widget: a wide text drawn by the widget's text node and a
// blinking "|" cursor drawn by a child text node.  A left click gives it the
// keyboard focus (the cursor stays where it was); typed characters go in at
// the cursor when they are allowed and the text still fits the box; arrows,
// Home and End move the cursor (up and down by visual line, aiming at the
// column the cursor had when it last moved sideways); Backspace and Delete
// remove; Enter breaks the line in a multi-line box.  Every change made by
// typing is reported as onChanged of the edit box's id.
//
// The box limits the text, not a character count: while a size is fixed, a
// text that does not fit loses characters before the cursor (from its end
// when the cursor is at its start).
//
// While it has the focus the window system's keyboard layout is its GUI
// manager's; the layout that was active before comes back with the focus.
//
// Tag "editbox".  Main thread only.

#include <optional>
#include <string>

#include "engine/gui/widget.h"

class Font;
class SceneText;

namespace Gui {

class EditBox : public Widget {
public:
    // The characters edit boxes accept unless their GUI manager has a set of
    // its own: the 95 printable ASCII characters.
    static std::wstring& allowedCharacters;

    explicit EditBox(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    ~EditBox() override;

    // Its template (which may name another), the common attributes, then the
    // "text" and "material" children.  The box starts empty.
    void load(const TiXmlElement& element, const std::string& path);

    // Replaces the text without reporting a change: the cursor goes to its
    // start, and a text too long for a fixed box is cut from its end.  The
    // same text changes nothing, not even the cursor.
    void setText(const std::wstring& text);
    const std::wstring& getText() const { return text_; }

    // Without a font nothing is drawn and nothing is hit.
    void setFont(Font* font);
    Font* getFont() const { return font_; }
    // ARGB of the text and the cursor.
    void setColor(uint32_t color);
    uint32_t getColor() const { return color_; }
    void setIntervalMul(float intervalMul);
    // Whether Enter breaks the line and the text may take several lines.
    void setMultiLine(bool multiLine);
    bool isMultiLine() const { return multiLine_; }

    int getCursorPos() const { return cursorPos_; }
    // Visual lines and the cursor's line, as of the last line refresh.
    int getNumTextLines() const { return numTextLines_; }
    int getCurrentLine() const { return currentLine_; }
    SceneText& getCursorObject() const { return *cursorObject_; }
    SceneText& getSceneText() const;
    const std::wstring& getAllowedCharacters() const { return allowedCharacters_; }

    // Cuts the text until it fits the box; nothing while both sizes follow
    // the text.
    void validateText();
    // Lays the text out again: the number of lines, the cursor's line, the
    // preferred column when stale, and where Up and Down would take the
    // cursor.
    void refreshTextLinesInfo();

    bool hitTest(int x, int y) override;
    bool onMouseLeftButtonDown(int x, int y) override;
    // End, Home, the arrows and Delete (window key codes) answer true even
    // when nothing changes; other keys false.
    bool onKeyDown(int code) override;
    // Backspace (8) answers true; Enter (13) false in a single-line box;
    // another character true when it is allowed.
    bool onChar(int code) override;

protected:
    void updateImpl(double dt, bool wasDirty) override;
    void onFocusGained() override;
    void onFocusLost() override;
    void onKeyboardLayoutChangeImpl(const std::string& oldLayout, const std::string& newLayout) override;

private:
    // The width text wraps at: the widget's, while it does not follow the
    // text.
    std::optional<float> wrapWidth() const;
    float lineHeight() const;
    float charX(int index) const;
    // The index of the line whose character x lies closest to the preferred
    // column.
    int closestOnLine(uint32_t start, uint32_t count) const;
    // Inserts at the cursor and fits; reports when the text changed.
    void insert(wchar_t character);

    SceneText* cursorObject_ = nullptr;
    std::wstring allowedCharacters_;
    Font* font_ = nullptr;
    uint32_t color_ = 0xFF000000u;
    float intervalMul_ = 1.0f;
    bool multiLine_ = false;
    std::wstring text_;
    int numTextLines_ = 1;
    int cursorPos_ = 0;
    int currentLine_ = 0;
    int upTarget_ = 0;
    int downTarget_ = 0;
    bool columnStale_ = true;
    float preferredColumn_ = 0.0f;
    bool focused_ = false;
    std::string savedKeyboardLayout_;
};

}  // namespace Gui
