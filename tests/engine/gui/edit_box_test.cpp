// Edit boxes over the sample face without a device: typing and its limits,
// cursor keys across wrapped lines, the hit band, the blinking cursor, the
// keyboard layout switched with the focus, and the layout element.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/font_man.h"
#include "engine/gui/edit_box.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/platform_specific.h"
#include "engine/gui/test_widget.h"
#include "engine/gui/widget_reactions.h"
#include "engine/scene_text.h"
#include "engine/timer.h"
#include "widget_fixture.h"

namespace {

// A clock the test sets.
class ManualTimer : public Timer {
public:
    void reset() override {}
    double getTime() const override { return time; }
    int32_t getCounter() const override { return 0; }
    double tick() override { return 0.0; }
    double time = 0.0;
};

class EditBoxTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        font_ = FontMan::instance()->findOrLoadResource("fonts/small");
        ASSERT_NE(font_, nullptr);
        timer_ = new ManualTimer;
        Timer::setInstance(timer_);
        empty();
        auto changed = [this] { ++changes_; };
        gui->attachWidgetCallback(Gui::WidgetId("name"), new Gui::WidgetChangedReaction<decltype(changed)>(changed),
                                  true);
        ASSERT_TRUE(Gui::PlatformSpecific::setKeyboardLayout(Gui::PlatformSpecific::kDefaultKeyboardLayout));
    }
    void TearDown() override
    {
        gui.reset();
        Timer::setInstance(nullptr);
        WidgetFixture::TearDown();
    }

    // A box at (100, 200); a negative size follows the text.
    Gui::EditBox* box(int width = -1, int height = -1, bool multiLine = false)
    {
        auto* b = new Gui::EditBox(*gui, Gui::WidgetId("name"));
        b->setFont(font_);
        b->setPosition(100, 200);
        if (width >= 0) {
            b->setWidthFromContent(false);
            b->setWidth(width);
        }
        if (height >= 0) {
            b->setHeightFromContent(false);
            b->setHeight(height);
        }
        b->setMultiLine(multiLine);
        gui->addWidget(b);
        return b;
    }
    void type(Gui::EditBox* b, const std::wstring& text)
    {
        for (wchar_t c : text)
            b->onChar(c);
    }
    float advance(wchar_t c) { return font_->getCharAdvance(c); }
    int step() const { return static_cast<int>(std::floor(font_->getLineHeight() + 0.5f)); }

    Font* font_ = nullptr;
    ManualTimer* timer_ = nullptr;
    int changes_ = 0;
};

TEST_F(EditBoxTest, KeysAndCharactersAnswerAndReportAsTheTableSays)
{
    Gui::EditBox* b = box();
    EXPECT_EQ(b->getAllowedCharacters(), Gui::EditBox::allowedCharacters);
    EXPECT_EQ(Gui::EditBox::allowedCharacters.size(), 95u);

    struct Case {
        bool isChar;
        int code;
        bool answer;
        const wchar_t* text;
        int cursor;
        int changes;
    };
    const Case cases[] = {
        {false, 35, true, L"", 0, 0},    // End, Home, arrows and Delete answer true on an empty text
        {false, 36, true, L"", 0, 0},
        {false, 37, true, L"", 0, 0},
        {false, 38, true, L"", 0, 0},
        {false, 39, true, L"", 0, 0},
        {false, 40, true, L"", 0, 0},
        {false, 46, true, L"", 0, 0},
        {false, 65, false, L"", 0, 0},   // any other key
        {true, 8, true, L"", 0, 0},      // Backspace at 0
        {true, 'a', true, L"a", 1, 1},
        {true, 'c', true, L"ac", 2, 2},
        {false, 37, true, L"ac", 1, 2},  // Left, then typing goes in at the cursor
        {true, 'b', true, L"abc", 2, 3},
        {true, 0xE9, false, L"abc", 2, 3},  // an accented letter
        {true, 9, false, L"abc", 2, 3},     // Tab
        {true, 13, false, L"abc", 2, 3},    // Enter in a single-line box
        {false, 35, true, L"abc", 3, 3},
        {false, 46, true, L"abc", 3, 3},    // Delete at the end
        {true, 8, true, L"ab", 2, 4},
        {false, 36, true, L"ab", 0, 4},
        {false, 46, true, L"b", 0, 5},
    };
    for (const Case& c : cases) {
        const bool answer = c.isChar ? b->onChar(c.code) : b->onKeyDown(c.code);
        EXPECT_EQ(answer, c.answer) << c.code;
        EXPECT_EQ(b->getText(), c.text) << c.code;
        EXPECT_EQ(b->getCursorPos(), c.cursor) << c.code;
        EXPECT_EQ(changes_, c.changes) << c.code;
    }
}

