// Labels: texts by key or as given, through the localizer, their content
// measures and two-frame settling, colours read as hexadecimal, alignments,
// and their indifference to the pointer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/font.h"
#include "engine/gui/alignment.h"
#include "engine/gui/gui_exception.h"
#include "engine/gui/hex_color.h"
#include "engine/gui/label.h"
#include "engine/gui/localizer.h"
#include "engine/gui/renderable_resource.h"
#include "engine/gui/renderable_widget.h"
#include "engine/scene_text.h"
#include "widget_fixture.h"

namespace {

using Gui::Label;

// Most tests here load a label from a layout string, step frames with update() and then compare
// three things: the label's own values, its content measures and the scene text it drives.
// Expected widths come from the same font the layouts name, so no test depends on the font's pixel
// sizes. The tests of colour words and alignment words stand apart from the fixture and pin the
// parsing rules that the layout cases lean on.
class LabelTest : public WidgetFixture {
protected:
    // Layouts name this font as ../fonts/small.font, relative to gui/, while the manager takes the
    // name without extension. Both must reach the same resource, because getFont() is compared
    // with it by pointer.
    Font* font() { return FontMan::instance()->findOrLoadResource("fonts/small"); }
    // Cut to whole pixels, because the label's widths it is compared with are integers.
    int measuredWidth(const std::wstring& text) { return static_cast<int>(font()->measureText(text, true).x); }
};

TEST(HexColor, ReadsAtMostEightDigitsAfterBlanksAndAPrefix)
{
    struct Case {
        const char* text;
        uint32_t expected;
    };
    // None of the readable cases gives opaque black, so getting it back proves that nothing was
    // read.
    const uint32_t preset = 0xFF000000u;
    // Reading stops at the first character that is no hex digit, so "12zz" gives 0x12. "0xZ" still
    // counts as read and gives 0, while "zz", a sign or blanks alone give the preset.
    const Case cases[] = {
        {"FFFF0000", 0xFFFF0000u},
        {"ff00ff80", 0xFF00FF80u},
        {"FF0000", 0x00FF0000u},  // no alpha byte: transparent
        {"  \t0xA0B0C0D0", 0xA0B0C0D0u},
        {"0X1", 0x1u},
        {"123456789", 0x12345678u},  // digits past the eighth are ignored
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFF", 0xFFFFFFFFu},
        {"12zz", 0x12u},
        {"0xZ", 0x0u},
        {"", preset},
        {"zz", preset},
        {"-1", preset},
        {"  ", preset},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Gui::parseHexColor(c.text, preset), c.expected) << '"' << c.text << '"';
    // A null pointer counts as nothing to read and returns the preset.
    EXPECT_EQ(Gui::parseHexColor(nullptr, 7u), 7u);
    EXPECT_EQ(Gui::parseHexColor(std::string("80FFFFFF"), 7u), 0x80FFFFFFu);
}

TEST(Alignment, WordsAreExactAndOthersAreBadValues)
{
    const char* hor[] = {"left", "center", "right"};
    const char* vert[] = {"top", "center", "bottom"};
    // The index is also the expected number: 0 for left or top, 1 for center, 2 for right or
    // bottom. Checking both directions keeps words and numbers in step.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Gui::alignHorizFromString(hor[i]), i);
        EXPECT_EQ(Gui::alignVertFromString(vert[i]), i);
        EXPECT_EQ(Gui::alignHorizToString(i), hor[i]);
        EXPECT_EQ(Gui::alignVertToString(i), vert[i]);
    }
    // Words are matched as they stand: a capital letter, a trailing blank or an empty string is
    // refused, not corrected.
    for (const char* bad : {"Center", "top ", "", "middle"})
        EXPECT_THROW(Gui::alignHorizFromString(bad), Gui::ExceptionXml_BadValueFormat) << bad;
    EXPECT_THROW(Gui::alignVertFromString("left"), Gui::ExceptionXml_BadValueFormat);
    // Numbers without a word give an empty string instead of an exception, and reading that string
    // back would throw.
    EXPECT_EQ(Gui::alignHorizToString(3), "");
}

