// The journal: records placed on pages, their fonts and elements, the hints
// on offer, saving and replaying, and the book overlay with its page buttons,
// tab and one-time prompts.

#include <tinyxml.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CorvelModel/inventory_model.h"
#include "CorvelView/GUI/Hud/hud_view.h"
#include "CorvelView/GameParameters/game_parameters.h"
#include "CorvelView/Journal/journal_page.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/LUA/lua_fsm/lua_fsm_man.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "overlay_fixture.h"
#include "save_folder.h"
#include "test_support/source_file.h"

namespace {

// Pages of 300 pixels with records 20 apart, labels and what follows them 5.
const char* const kSettings =
    "<journal_settings><left_page_top_left x=\"100\" y=\"80\"/><right_page_top_left x=\"600\" y=\"90\"/>"
    "<page_height height=\"300\"/><step_between_records step=\"20\"/><step_between_record_elements step=\"5\"/>"
    "<tutorial_step_between_records step=\"10\"/><tutorial_page_height height=\"200\"/>"
    "<hint_list_left_bottom_x x=\"1\"/><hint_list_left_bottom_y y=\"2\"/><hint_list_step step=\"3\"/>"
    "</journal_settings>";

// A button of the book at (x, 700), 40 x 40.
std::string bookButton(const char* kind, const char* id, int x)
{
    // Both kinds name one picture for every look, so a test can tell the state of a button only
    // from its widget. A checkbox needs four further pictures for its checked looks, so those are
    // added for that kind alone.
    const std::string view = std::string("<view><normal src=\"btn.png\"/><hover src=\"btn.png\"/>"
                                         "<clicked src=\"btn.png\"/><disabled src=\"btn.png\"/>") +
                             (std::string(kind) == "checkbox"
                                  ? "<normal_checked src=\"btn.png\"/><hover_checked src=\"btn.png\"/>"
                                    "<clicked_checked src=\"btn.png\"/><disabled_checked src=\"btn.png\"/>"
                                  : "") +
                             "</view>";
    return std::string("<") + kind + " id=\"" + id + "\"><position x=\"" + std::to_string(x) +
           "\" y=\"700\"/>" + view + "</" + kind + ">";
}

// Starts a journal with known page geometry, four book buttons and a recording script for each
// test. The tests add records through the static TJournalView calls and then read back page slots,
// widget positions, the log and the game parameters. Since TJournalView, TReactiveText and
// TGameParameters hold their state in statics, each test depends on SetUp and TearDown to begin
// with an empty book.
class JournalViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        // The base fixture comes first because everything below writes through it. The settings,
        // pictures, layout and script are all written before TJournalView::Initialize, so that the
        // journal starts with them in place.
        OverlayFixture::SetUp();
        fs.write("gui/journal/journal_settings.xml", kSettings);
        opaquePicture("gui/journal/btn.png", 40, 40);
        opaquePicture("gui/journal/pic.png", 50, 50);
        // The x values 0, 100, 200 and 300 are what the tests pass to clickBook to choose exit,
        // previous page, next page and the tutorial tab. Moving a button here means changing those
        // calls too.
        fs.write("gui/journal/base.gui", "<gui>" + bookButton("button", "exit_journal", 0) +
                                             bookButton("button", "prev_page", 100) +
                                             bookButton("button", "next_page", 200) +
                                             bookButton("checkbox", "tutorial", 300) + "</gui>");
        recorder("gui/journal/journalscript.lua", {"journal"}, {"onCheckHints"});
        fs.write("gui/reactivetext/config.xml",
                 "<reactive_text><variants><variant name=\"reactive_corvel\"><background src=\"f.png\"/>"
                 "<position x=\"0\" y=\"0\"/><font type=\"plain\"/><text center=\"1\"/>"
                 "<margins left=\"0\" right=\"0\" top=\"0\" bottom=\"0\"/><show_time ms=\"3000\"/>"
                 "<stackable value=\"0\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
                 "</variant></variants></reactive_text>");
        // The reactive texts start before the journal and stop after it, since leaving the journal
        // can start such a text.
        TReactiveText::Initialize();
        TJournalView::Initialize();
        // Whatever the script reported while starting up is dropped, so a test can compare the
        // whole list of reports with just what it caused itself.
        clearReports();
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp. Freeing the game parameters keeps marks such
        // as "journal_tutorial_shown" from reaching the next test, where they would hold back
        // one-time prompts.
        TJournalView::Shutdown();
        TReactiveText::Shutdown();
        TGameParameters::Free();
        OverlayFixture::TearDown();
    }

    // A record file of one block `height` pixels tall.
    std::string block(const std::string& name, int height)
    {
        // The returned path is also the name under which the journal lists the record, so two
        // blocks of one test need different names unless the duplicate is wanted. The group has no
        // label, hence no font and no shift of elements plays into its height.
        const std::string path = "records/" + name + ".gui";
        fs.write(path, "<gui><group id=\"b\"><size width=\"200\" height=\"" + std::to_string(height) +
                           "\"/></group></gui>");
        return path;
    }
    // Where slot `slot` of record page `page` lies (its root widget).
    static std::pair<int, int> at(int page, int slot, bool tutorial = false)
    {
        // The slot must be filled already: neither the page nor the record pointer is checked.
        // Pages count both sides of the book, so an even page is a left one and an odd page a
        // right one.
        const TJournalPage* p = tutorial ? TJournalView::GetTutorialPage(page) : TJournalView::GetRecordPage(page);
        const Gui::Widget& root = p->records[size_t(slot)]->getRootWidget();
        return {root.getX(), root.getY()};
    }
    static int count(int page, bool tutorial = false)
    {
        return (tutorial ? TJournalView::GetTutorialPage(page) : TJournalView::GetRecordPage(page))->count;
    }
    // The result is null when the id belongs to another kind of widget. The tab is a check box, so
    // the tests cast that one to Gui::CheckBox themselves.
    Gui::Button* bookButtonWidget(const char* id) { return dynamic_cast<Gui::Button*>(anyWidget(id)); }
    // A left press and release on the book at (x, 710).
    void clickBook(int x)
    {
        // An update follows each input so that every step is handled before the next one replaces
        // it, and a time step of zero keeps clocks out of the result. The point lies 10 pixels
        // inside a button whose corner is at (x, 700).
        TJournalView::SetInput(6, x + 10, 710);
        TJournalView::Update(0.0);
        TJournalView::SetInput(0, x + 10, 710);
        TJournalView::Update(0.0);
        TJournalView::SetInput(1, x + 10, 710);
        TJournalView::Update(0.0);
    }
    bool placeholderCalled(const std::string& operation) const
    {
        return log.contains("placeholder: " + operation);
    }
};