TEST_F(EditBoxTest, AFixedBoxKeepsItsTextInsideAndAFreeBoxGrows)
{
    const float w = advance(L'w');
    Gui::EditBox* fixed = box(static_cast<int>(5 * w) + 1);
    type(fixed, L"wwwwwww");
    EXPECT_EQ(fixed->getText(), L"wwwww");
    EXPECT_EQ(changes_, 5);
    // A second word would wrap onto a line the single-line box does not have.
    Gui::EditBox* narrow = box(static_cast<int>(2 * w + advance(L' ')) + 1);
    type(narrow, L"ww w");
    EXPECT_EQ(narrow->getText(), L"ww ");
    EXPECT_EQ(changes_, 8);

    Gui::EditBox* free = box();
    const std::wstring longText(120, L'w');
    type(free, longText);
    EXPECT_EQ(free->getText(), longText);
    gui->update(0.0);  // the size is read before the text is applied
    gui->update(0.0);
    EXPECT_GE(free->getWidth(), static_cast<int>(100 * w));

    // A box of two lines takes no third, not even an empty one.
    Gui::EditBox* twoLines = box(200, 2 * step(), true);
    type(twoLines, L"a\rb\r");
    EXPECT_EQ(twoLines->getText(), L"a\nb");
}

TEST_F(EditBoxTest, TextThatCannotFitIsCutFromItsEndWhenNothingLiesBeforeTheCursor)
{
    const float w = advance(L'w');
    Gui::EditBox* b = box(static_cast<int>(5 * w) + 1);
    b->setText(L"wwwwwwwwww");
    EXPECT_EQ(b->getText(), L"wwwww");
    EXPECT_EQ(b->getCursorPos(), 0);

    // The box shrinks; Home, then a typed letter: the letter goes, then the
    // end of the old text.
    b->setWidth(static_cast<int>(3 * w) + 1);
    b->onKeyDown(36);
    EXPECT_TRUE(b->onChar('w'));
    EXPECT_EQ(b->getText(), L"www");
    EXPECT_EQ(b->getCursorPos(), 0);
}

TEST_F(EditBoxTest, SetTextMovesTheCursorOnlyForANewTextAndReportsNothing)
{
    Gui::EditBox* b = box();
    b->setText(L"hello");
    b->onKeyDown(35);
    b->setText(L"hello");
    EXPECT_EQ(b->getCursorPos(), 5);
    b->setText(L"world");
    EXPECT_EQ(b->getCursorPos(), 0);
    EXPECT_EQ(changes_, 0);
}

TEST_F(EditBoxTest, EnterInASingleLineBoxGoesOnToTheShortcuts)
{
    Gui::EditBox* b = box();
    auto* ok = new TestWidget(*gui, "ok", 0, 0, 10, 10, nullptr);
    gui->addWidget(ok);
    int clicks = 0;
    auto clicked = [&clicks] { ++clicks; };
    gui->attachWidgetCallback(Gui::WidgetId("ok"), new Gui::WidgetClickReaction<decltype(clicked)>(clicked), true);
    gui->registerButtonShortcut(1, 13, ok);
    gui->setFocusedWidget(b);
    EXPECT_TRUE(gui->onKeyEvent(2, 13));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(gui->onKeyEvent(2, 'x'));  // taken by the box
    EXPECT_EQ(b->getText(), L"x");
    EXPECT_EQ(clicks, 1);
}