TEST_F(LabelTest, LayoutElementsAndTheirFailures)
{
    // The template gives font, colour and horizontal alignment. The label below overrides only the
    // colour and adds the vertical alignment, so the font and the 2 for "right" can only come from
    // here.
    fs.write("gui/looks.xml", "<looks><templates><big><text font=\"../fonts/small.font\" color=\"FF102030\"/>"
                              "<align hor=\"right\"/></big></templates></looks>");
    load("<label id=\"a\" template=\"looks.xml#big\"><align vert=\"bottom\"/>"
         "<text interval_mul=\"1.5\" color=\"FF0000\">greeting</text></label>"
         "<label id=\"plain\"/>");
    EXPECT_FALSE(loadFailed());
    Label* a = find<Label>("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getFont(), font());
    EXPECT_EQ(a->getColor(), 0x00FF0000u) << "six digits: transparent red";
    EXPECT_EQ(a->getHorAlign(), 2);
    EXPECT_EQ(a->getVertAlign(), 2);
    EXPECT_FLOAT_EQ(a->getIntervalMul(), 1.5f);
    EXPECT_EQ(a->getText(), "greeting");
    // Colour and text reach the scene text during a frame, so they are read from it only after
    // this update.
    update();
    EXPECT_EQ(a->getSceneText().getColor(), 0x00FF0000u);
    EXPECT_EQ(a->getSceneText().getText(), L"greeting");

    // A label without elements starts with opaque black and is centred both ways.
    Label* plain = find<Label>("plain");
    EXPECT_EQ(plain->getColor(), 0xFF000000u);
    EXPECT_EQ(plain->getHorAlign(), 1);
    EXPECT_EQ(plain->getVertAlign(), 1);

    struct Case {
        const char* layout;
        const char* exceptionClass;
    };
    const Case cases[] = {
        {"<label><align hor=\"Center\"/></label>", "ExceptionXml_BadValueFormat"},
        {"<label><align vert=\"middle\"/></label>", "ExceptionXml_BadValueFormat"},
        {"<label><text interval_mul=\"wide\"/></label>", "ExceptionXml_BadValueFormat"},
        {"<label><material/></label>", "ExceptionXml_RequiredAttributeMissing"},
        {"<label template=\"looks.xml#none\"/>", "ExceptionXml_TemplateNotFound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // Without clearing, an exception logged by an earlier case could satisfy the check of this
        // one.
        log.clear();
        load(c.layout);
        EXPECT_TRUE(failedWith(c.exceptionClass));
    }
}

TEST_F(LabelTest, WithoutAFontNothingIsShownAndNothingMeasured)
{
    load("<label id=\"a\"><text>hello</text></label>");
    Label* a = find<Label>("a");
    // Three frames are more than a text with a font needs to settle, so the zeros below are final
    // and not just early.
    update(3);
    EXPECT_EQ(a->getSceneText().getText(), L"");
    EXPECT_EQ(a->getWidth(), 0);
    EXPECT_EQ(a->getWidthFromContent(), 0);
    EXPECT_EQ(a->getHeightFromContent(), 0);
}

TEST_F(LabelTest, TextsChangeOnlyWhenTheyDifferAndTheFlagSaysWhichIsShown)
{
    load("<label id=\"a\"><text font=\"../fonts/small.font\">key</text></label>");
    Label* a = find<Label>("a");
    // The label must be clean first, or the later checks of the dirty flag would say nothing about
    // setText().
    update(3);
    ASSERT_FALSE(a->isDirty());
    // A narrow string is a key for the localizer and a wide string is shown as given. Each is
    // stored separately, with a flag telling which one is in use.
    a->setText(std::string("key"));
    EXPECT_FALSE(a->isDirty()) << "the same key again";
    a->setText(std::wstring(L"wide"));
    EXPECT_TRUE(a->isDirty());
    update(3);
    EXPECT_EQ(a->getSceneText().getText(), L"wide");
    a->setText(std::wstring(L"wide"));
    EXPECT_FALSE(a->isDirty());
    // The old key is shown again: the flag changed, not the key.
    a->setText(std::string("key"));
    EXPECT_TRUE(a->isDirty());
    update(3);
    EXPECT_EQ(a->getSceneText().getText(), L"key");
    // Going back to the key leaves the wide text stored, so comparing only the stored strings
    // would miss the switch.
    EXPECT_EQ(a->getWideText(), L"wide");
}

TEST_F(LabelTest, AWidthFollowingTheTextSettlesWithinTwoFrames)
{
    load("<label id=\"a\"><text font=\"../fonts/small.font\">Hi</text></label>");
    Label* a = find<Label>("a");
    update(3);
    const int shortWidth = a->getWidth();
    EXPECT_EQ(shortWidth, measuredWidth(L"Hi"));
    // Frame one hands the longer line to the scene text but keeps the width of "Hi", frame two
    // takes the new width, and frame three finds nothing left to change and leaves the label
    // clean.
    a->setText(std::string("A much longer line"));
    update();
    EXPECT_EQ(a->getWidth(), shortWidth) << "the first frame reads the size of the text shown before";
    update();
    EXPECT_EQ(a->getWidth(), measuredWidth(L"A much longer line"));
    update();
    EXPECT_FALSE(a->isDirty());

    // A fixed width wraps the text and measures its height at that width.
    load("<label id=\"b\"><size width=\"60\"/><text font=\"../fonts/small.font\">one two three four</text>"
         "</label>");
    Label* b = find<Label>("b");
    update(3);
    EXPECT_EQ(b->getWidth(), 60);
    // The fixed width is passed on to the scene text, which breaks its lines there.
    EXPECT_FLOAT_EQ(b->getSceneText().getWidth(), 60.0f);
    const int oneLine = static_cast<int>(font()->measureText(L"one", true).y);
    // More than twice the height of one line means that the four words were wrapped and the height
    // was measured at width 60.
    EXPECT_GT(b->getHeightFromContent(), 2 * oneLine);
    EXPECT_EQ(b->getHeight(), static_cast<int>(b->getSceneText().getHeight()));
}

// Shows every key in brackets.
class BracketLocalizer : public Gui::Localizer {
public:
    // Characters are widened one by one, which is enough for the plain ASCII keys used here. The
    // brackets make the shown text wider than its key, so the two widths can be told apart.
    std::wstring localize(const std::string& key) override { return L"[[" + std::wstring(key.begin(), key.end()) + L"]]"; }
};

TEST_F(LabelTest, TheLocalizerShapesTheShownTextButNotTheMeasures)
{
    // A manager keeps the localizer current when it is made.
    const IntrusivePtr<Gui::Localizer> previous = Gui::defaultLocalizer;
    Gui::setLocalizer(IntrusivePtr<Gui::Localizer>(new BracketLocalizer()));
    load("<label id=\"a\"><text font=\"../fonts/small.font\">key</text></label>");
    // Put back before the frames run, so that other tests don't get the brackets. The label still
    // shows them, because its manager took the localizer during load().
    Gui::setLocalizer(previous);
    Label* a = find<Label>("a");
    update(3);
    EXPECT_EQ(a->getSceneText().getText(), L"[[key]]");
    // The content measure is made from the raw key, while the widget's width follows the text on
    // screen, brackets included.
    EXPECT_EQ(a->getWidthFromContent(), measuredWidth(L"key"));
    EXPECT_EQ(a->getWidth(), measuredWidth(L"[[key]]"));
}

TEST_F(LabelTest, ALabelNeverTakesThePointerFromTheWidgetBehind)
{
    solid("pic", 100, 40);
    load("<label id=\"a\"><text font=\"../fonts/small.font\">over the picture</text></label>");
    auto* pic = new Gui::RenderableWidget(*gui, Gui::WidgetId("pic"));
    Gui::RenderableResource::create("gui/pic.png")->applyTo(*pic);
    gui->getRootWidget().addChild(pic);
    // The label lies above the picture.
    Label* a = find<Label>("a");
    // The label is taken out and added again to move it to the end of the children. The false has
    // to leave it alive, since the same pointer goes back in on the next line.
    gui->getRootWidget().removeChild(a, false);
    gui->getRootWidget().addChild(a);
    a->setPosition(0, 20);
    update(3);
    // The point is 10 pixels right of and below the label's corner and within the 100 by 40
    // picture. The label refuses the hit, so the search goes on to the picture.
    EXPECT_EQ(gui->getWidgetAt(10, 30), pic);
    EXPECT_FALSE(a->hitTest(10, 30));
}

}  // namespace
