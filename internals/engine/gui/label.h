#pragma once
// The widget that shows one text, a line or a wrapped block, in a font, a
// colour and an alignment, drawn by a text node of its manager's 2D scene.
// Its text is either a key the manager's localizer turns into the shown
// text, or a wide text shown unchanged; setting one keeps the other, and
// the last one set is shown.  Without a font it shows nothing.
//
// Every change marks the widget dirty and reaches the text node at the next
// update.  When the width (height) follows the content, the update reads
// the node's laid-out size before it hands the node the new text, so a
// changed text settles on its new size within two updates.
//
// A label never takes the pointer: its hit test is always false, so pointer
// events reach the widgets behind it.  Tag "label".
//
// Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/gui/widget.h"

class Font;
class SceneText;

namespace Gui {

class Label : public Widget {
public:
    // Makes its text node in the manager's scene (named after the id's group
    // text, empty without id) with "materials/quad_tex": no font, opaque
    // black, centred both ways, interval multiplier 1.
    explicit Label(GuiManager& manager, const std::optional<WidgetId>& id = std::nullopt);
    // The same on a text node the caller made.
    Label(GuiManager& manager, const std::optional<WidgetId>& id, SceneText* node);
    ~Label() override;

    // Its template first, the common attributes, then "align" (hor, vert),
    // "text" (font, color, interval_mul and the key as content) and
    // "material" (src required).  A bad alignment word throws
    // ExceptionXml_BadValueFormat.
    void load(const TiXmlElement& element, const std::string& path);

    // A key shown through the localizer; nothing happens when the label
    // shows this key already.
    void setText(const std::string& key);
    // A text shown as it is; nothing happens when the label shows it already.
    void setText(const std::wstring& text);
    // Each marks the widget dirty only when the value changes.
    void setColor(uint32_t argb);
    void setFont(Font* font);
    void setIntervalMul(float intervalMul);
    void setHorAlign(int align);
    void setVertAlign(int align);
    void setAlign(int horAlign, int vertAlign);

    // The key (or UTF-8 text) as stored, whichever text is shown.
    const std::string& getText() const { return utf8Text_; }
    const std::wstring& getWideText() const { return wideText_; }
    bool isKeyShown() const { return isKey_; }
    uint32_t getColor() const { return color_; }
    Font* getFont() const { return font_; }
    float getIntervalMul() const { return intervalMul_; }
    int getHorAlign() const { return horAlign_; }
    int getVertAlign() const { return vertAlign_; }
    SceneText& getSceneText() const;

    bool hitTest(int x, int y) override { return false; }
    // The stored key measured in the font (not localized, without the
    // interval multiplier); 0 without a font.  The height wraps at the
    // widget's width when the width is fixed.
    int getWidthFromContent() override;
    int getHeightFromContent() override;

protected:
    void updateImpl(double dt, bool wasDirty) override;

private:
    // Stores the value and marks the widget dirty when it differs.
    template <class T>
    void change(T& field, const T& value)
    {
        if (field != value) {
            field = value;
            markDirty();
        }
    }

    Font* font_ = nullptr;
    uint32_t color_ = 0xFF000000u;
    bool isKey_ = false;
    std::string utf8Text_;
    std::wstring wideText_;
    int horAlign_ = 1;
    int vertAlign_ = 1;
    float intervalMul_ = 1.0f;
};

}  // namespace Gui