TEST_F(JournalViewTest, RecordsStackDownAPageAndMoveOnToTheOtherSideWhenTheyDoNotFit)
{
    struct Case {
        int height;
        int page, slot, x, y;
    };
    // 80 + 0; offset 120; 80 + 120 + 20; offset 240 (the page's tallest is
    // 100); the third would reach 360: the right page, at its origin.  A
    // record taller than a page stays alone on it, the next goes on.
    const Case cases[] = {
        {100, 0, 0, 100, 80}, {60, 0, 1, 100, 220}, {100, 1, 0, 600, 90},
        {500, 2, 0, 100, 80}, {10, 3, 0, 600, 90},
    };
    // The counter gives each record its own name, r0 to r4. With a repeated name the later cases
    // would add nothing and never reach their pages.
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = block("r" + std::to_string(n++), c.height);
        TJournalView::AddRecord(name.c_str(), false);
        EXPECT_EQ(at(c.page, c.slot), std::make_pair(c.x, c.y)) << name;
    }
    EXPECT_EQ(count(0), 2);
    EXPECT_EQ(count(1), 1) << "the tall record left the right page to its third record";
    EXPECT_EQ(count(2), 1);
    // The fill index is the page that took the last record, not the number of records or spreads:
    // five records ended on page 3, the right side of the second spread.
    EXPECT_EQ(TJournalView::GetRecordFillIndex(), 3);
    EXPECT_EQ(TJournalView::GetRecords().size(), 5u);

    // A listed name adds nothing.
    TJournalView::AddRecord("records/r0.gui", false);
    EXPECT_EQ(TJournalView::GetRecords().size(), 5u);
    // Page 0 still holds only r0 and r1, so the repeated name was neither listed nor placed a
    // second time.
    EXPECT_EQ(count(0), 2);
}

TEST_F(JournalViewTest, TutorialRecordsFillTheirOwnPagesWithTheirOwnStepAndHeight)
{
    // Step 10, pages of 200: the second record would reach 220, so it moves
    // to the right page.
    for (int i = 0; i < 3; ++i)
        TJournalView::AddTutorialRecord(block("t" + std::to_string(i), 100).c_str(), false);
    // The tutorial pages begin at the same two corners as the record pages; only their step and
    // height differ. With the record settings, two blocks of 100 would have shared the left page.
    EXPECT_EQ(at(0, 0, true), std::make_pair(100, 80));
    EXPECT_EQ(at(1, 0, true), std::make_pair(600, 90));
    EXPECT_EQ(count(0, true), 1);
    // The two sets of pages keep separate fill indexes and lists, so filling one leaves the other
    // at its start.
    EXPECT_EQ(TJournalView::GetRecordFillIndex(), 0);
    EXPECT_TRUE(TJournalView::GetRecords().empty());
    EXPECT_EQ(TJournalView::GetTutorialRecords().size(), 3u);
    EXPECT_FALSE(TJournalView::IsHintUsed("records/t0.gui")) << "tutorial records touch no hint";
}