TEST_F(EditBoxTest, EnterBreaksTheLineOfAMultiLineBoxAndTheCursorGetsAnEmptyLastLine)
{
    Gui::EditBox* b = box(-1, -1, true);
    type(b, L"ab");
    EXPECT_TRUE(b->onChar(13));
    EXPECT_EQ(b->getText(), L"ab\n");
    EXPECT_EQ(changes_, 3);
    b->refreshTextLinesInfo();
    EXPECT_EQ(b->getNumTextLines(), 2);
    EXPECT_EQ(b->getCurrentLine(), 1);
    // Up returns to the first line, Down to the empty one.
    b->onKeyDown(38);
    EXPECT_EQ(b->getCursorPos(), 0);
    b->onKeyDown(40);
    EXPECT_EQ(b->getCursorPos(), 3);

    // The cursor node stands at the start of the empty line.
    gui->update(0.0);
    const float x0 = -static_cast<float>(font_->getGlyphDesc(L'|')->left);
    EXPECT_EQ(b->getCursorObject().getPosition(), Vector3(x0, static_cast<float>(step()), 0.0f));
}

TEST_F(EditBoxTest, UpAndDownKeepTheColumnUntilTheCursorMovesSideways)
{
    // One word a line: three lines of seven letters and a space.
    const int width = static_cast<int>(7 * advance(L'x') + advance(L' ')) + 2;
    Gui::EditBox* b = box(width, -1, true);
    b->setText(L"xxxxxxx xxxxxxx xxxxxxx");
    ASSERT_EQ(b->getText(), L"xxxxxxx xxxxxxx xxxxxxx");
    b->refreshTextLinesInfo();
    ASSERT_EQ(b->getNumTextLines(), 3);

    b->onKeyDown(40);  // line 2, its start
    EXPECT_EQ(b->getCursorPos(), 8);
    for (int i = 0; i < 3; ++i)
        b->onKeyDown(39);
    EXPECT_EQ(b->getCursorPos(), 11);
    b->onKeyDown(38);
    EXPECT_EQ(b->getCursorPos(), 3);
    EXPECT_EQ(b->getCurrentLine(), 0);
    b->onKeyDown(40);
    EXPECT_EQ(b->getCursorPos(), 11);
    b->onKeyDown(40);
    EXPECT_EQ(b->getCursorPos(), 19);
    b->onKeyDown(40);  // no line below: stays
    EXPECT_EQ(b->getCursorPos(), 19);

    // Left in between: Down aims at the new column.
    b->onKeyDown(38);
    b->onKeyDown(37);
    EXPECT_EQ(b->getCursorPos(), 10);
    b->onKeyDown(40);
    EXPECT_EQ(b->getCursorPos(), 18);
    EXPECT_EQ(changes_, 0);
}

TEST_F(EditBoxTest, OnlyTheFirstLineIsHitAndAClickFocusesWithoutMovingTheCursor)
{
    Gui::EditBox* b = box(200, -1, true);
    type(b, L"first\rsecond");
    b->onKeyDown(36);
    gui->update(0.0);
    const int ascender = static_cast<int>(font_->getAscender());
    const int lineHeight = static_cast<int>(font_->getLineHeight());
    const int top = 200 - ascender;
    EXPECT_TRUE(b->hitTest(100, top));
    EXPECT_TRUE(b->hitTest(300, top + lineHeight));
    EXPECT_FALSE(b->hitTest(99, top));
    EXPECT_FALSE(b->hitTest(301, top));
    EXPECT_FALSE(b->hitTest(120, top - 1));
    EXPECT_FALSE(b->hitTest(120, top + step() + 2));  // the second line

    EXPECT_FALSE(gui->onMouseEvent(0, 120, top + step() + 2));
    EXPECT_EQ(gui->getFocusedWidget(), nullptr);
    EXPECT_TRUE(gui->onMouseEvent(0, 150, 195));
    EXPECT_EQ(gui->getFocusedWidget(), b);
    EXPECT_EQ(b->getCursorPos(), 0);
    // Keys go to the focused box.
    EXPECT_TRUE(gui->onKeyEvent(2, 'x'));
    EXPECT_EQ(b->getText(), L"xfirst\nsecond");

    // Without a font nothing is hit.
    b->setFont(nullptr);
    EXPECT_FALSE(b->hitTest(120, 195));
}