TEST_F(JournalViewTest, ASixthRecordAndRecordsPastTheLastPageAreKeptOffThePage)
{
    // Blocks one pixel tall would all six fit in 300 pixels even with their steps of 20. It is
    // therefore the limit of five slots a page that sends the last one on, not the height.
    for (int i = 0; i < 6; ++i)
        TJournalView::AddRecord(block("s" + std::to_string(i), 1).c_str(), true);
    EXPECT_EQ(count(0), 5);
    EXPECT_EQ(count(1), 1);
    EXPECT_EQ(at(1, 0), std::make_pair(600, 90));

    // Five tutorial pages, each taken by a tall record: the sixth is listed
    // and logged, not placed.
    for (int i = 0; i < 6; ++i)
        TJournalView::AddTutorialRecord(block("tall" + std::to_string(i), 400).c_str(), false);
    // The list keeps all six names although only five have a page, so the length of the list must
    // not be taken for the number of placed records.
    EXPECT_EQ(TJournalView::GetTutorialRecords().size(), 6u);
    for (int page = 0; page < TJournalView::kTutorialPages; ++page)
        EXPECT_EQ(count(page, true), 1) << page;
    EXPECT_TRUE(log.contains("TJournalView::AddTutorialRecord() no page left for record \"records/tall5.gui\"", 3));
    // The spread past the last page draws nothing.
    TJournalView::ShowTutorialPage();
    // Spreads are named by their left page. Spread 4 pairs page 4 with a page 5 that does not
    // exist, as the tutorial pages run from 0 to 4, so drawing has to cope with a missing right
    // side.
    EXPECT_EQ(TJournalView::GetCurrentSpread(true), 4);
    TJournalView::Render();
}

TEST_F(JournalViewTest, RecordFilesWithoutWhatARecordNeedsAreLoggedAndNotListed)
{
    struct Case {
        const char* file;
        const char* text;  // null: no file
        const char* logged;
    };
    // The cases go one step further each time: no file, text that does not parse, no gui root, a
    // label without text, and a text without a font. Each must fail before the record reaches the
    // list or a page.
    const Case cases[] = {
        {"bad/missing.gui", nullptr, "TJournalView: could not open file \"bad/missing.gui\""},
        {"bad/broken.gui", "<gui><label>", "TJournalView: could not parse file \"bad/broken.gui\": "},
        {"bad/nogui.gui", "<layout/>", "ElementException caught"},
        {"bad/notext.gui", "<gui><label id=\"l\"/></gui>", "ElementException caught"},
        {"bad/nofont.gui", "<gui><label id=\"l\"><text>x</text></label></gui>", "AttributeException caught"},
    };
    for (const Case& c : cases) {
        if (c.text)
            fs.write(c.file, c.text);
        // Two cases expect the same "ElementException caught" line. Without clearing, the line of
        // the earlier one would satisfy the later one.
        log.clear();
        TJournalView::AddRecord(c.file, false);
        EXPECT_TRUE(log.contains(c.logged, 3)) << c.file;
        EXPECT_TRUE(TJournalView::GetRecords().empty()) << c.file;
        EXPECT_EQ(count(0), 0) << c.file;
        // The conversion document is shared between records, so a failed one must leave it empty
        // rather than leave half a tree behind.
        EXPECT_EQ(TJournalView::GetConversionDocument().FirstChild(), nullptr) << c.file;
    }
}

TEST_F(JournalViewTest, ConvertGivesLabelsTheFontFileAndColourOfTheirFont)
{
    // Label "a" takes both file and colour from its font. Label "b" has a colour of its own, and
    // then its font name stays as written as well. Label "c" names an unknown font and gets "/"
    // with the colour 00000000 instead of failing the record.
    fs.write("records/fonts.gui",
             "<gui><label id=\"a\"><text font=\"plain\">a</text></label>"
             "<label id=\"b\"><text font=\"plain\" color=\"FF00FF00\">b</text></label>"
             "<label id=\"c\"><text font=\"nowhere\">c</text></label>"
             "<group><label id=\"d\"><text font=\"plain\">d</text></label></group></gui>");
    // Convert leaves its result in the shared conversion document. The check has to stop the test
    // on failure, because the next line follows pointers into that document.
    ASSERT_TRUE(TJournalView::Convert("records/fonts.gui"));
    const TiXmlElement* label = TJournalView::GetConversionDocument().FirstChildElement("gui")->FirstChildElement();
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/fonts/small", "FF102030"}, {"plain", "FF00FF00"}, {"/", "00000000"}};
    for (const auto& [font, color] : expected) {
        const TiXmlElement* text = label->FirstChildElement("text");
        EXPECT_STREQ(text->Attribute("font"), font.c_str());
        EXPECT_STREQ(text->Attribute("color"), color.c_str());
        label = label->NextSiblingElement();
    }
    // The loop moved on one sibling per expected pair, so after three pairs `label` stands on the
    // group, and its first child is label "d".
    const TiXmlElement* nested = label->FirstChildElement("label")->FirstChildElement("text");
    EXPECT_STREQ(nested->Attribute("font"), "plain") << "labels deeper down are not touched";
    EXPECT_EQ(nested->Attribute("color"), nullptr);
}

TEST_F(JournalViewTest, LabelsPushWhatFollowsThemDownButImagesKeepTheirPlace)
{
    fs.write("records/mixed.gui",
             "<gui><label id=\"title\"><position x=\"0\" y=\"10\"/><size width=\"200\" height=\"30\"/>"
             "<text font=\"plain\">Title</text></label>"
             "<label id=\"body\"><position x=\"0\" y=\"0\"/><size width=\"200\" height=\"40\"/>"
             "<text font=\"plain\">Body</text></label>"
             "<group id=\"after\"><position x=\"0\" y=\"0\"/><size width=\"10\" height=\"10\"/></group>"
             "<label id=\"caption\"><position x=\"0\" y=\"200\"/><size width=\"200\" height=\"20\"/>"
             "<text font=\"plain\">Caption</text></label>"
             "<image id=\"pic\"><position x=\"60\" y=\"7\"/><file src=\"/gui/journal/pic.png\"/></image>"
             "<group id=\"behind\"><position x=\"0\" y=\"3\"/><size width=\"10\" height=\"10\"/></group></gui>");
    // The title ends at 10 + 30 = 40, and with the step of 5 the body starts at 45. The body ends
    // at 45 + 40 = 85, so "after" starts at 90. The caption follows a group, which pushes nothing,
    // and stays at 200. The picture stays at 7 although a label precedes it, and "behind" follows
    // an image, so it stays at 3.
    TJournalView::AddRecord("records/mixed.gui", false);
    ASSERT_EQ(count(0), 1);
    Gui::Widget& root = TJournalView::GetRecordPage(0)->records[0]->getRootWidget();
    auto y = [&](const char* id) { return root.findChild(Gui::WidgetId(id), true)->getY(); };
    EXPECT_EQ(y("title"), 10);
    EXPECT_EQ(y("body"), 45);
    EXPECT_EQ(y("after"), 90);
    EXPECT_EQ(y("caption"), 200);
    EXPECT_EQ(y("pic"), 7);
    EXPECT_EQ(y("behind"), 3);
}

TEST_F(JournalViewTest, TheFirstRecordNeverMarksTheJournalButLaterOnesDoUntilItOpens)
{
    // The HUD's journal button shows the mark.
    fs.write("gui/hud/hud.gui", "<gui><checkbox id=\"journal\"/></gui>");
    THudView::Initialize();
    TJournalView::AddRecord(block("first", 10).c_str(), false);
    // The two marks part ways here: the very first record checks the HUD's button while
    // HasNewContent stays false. Code that needs to know about the first record cannot rely on
    // HasNewContent.
    EXPECT_FALSE(TJournalView::HasNewContent());
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("journal"))->isChecked());
    THudView::Shutdown();

    // A restart empties the list, so "first.gui" counts as a new first record again; its file is
    // still there from above.
    TJournalView::Shutdown();
    TJournalView::Initialize();
    TJournalView::AddRecord("records/first.gui", true);
    TJournalView::AddRecord(block("second", 10).c_str(), true);
    EXPECT_FALSE(TJournalView::HasNewContent()) << "silent adds mark nothing";
    TJournalView::AddRecord(block("third", 10).c_str(), false);
    EXPECT_TRUE(TJournalView::HasNewContent());
    TJournalView::Show();
    EXPECT_FALSE(TJournalView::HasNewContent());
    // This is the first tutorial record, yet it marks the journal: by now the book already holds
    // three ordinary records.
    TJournalView::AddTutorialRecord(block("tut", 10).c_str(), false);
    EXPECT_TRUE(TJournalView::HasNewContent());
}

TEST_F(JournalViewTest, WithTheMainLoopStoppedAnAddOnlyListsTheName)
{
    // Both files exist and are valid, so the empty pages below come from this flag alone. The
    // names are still listed, but no page is filled and nothing is marked as new.
    gIsEngineRunning = false;
    TJournalView::AddRecord(block("late", 10).c_str(), false);
    TJournalView::AddTutorialRecord(block("late_tut", 10).c_str(), false);
    EXPECT_EQ(TJournalView::GetRecords(), std::vector<std::string>{"records/late.gui"});
    EXPECT_EQ(TJournalView::GetTutorialRecords(), std::vector<std::string>{"records/late_tut.gui"});
    EXPECT_EQ(count(0), 0);
    EXPECT_EQ(count(0, true), 0);
    EXPECT_FALSE(TJournalView::HasNewContent());
    EXPECT_TRUE(log.contains("TJournalView::AddRecord() add record when engine is dead: \"records/late.gui\"", 3));
    EXPECT_TRUE(log.contains(
        "TJournalView::AddTutorialRecord() add record when engine is dead: \"records/late_tut.gui\"", 3));
}