TEST_F(EditBoxTest, TheCursorBlinksOnTheFocusedBoxOnly)
{
    Gui::EditBox* b = box();
    Gui::EditBox* other = box();
    gui->setFocusedWidget(b);
    const struct {
        double time;
        bool shown;
    } cases[] = {{0.0, true}, {0.2, true}, {0.3, false}, {0.49, false}, {0.6, true}, {10.8, false}};
    for (const auto& c : cases) {
        timer_->time = c.time;
        gui->update(0.0);
        EXPECT_EQ(b->getCursorObject().isVisible(), c.shown) << c.time;
        EXPECT_FALSE(other->getCursorObject().isVisible()) << c.time;
    }
    gui->setFocusedWidget(nullptr);
    timer_->time = 0.1;
    gui->update(0.0);
    EXPECT_FALSE(b->getCursorObject().isVisible());
}

TEST_F(EditBoxTest, TheFocusSwitchesToTheGuiLayoutAndBack)
{
    Gui::EditBox* b = box();
    Gui::EditBox* other = box();
    struct Case {
        const char* active;
    } cases[] = {{"00000409"}, {"00000419"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Gui::PlatformSpecific::setKeyboardLayout(c.active));
        gui->setFocusedWidget(b);
        EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000409") << c.active;
        gui->setFocusedWidget(nullptr);
        EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), c.active);
    }
    // Moving between boxes restores the player's layout, then switches again;
    // a layout of the manager's own is used while a box is focused.
    gui->setKeyboardLayout(std::string("00000407"));
    gui->setFocusedWidget(b);
    gui->setFocusedWidget(other);
    EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000407");
    gui->setKeyboardLayout(std::nullopt);
    EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000409");
    gui->setFocusedWidget(nullptr);
    EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000419");

    // A layout that cannot be set, while a box is focused, is reported.
    gui->setFocusedWidget(b);
    gui->setKeyboardLayout(std::string("russian"));
    EXPECT_TRUE(log.contains("Gui::EditBox: failed to set keyboard layout \"russian\"!", 3));
    EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000409");
    gui->setFocusedWidget(nullptr);
    EXPECT_EQ(Gui::PlatformSpecific::getKeyboardLayout(), "00000419");
}

TEST_F(EditBoxTest, TheLayoutElementSetsFontColourAndLines)
{
    fs.write("gui/t.xml", "<templates><box><text multiline=\"1\" color=\"FF102030\"/></box></templates>");
    load("<editbox id=\"name\" template=\"t.xml#box\"><position x=\"5\" y=\"40\"/>"
         "<text font=\"../fonts/small.font\" interval_mul=\"1.5\">ignored</text></editbox>");
    auto* b = find<Gui::EditBox>("name");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getFont(), font_);
    EXPECT_EQ(b->getColor(), 0xFF102030u);
    EXPECT_TRUE(b->isMultiLine());
    EXPECT_EQ(b->getText(), L"");
    EXPECT_TRUE(b->hitTest(5, 40));  // empty and following its text: no wider than a line

    const struct {
        const char* layout;
        const char* failure;
    } failures[] = {
        {"<editbox><material/></editbox>", "ExceptionXml_RequiredAttributeMissing"},
        {"<editbox><text multiline=\"yes\"/></editbox>", "ExceptionXml_BadValueFormat"},
    };
    for (const auto& f : failures) {
        log.clear();
        load(f.layout);
        EXPECT_TRUE(failedWith(f.failure)) << f.layout;
        EXPECT_EQ(gui->getNumTopmostWidgets(), 0u) << f.layout;
    }
}

}  // namespace