TEST_F(JournalViewTest, HintsOfOneTitleKeepTheLowestOrderAndAFullListTakesNoMore)
{
    // "t/one" and "t/two" read the same: one title; "k/n1" to "k/n10" differ.
    std::string others;
    for (int i = 1; i < 11; ++i)
        others += "<n" + std::to_string(i) + " text=\"" + std::to_string(i) + "\"/>";
    fs.write("strings.xml",
             "<strings><t><one text=\"Same\"/><two text=\"Same\"/></t><k>" + others + "</k></strings>");
    // The string base is restarted so that it takes up the strings just written. Hints are
    // compared by the text their keys stand for, so the keys must resolve before any hint is
    // offered.
    StringBase::shutdown();
    StringBase::initialize();
    TJournalView::SetHintEnabled("t/one", "h/a.gui", 5);
    TJournalView::SetHintEnabled("t/two", "h/b.gui", 5);
    EXPECT_EQ(TJournalView::GetHintPath(0), "h/a.gui") << "a tie keeps the earlier";
    TJournalView::SetHintEnabled("t/two", "h/b.gui", 3);
    EXPECT_EQ(TJournalView::GetHintPath(0), "h/b.gui");
    EXPECT_EQ(TJournalView::GetHintKey(0), "t/two");
    // Order 4 loses to the 3 already held, and slot 1 stays empty: hints with one title share one
    // slot however often they are offered.
    TJournalView::SetHintEnabled("t/one", "h/a.gui", 4);
    EXPECT_EQ(TJournalView::GetHintPath(0), "h/b.gui");
    EXPECT_EQ(TJournalView::GetHintPath(1), "");

    // The title "Same" holds slot 0, so n1 to n9 take slots 1 to 9 and n10 finds the ten slots
    // full. It is dropped, and no earlier hint makes room for it.
    for (int i = 1; i < 11; ++i)
        TJournalView::SetHintEnabled(("k/n" + std::to_string(i)).c_str(), ("h/" + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(TJournalView::GetHintPath(9), "h/9");
    for (int i = 0; i < TJournalView::kHintSlots; ++i)
        EXPECT_NE(TJournalView::GetHintPath(i), "h/10");
    EXPECT_FALSE(TJournalView::AreHintsEmpty());
    // An index past the last slot gives an empty string, the same answer as an empty slot.
    EXPECT_EQ(TJournalView::GetHintKey(10), "");
}

TEST_F(JournalViewTest, AWithdrawnHintSwitchesItsParameterOffAndIsNeverOfferedAgain)
{
    // The parameter cannot be worked out from the file name by one rule: "vhm" gains the prefix
    // "hint_", "hint_ep3_cookbook" has it already, and "ep3_take_hand_print" goes without. Each
    // pair therefore has to be listed.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"GUI/Journal/hints/EP2/orrin_msg.gui", "hint_orrin_msg"},
        {"GUI/Journal/hints/vhm.gui", "hint_vhm"},
        {"GUI/Journal/hints/EP4/ep4_defeat.gui", "hint_ep4_defeat"},
        {"GUI/Journal/hints/EP3/hint_ep3_cookbook.gui", "hint_ep3_cookbook"},
        {"GUI/Journal/hints/EP3/ep3_take_hand_print.gui", "ep3_take_hand_print"},
    };
    for (const auto& [path, parameter] : rows) {
        TJournalView::SetHintEnabled("t/one", path.c_str(), 1);
        // Every pass expects slot 0, which works only because the pass before withdrew its hint
        // and the second offer was refused.
        EXPECT_EQ(TJournalView::GetHintPath(0), path);
        TJournalView::SetHintDisabled(path.c_str());
        EXPECT_TRUE(TJournalView::AreHintsEmpty());
        EXPECT_STREQ(TGameParameters::GetParameter(parameter.c_str()), "off") << path;
        TJournalView::SetHintEnabled("t/one", path.c_str(), 1);
        EXPECT_TRUE(TJournalView::AreHintsEmpty()) << path;
    }
    TJournalView::SetHintDisabled("GUI/Journal/hints/EP2/other.gui");
    // A path without a parameter of its own can be withdrawn too, and no parameter is made up for
    // it: "none" is the answer for one that was never set.
    EXPECT_STREQ(TGameParameters::GetParameter("hint_other"), "none");

    // A hint whose page becomes a record leaves its slot and is used.
    const std::string page = block("hint_page", 10);
    TJournalView::SetHintEnabled("t/two", page.c_str(), 1);
    // Adding the page as a record withdraws the hint by itself; no call to SetHintDisabled is
    // needed.
    TJournalView::AddRecord(page.c_str(), false);
    EXPECT_TRUE(TJournalView::AreHintsEmpty());
    EXPECT_TRUE(TJournalView::IsHintUsed(page.c_str()));
}

TEST_F(JournalViewTest, ASavedJournalReplaysIntoTheSamePagesAndKeepsUsedHintsAway)
{
    SaveFolder folder;
    // These are the heights of the stacking test, so the saved book has a shared page, a page left
    // early and a record taller than its page. Replaying must repeat all three decisions.
    const std::vector<int> heights = {100, 60, 100, 500, 10};
    for (size_t i = 0; i < heights.size(); ++i)
        TJournalView::AddRecord(block("p" + std::to_string(i), heights[i]).c_str(), false);
    TJournalView::AddTutorialRecord(block("tp", 10).c_str(), false);
    std::vector<std::pair<int, int>> before;
    for (int page = 0; page < 4; ++page)
        for (int slot = 0; slot < count(page); ++slot)
            before.push_back(at(page, slot));
    // The journal hands over its part first, then the whole save is written. Loading mirrors this:
    // TSaveLoadView::Load reads the file and LoadJournal replays the journal from it.
    TJournalView::Save();
    ASSERT_TRUE(TSaveLoadView::Save());

    // The restart empties the pages and the used hints, so whatever is found later can only come
    // from the save.
    TJournalView::Shutdown();
    TJournalView::Initialize();
    // A hint element in the save: a record of its page and a used hint.
    const std::string hint = block("used_hint", 10);
    std::string text = SaveFolder::read(folder.savePath());
    // The 10 is the length of "</journal>". The hint goes in just before the closing tag, as the
    // last element, so it is replayed after the five records.
    text.replace(text.find("</journal>"), 10, "<hint name=\"" + hint + "\" /></journal>");
    SaveFolder::write(folder.savePath(), text);
    ASSERT_TRUE(TSaveLoadView::Load());
    TSaveLoadView::LoadJournal();

    std::vector<std::pair<int, int>> after;
    for (int page = 0; page < 4; ++page)
        for (int slot = 0; slot < count(page); ++slot)
            after.push_back(at(page, slot));
    // The hint's page follows the last record on its page.
    before.emplace_back(600, 140);
    // Page 3 holds the record of height 10, which leaves an offset of 10 + 20 = 30. The hint's
    // page then lies at 90 + 30 + 20 = 140 on the right side.
    EXPECT_EQ(after, before);
    EXPECT_EQ(TJournalView::GetRecords().size(), 6u);
    EXPECT_EQ(TJournalView::GetTutorialRecords(), std::vector<std::string>{"records/tp.gui"});
    EXPECT_FALSE(TJournalView::HasNewContent()) << "loading is silent";
    // One path was saved as an ordinary record and the other as a hint. Both count as used after
    // loading, so neither is offered again.
    TJournalView::SetHintEnabled("t/one", "records/p2.gui", 0);
    TJournalView::SetHintEnabled("t/one", hint.c_str(), 0);
    EXPECT_TRUE(TJournalView::AreHintsEmpty());
}

TEST_F(JournalViewTest, PageButtonsFollowTheSpreadsThereAre)
{
    struct Case {
        int records;
        bool prev, next;
    };
    // Tall records take a page each: the fill index is records - 1.
    const Case cases[] = {{1, false, false}, {2, false, false}, {3, true, false}};
    int n = 0;
    for (const Case& c : cases) {
        // The cases build on one another: the book is not emptied, so each pass adds just the
        // records still lacking, under names that go on counting.
        while (int(TJournalView::GetRecords().size()) < c.records)
            TJournalView::AddRecord(block("b" + std::to_string(n++), 400).c_str(), true);
        TJournalView::Show();
        EXPECT_TRUE(TJournalView::Update(0.0));
        EXPECT_EQ(bookButtonWidget("prev_page")->isEnabled(), c.prev) << c.records;
        EXPECT_EQ(bookButtonWidget("next_page")->isEnabled(), c.next) << c.records;
    }
}

TEST_F(JournalViewTest, TurningPagesWalksTheSpreadsAndEachTabKeepsItsOwn)
{
    // Each block is taller than a page, so the five take pages 0 to 4 and make the spreads 0, 2
    // and 4. Turning a page moves the spread by two.
    for (int i = 0; i < 5; ++i)
        TJournalView::AddRecord(block("b" + std::to_string(i), 400).c_str(), true);
    ASSERT_EQ(TJournalView::GetRecordFillIndex(), 4);
    TJournalView::Show();
    TJournalView::Update(0.0);
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 4);
    EXPECT_FALSE(bookButtonWidget("next_page")->isEnabled());
    clickBook(100);
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 2);
    clickBook(100);
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 0);
    EXPECT_FALSE(bookButtonWidget("prev_page")->isEnabled());
    clickBook(200);
    clickBook(200);
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 4);
    EXPECT_FALSE(bookButtonWidget("next_page")->isEnabled());
    // The records are left on the middle spread on purpose. Coming back from the other tab to 2
    // shows that the spread was kept, as a reset would give 0 and a fresh opening 4.
    clickBook(100);
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 2);

    // The tab: the tutorial pages (none yet) and back to spread 2.
    clickBook(300);
    EXPECT_TRUE(TJournalView::IsTutorialTab());
    EXPECT_EQ(TJournalView::GetCurrentSpread(true), 0);
    EXPECT_FALSE(bookButtonWidget("prev_page")->isEnabled());
    clickBook(300);
    EXPECT_FALSE(TJournalView::IsTutorialTab());
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 2);

    // Opening a tab from code must also set the check box, or the next click on it would switch
    // the wrong way. Show clears it again in the same manner.
    TJournalView::ShowTutorialPage();
    EXPECT_TRUE(dynamic_cast<Gui::CheckBox*>(anyWidget("tutorial"))->isChecked());
    TJournalView::Show();
    EXPECT_FALSE(dynamic_cast<Gui::CheckBox*>(anyWidget("tutorial"))->isChecked());
    EXPECT_EQ(TJournalView::GetCurrentSpread(false), 4) << "opening goes to the newest record";

    // Each button that took a click is in the log.
    for (const char* id : {"prev_page", "next_page", "tutorial"})
        EXPECT_TRUE(log.contains(std::string("TJournalView: button \"") + id + "\" clicked", 3)) << id;
    // The log has not been cleared since the start, so this covers all the clicks so far: none of
    // them reached the exit button.
    EXPECT_FALSE(log.contains("TJournalView: button \"exit_journal\" clicked"));
    clickBook(0);
    EXPECT_TRUE(log.contains("TJournalView: button \"exit_journal\" clicked", 3));
    EXPECT_FALSE(TJournalView::IsShown());
    // Update returns whether the journal is open, true while it shows and false from its closing
    // on.
    EXPECT_FALSE(TJournalView::Update(0.0));
}

TEST_F(JournalViewTest, TheJournalTutorialIsQueuedOnceTheFirstRecordMovesToPageOne)
{
    // A queued tutorial comes up on the tutorials' next update once nothing
    // is in the way; its type is logged as it is shown.
    const auto tutorialShown = [&] {
        // A reactive text on screen would keep the tutorial waiting, and leaving the journal
        // starts one, so such texts are removed before each look.
        TReactiveText::RemoveAll();
        TTutorialView::Update(0.0);
        return log.contains("Tutorial before init from XML. Type journal", 3);
    };
    TJournalView::AddRecord(block("a", 200).c_str(), false);
    TJournalView::Update(0.0);
    EXPECT_FALSE(tutorialShown());
    // Two blocks of 200 do not fit in 300 pixels, so this one goes to page 1, which is what the
    // tutorial waits for.
    TJournalView::AddRecord(block("b", 200).c_str(), false);
    ASSERT_EQ(TJournalView::GetRecordFillIndex(), 1);
    // The journal opens before the next update, so the condition is met while the book is in the
    // way. The prompt has to wait for the first update after the exit.
    TJournalView::Show();
    TJournalView::Update(0.0);
    EXPECT_STRNE(TGameParameters::GetParameter("journal_tutorial_shown"), "yes") << "not while the journal is open";
    TJournalView::OnClickExit();
    TJournalView::Update(0.0);
    EXPECT_STREQ(TGameParameters::GetParameter("journal_tutorial_shown"), "yes");
    EXPECT_TRUE(tutorialShown());
    // Seen (three frames on top) and closed: it is not queued again.
    for (int i = 0; i < 3; ++i)
        TTutorialView::Render();
    TTutorialView::OnFinished();
    // The line from the first showing would otherwise still be found and look like a second one.
    log.clear();
    TJournalView::Update(0.0);
    EXPECT_FALSE(tutorialShown()) << "queued a second time";
}

TEST_F(JournalViewTest, TheFirstExitInEpisodeOneStartsTheStreetTextOnce)
{
    TJournalView::Show();
    TJournalView::OnClickExit();
    EXPECT_STREQ(TGameParameters::GetParameter("journal_tutorial_first_time_view"), "no");
    EXPECT_TRUE(TReactiveText::IsShown());
    // The first text is removed so that the next IsShown speaks only of the second exit.
    TReactiveText::RemoveAll();
    TJournalView::Show();
    TJournalView::OnClickExit();
    EXPECT_FALSE(TReactiveText::IsShown());

    // Freeing the parameters forgets the first exit. In episode 2 the parameter then stays at
    // "none", so the exit neither starts the text nor uses up the one chance.
    TGameParameters::Free();
    readSettingsFile("<game_settings><current_episode value=\"2\"/></game_settings>");
    TJournalView::Show();
    TJournalView::OnClickExit();
    EXPECT_STREQ(TGameParameters::GetParameter("journal_tutorial_first_time_view"), "none");
    EXPECT_FALSE(TReactiveText::IsShown());
}

TEST_F(JournalViewTest, TheHintListAsksTheScriptAndAUsedHintHoldsUntilTheRecordPagesOpen)
{
    TJournalView::SendCheckHints();
    EXPECT_EQ(reports(), std::vector<std::string>{"journal onCheckHints []"});

    TJournalView::SetHintClicked();
    // Opening the tutorial tab leaves the mark alone; only opening the record pages with Show
    // takes it away.
    TJournalView::ShowTutorialPage();
    EXPECT_TRUE(TJournalView::WasHintClicked());
    TJournalView::Show();
    EXPECT_FALSE(TJournalView::WasHintClicked());
}

// The sample episode's journal script, asked as the hint list asks it, along
// the episode's way: it offers a hint for each thing still to do, and a
// thing done (a puzzle solved or skipped alike, both end it) withdraws its
// hint for good.  No hint of another episode is ever offered.
TEST_F(JournalViewTest, TheSampleScriptOffersWhatIsStillToDoAndWithdrawsWhatIsDone)
{
    fs.write("strings.xml", sourceFile("content/strings.xml"));
    StringBase::shutdown();
    StringBase::initialize();
    // The items the script asks about have to be known to the inventory before it starts, as the
    // test adds both of them later.
    fs.write("inventory/_items.xml", "<inventory_items><key texture=\"k.png\" tooltip=\"k\"/>"
                                     "<invisi_glue texture=\"g.png\" tooltip=\"g\"/></inventory_items>");
    TInventoryModel::Initialize();
    // The journal again, with the sample script in place of the recorder.
    TJournalView::Shutdown();
    fs.write("gui/journal/journalscript.lua", sourceFile("content/gui/journal/journalscript.lua"));
    // The recorder was loaded under the same path. It is unloaded while the journal is down, so
    // that the new Initialize loads the sample script rather than the one already in memory.
    LuaFsmMan::existing()->unloadUnused();
    TJournalView::Initialize();
    // Each call runs the script again, so the result reflects the inventory and parameters at that
    // moment. Keys are cut to what follows "journal/hints/" and sorted, so the order of the slots
    // does not matter. A key shorter than that prefix would throw.
    const auto offered = [] {
        TJournalView::SendCheckHints();
        std::vector<std::string> keys;
        for (int i = 0; i < TJournalView::kHintSlots; ++i)
            if (!TJournalView::GetHintKey(i).empty())
                keys.push_back(TJournalView::GetHintKey(i).substr(std::string("journal/hints/").size()));
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    using Keys = std::vector<std::string>;
    EXPECT_EQ(offered(), (Keys{"dog", "key"}));
    TInventoryModel::AddItemToInventory("key");
    // Holding the key ends the hint to find it and brings up two that depend on it, the door and
    // the plaque. The dog has nothing to do with either and stays until it is found.
    EXPECT_EQ(offered(), (Keys{"dog", "door", "plaque"}));
    TInventoryModel::AddItemToInventory("invisi_glue");
    // The glue takes the door's hint away and offers the bill's in its place, while the plaque
    // waits for its own parameter.
    EXPECT_EQ(offered(), (Keys{"bill_glue", "dog", "plaque"}));
    // The plaque read and the bill skipped (its end is the same as a mend).
    TGameParameters::SetParameter("secret_message_read", "yes");
    TGameParameters::SetParameter("five_dollar_bill_mended", "true");
    // The tomb appears once both parameters are set, and the two hints they answer are gone.
    EXPECT_EQ(offered(), (Keys{"dog", "tomb"}));
    EXPECT_TRUE(TJournalView::IsHintUsed("GUI/Journal/hints/bill_glue.gui"));
    TGameParameters::SetParameter("tomb_opened", "yes");
    TGameParameters::SetParameter("dog_found", "yes");
    EXPECT_EQ(offered(), Keys{});
    // Sorted keys show only what the lambda collected; this asks the journal itself that no slot
    // is still taken.
    EXPECT_TRUE(TJournalView::AreHintsEmpty());
    EXPECT_FALSE(log.contains("Error while")) << "the script did not run cleanly";
    TInventoryModel::Shutdown();
}

}  // namespace
