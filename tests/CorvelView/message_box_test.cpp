// The message box: the nine buttons' answers and events, when a box opens
// and when it is ignored, the answers sent after the main loop, and the
// reading of the box list by position.

#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelModel/game_state.h"
#include "CorvelView/GUI/MessageBox/message_box_content.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/Localization/string_base.h"
#include "engine/gui/gui_manager.h"
#include "engine/gui/widget.h"
#include "engine/scene_object2d.h"
#include "engine/scene_text.h"
#include "overlay_fixture.h"

namespace {

// One row of the button table. The id names the layout's button and also a box type that holds
// this button alone; result is what GetLastResult() must give after the click, and event is the
// script event the click must send.
struct ButtonCase {
    const char* id;
    int32_t result;
    const char* event;
};
// The order of the rows is also the order on the screen, since buttonX() takes the row's index.
// The two rows with None close their box but leave no answer standing, so another box may follow
// without a reset.
const ButtonCase kButtons[] = {
    {"button_close_small", 0, "onClose"},
    {"button_close_big", 0, "onClose"},
    {"button_close_help", 0, "onClose"},
    {"button_play", 0, "onClose"},
    {"button_skip_small", 1, "onSkip"},
    {"button_skip_big", 1, "onSkip"},
    {"button_apply", 2, "onApply"},
    {"button_publish", GameState::None, "onPublish"},
    {"button_exit_to_main_menu", GameState::None, "onPublish"},
};
const int kButtonCount = int(sizeof kButtons / sizeof kButtons[0]);

// Button i stands at (10 + 100 i, 600), 80 x 30.
int buttonX(int i)
{
    // The step of 100 leaves 20 free units between neighbours of width 80, so a click meant for
    // one button cannot touch the next: row 6, button_apply, covers x 610 to 690 and is clicked at
    // 650.
    return 10 + 100 * i;
}

std::string buttons(const std::vector<const char*>& ids)
{
    std::string out = "<buttons>";
    for (const char* id : ids)
        out += std::string("<b id=\"") + id + "\"/>";
    return out + "</buttons>";
}

// Builds one text entry of the list. The key is looked up in the strings, and x alone varies in
// the position, so a test can tell by x which entry a text object came from.
std::string text(const char* key, int x)
{
    return std::string("<text><k v=\"") + key + "\"/><f v=\"plain\"/><p x=\"" + std::to_string(x) +
           "\" y=\"50\" z=\"-1\"/><s w=\"120\" h=\"40\"/></text>";
}

// Runs the message box on files written by SetUp: a layout with the whole button table, a list of
// boxes, and a script that reports each event as "type event [arguments]".
class MessageBoxTest : public OverlayFixture {
protected:
    // The layout, the list and the script are written before Initialize(), so the view finds them
    // in place. Reports are cleared last, so a test sees just what its own boxes send.
    void SetUp() override
    {
        OverlayFixture::SetUp();
        opaquePicture("gui/messagebox/bg.png", 300, 200);
        opaquePicture("gui/messagebox/pic.png", 20, 20);
        opaquePicture("gui/messagebox/button.png", 80, 30);
        std::string layout = "<gui>";
        // One picture serves the four looks of a button, so the area that takes a click keeps its
        // size whatever state the button is in.
        for (int i = 0; i < kButtonCount; ++i)
            layout += std::string("<button id=\"") + kButtons[i].id + "\"><position x=\"" +
                      std::to_string(buttonX(i)) +
                      "\" y=\"600\"/><view><normal src=\"button.png\"/><hover src=\"button.png\"/>"
                      "<clicked src=\"button.png\"/><disabled src=\"button.png\"/></view></button>";
        fs.write("gui/messagebox/buttons.gui", layout + "</gui>");
        std::string boxes;
        std::vector<std::string> types = {"defaultState", "a", "plain", "chain", "publish"};
        // A box for each button with nothing else on it lets the first test open a box under the
        // button's own id and expect exactly one visible button.
        for (const ButtonCase& button : kButtons) {
            boxes += std::string("<box type=\"") + button.id + "\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/>" +
                     buttons({button.id}) + "</box>";
            types.push_back(button.id);
        }
        // "a" is the full box, with two texts (the second key has no string), one picture and two
        // buttons. "plain" and "chain" have no texts, so a text in slot 0 is enough to tell that
        // "a" is the open one.
        list("<box type=\"a\"><bg src=\"gui/messagebox/bg.png\" x=\"10\" y=\"20\" z=\"0\"/><texts>" +
             text("t/one", 30) + text("t/missing", 60) +
             "</texts><pictures><p src=\"gui/messagebox/pic.png\" x=\"5\" y=\"6\" z=\"-1\"/></pictures>" +
             buttons({"button_apply", "button_close_small"}) + "</box>" +
             "<box type=\"plain\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/>" +
             buttons({"button_close_small"}) + "</box>" +
             "<box type=\"chain\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/>" +
             buttons({"button_close_small", "button_publish"}) + "</box>" + boxes);
        // The last argument adds Lua to single events of "chain". Its onClose has to reset the
        // result before it shows "plain", because a standing answer keeps further boxes away; its
        // onPublish needs no reset, because that button leaves the result at None.
        recorder("gui/messagebox/message_box_actions.lua", types, {"onClose", "onSkip", "onApply", "onPublish"},
                 {{"chain", "onClose", "ResetLastMessageBoxResult() ShowMessageBox('plain')"},
                  {"chain", "onPublish", "ShowMessageBox('a')"}});
        TMessageBoxView::Initialize();
        clearReports();
    }
    void TearDown() override
    {
        TMessageBoxView::Shutdown();
        OverlayFixture::TearDown();
    }

    // Replaces the whole list file. The list is read again when a box is shown, so a test may call
    // this between two boxes without initializing the view anew.
    void list(const std::string& boxes)
    {
        fs.write("gui/messagebox/message_boxes_list.xml", "<message_boxes_list>" + boxes + "</message_boxes_list>");
    }
    // A press and a release on the button at index i, a frame each.
    static void click(int i)
    {
        // Kind 0 is the press and kind 1 the release. An update follows each, so the view handles
        // them as two separate steps. The point is the middle of the button: 40 of its 80 across
        // and 15 of its 30 down.
        for (int kind : {0, 1}) {
            TMessageBoxView::SetInput(kind, buttonX(i) + 40, 615);
            TMessageBoxView::Update(0.02);
        }
    }
    // Gives the row of an id, which is also its place on the screen. An unknown id gives -1, and
    // click(-1) would then point at x = -50, left of the whole row of buttons.
    static int index(const char* id)
    {
        for (int i = 0; i < kButtonCount; ++i)
            if (std::string(kButtons[i].id) == id)
                return i;
        return -1;
    }
    // Counts the table's buttons that can be seen now. A widget that does not exist counts as not
    // visible, so the count is 0 rather than a crash when the layout's widgets are gone.
    static int visibleButtons()
    {
        int n = 0;
        for (const ButtonCase& button : kButtons)
            n += anyWidget(button.id) && anyWidget(button.id)->isVisible();
        return n;
    }
};

TEST_F(MessageBoxTest, EachButtonHidesTheBoxSetsItsResultAndSendsItsEvent)
{
    for (const ButtonCase& button : kButtons) {
        clearReports();
        // The answer of the row before still stands here, and with it Show() would ignore the next
        // box.
        TMessageBoxView::ResetLastResult();
        TMessageBoxView::Show(button.id);
        ASSERT_TRUE(TMessageBoxView::IsShown()) << button.id;
        EXPECT_EQ(visibleButtons(), 1) << button.id;
        click(index(button.id));
        EXPECT_FALSE(TMessageBoxView::IsShown()) << button.id;
        EXPECT_EQ(visibleButtons(), 0) << button.id;
        // For the rows with None this shows that the click left the value of the reset above
        // untouched, while the other rows must have written 0, 1 or 2.
        EXPECT_EQ(TMessageBoxView::GetLastResult(), button.result) << button.id;
        // The whole list is compared, so a second event from the same click would fail the test as
        // well as a missing one.
        EXPECT_EQ(reports(), (std::vector<std::string>{std::string(button.id) + " " + button.event + " []"}));
        // The log tells which button took the click.
        EXPECT_TRUE(log.contains("TMessageBoxView: button \"" + std::string(button.id) + "\" clicked", 3))
            << button.id;
    }
}

TEST_F(MessageBoxTest, ScriptsSeeTheBoxHiddenAndTheResultSetWhenTheirEventArrives)
{
    // "chain" answers a close by resetting the result and opening "plain".
    TMessageBoxView::Show("chain");
    // The order inside the view matters here: hide the box, set the result, then send the event.
    // Hiding after the event would take away the "plain" that onClose has just opened, and setting
    // the result after it would undo the script's reset.
    click(index("button_close_small"));
    EXPECT_TRUE(TMessageBoxView::IsShown()) << "the box opened from onClose did not show";
    // The click set 0 and the script's reset then put it back to None; a 0 here would mean that
    // the result was written after the event.
    EXPECT_EQ(TMessageBoxView::GetLastResult(), GameState::None);
    // "plain" has its close button at the same place, so the same click now answers the second
    // box. Its onClose runs no added Lua, so this time the 0 remains.
    click(index("button_close_small"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"chain onClose []", "plain onClose []"}));
    EXPECT_EQ(TMessageBoxView::GetLastResult(), 0);

    // After a publish a box opens at once, without a reset.
    TMessageBoxView::ResetLastResult();
    TMessageBoxView::Show("chain");
    click(index("button_publish"));
    EXPECT_TRUE(TMessageBoxView::IsShown());
    // "chain" has no texts, so a filled first slot proves that the visible box is the "a" opened
    // from onPublish and not a "chain" that failed to close.
    EXPECT_NE(TMessageBoxView::GetContent().texts[0], nullptr) << "box \"a\" was not opened";
}

TEST_F(MessageBoxTest, AnAnswerOrAnOpenBoxKeepsFurtherBoxesAwayUntilTheResultIsReset)
{
    TMessageBoxView::Show("a");
    TMessageBoxView::Show("plain");
    // "plain" has no texts, so the slot would be empty if it had taken the place of "a".
    EXPECT_NE(TMessageBoxView::GetContent().texts[0], nullptr) << "the second box replaced the first";
    click(index("button_apply"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onApply []"}));
    // No box is open at this point; the standing result 2 alone is what makes Show() ignore the
    // call.
    TMessageBoxView::Show("plain");
    EXPECT_FALSE(TMessageBoxView::IsShown());
    EXPECT_EQ(TMessageBoxView::GetLastResult(), 2);
    TMessageBoxView::ResetLastResult();
    TMessageBoxView::Show("plain");
    EXPECT_TRUE(TMessageBoxView::IsShown());
    // A click that closed a box is not given again to the next one.
    TMessageBoxView::Update(0.02);
    EXPECT_TRUE(TMessageBoxView::IsShown());
}

TEST_F(MessageBoxTest, AfterTheMainLoopABoxAnswersAllThreeAtOnceAndOnlyOutsideMenus)
{
    // With the loop over nobody could click, so Show() sends onSkip, onClose and onApply to the
    // box's state by itself and displays nothing.
    gIsEngineRunning = false;
    TMessageBoxView::Show("a");
    EXPECT_FALSE(TMessageBoxView::IsShown());
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onSkip []", "a onClose []", "a onApply []"}));
    for (const char* line : {"TMessageBoxView::Show() show message box when engine is dead! Message box type: \"a\"",
                             "TMessageBoxView::Show() set lua state: \"a\"", "TMessageBoxView::Show() execute onSkip",
                             "TMessageBoxView::Show() execute onClose", "TMessageBoxView::Show() execute onApply"})
        EXPECT_TRUE(log.contains(line, 3)) << line;

    // A box left open when the loop ends: in a level the three answers reach
    // its state; in the main menu and the trophy room nothing is sent.
    gIsEngineRunning = true;
    // This opens without a reset, which shows that the three answers sent above left no result
    // behind.
    TMessageBoxView::Show("plain");
    // One and the same open box goes through the three states. In each, the call is made first
    // with the loop running, when it must send nothing, and then with the loop ended, when the
    // state decides.
    for (int32_t state : {GameState::MainMenu, GameState::TrophyRoom, GameState::Level}) {
        clearReports();
        atState(state);
        TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing();
        EXPECT_TRUE(reports().empty()) << "while the loop runs, state " << state;
        gIsEngineRunning = false;
        TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing();
        gIsEngineRunning = true;
        if (state == GameState::Level)
            EXPECT_EQ(reports(), (std::vector<std::string>{"plain onSkip []", "plain onClose []", "plain onApply []"}));
        else
            EXPECT_TRUE(reports().empty()) << state;
    }
    // Sending the answers neither closes the box nor counts as a click on it.
    EXPECT_TRUE(TMessageBoxView::IsShown());
    EXPECT_TRUE(log.contains("TMessageBoxView::ExecuteMessageBoxActionOnWindowClosing() execute onApply", 3));
}

TEST_F(MessageBoxTest, TheListIsReadByPositionWithTextsPicturesAndButtons)
{
    TMessageBoxView::Show("a");
    // The reference is to the view's own content, so this one variable shows the box while open,
    // after its closing, and again with the next box.
    TMessageBoxContent& box = TMessageBoxView::GetContent();
    ASSERT_TRUE(box.background.IsCreated());
    EXPECT_TRUE(box.background.object->isVisible());
    EXPECT_FLOAT_EQ(box.background.object->getPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(box.background.object->getPosition().y, 20.0f);
    ASSERT_TRUE(box.pictures[0].IsCreated());
    // The list gives one picture, and slots past the listed entries stay empty rather than holding
    // a hidden object.
    EXPECT_FALSE(box.pictures[1].IsCreated());
    ASSERT_TRUE(box.texts[0] && box.texts[1]);
    EXPECT_EQ(box.texts[2], nullptr);
    EXPECT_EQ(box.texts[0]->getText(), L"First words");
    EXPECT_EQ(box.texts[0]->getColor(), 0xFF102030u);
    EXPECT_FLOAT_EQ(box.texts[0]->getPosition().x, 30.0f);
    EXPECT_FLOAT_EQ(box.texts[0]->getWidth(), 120.0f);
    EXPECT_TRUE(box.texts[0]->isVisible());
    // A key without text shows what the strings give for it.
    EXPECT_EQ(box.texts[1]->getText(), L"");
    // Names stand in the order of the box's entry and not in that of the layout, where
    // button_close_small comes first and button_apply seventh.
    EXPECT_EQ(box.buttonNames[0], "button_apply");
    EXPECT_EQ(box.buttonNames[1], "button_close_small");
    EXPECT_TRUE(anyWidget("button_apply")->isVisible() && anyWidget("button_close_small")->isVisible());

    // Closing takes it all away; an edited list shows at the next box.
    click(index("button_close_small"));
    EXPECT_FALSE(box.background.IsCreated() || box.pictures[0].IsCreated());
    EXPECT_EQ(box.texts[0], nullptr);
    EXPECT_TRUE(box.buttonNames[0].empty());
    TMessageBoxView::ResetLastResult();
    // The new "a" has no texts and another button, so anything left over from the first "a" would
    // show in the checks below. Its y is no number on purpose.
    list("<box type=\"a\"><bg src=\"gui/messagebox/bg.png\" x=\"7\" y=\"x\" z=\"0\"/>" + buttons({"button_play"}) +
         "</box>");
    TMessageBoxView::Show("a");
    EXPECT_FLOAT_EQ(box.background.object->getPosition().x, 7.0f);
    EXPECT_FLOAT_EQ(box.background.object->getPosition().y, 0.0f) << "a number that does not read is 0";
    EXPECT_EQ(box.texts[0], nullptr);
    EXPECT_EQ(box.buttonNames[0], "button_play");
}

TEST_F(MessageBoxTest, EntriesBeyondTheTablesAndIdsTheLayoutLacksAreSkipped)
{
    std::string texts;
    // Six texts go against a table of five and four pictures against a table of three, so exactly
    // one entry of each kind is too many.
    for (int i = 0; i < 6; ++i)
        texts += text("t/one", i);
    std::string pictures;
    for (int i = 0; i < 4; ++i)
        pictures += "<p src=\"gui/messagebox/pic.png\" x=\"" + std::to_string(i) + "\" y=\"0\" z=\"0\"/>";
    list("<box type=\"many\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/><texts>" + texts +
         "</texts><pictures>" + pictures + "</pictures>" +
         buttons({"button_nope", "button_apply", "button_play", "button_skip_big", "button_publish"}) + "</box>");
    TMessageBoxView::Show("many");
    ASSERT_TRUE(TMessageBoxView::IsShown());
    TMessageBoxContent& box = TMessageBoxView::GetContent();
    for (int i = 0; i < TMessageBoxContent::kMaxTexts; ++i)
        EXPECT_NE(box.texts[i], nullptr) << i;
    for (int i = 0; i < TMessageBoxContent::kMaxPictures; ++i)
        EXPECT_TRUE(box.pictures[i].IsCreated()) << i;
    // An id that the layout lacks uses up no slot: button_nope is dropped, button_apply,
    // button_play and button_skip_big take slots 0 to 2, and button_publish finds the table full.
    EXPECT_EQ(box.buttonNames[0], "button_apply");
    EXPECT_EQ(box.buttonNames[2], "button_skip_big");
    EXPECT_EQ(visibleButtons(), 3);
    EXPECT_TRUE(log.contains("TMessageBoxXmlParser: box \"many\" has more than 5 texts; the rest are skipped", 3));
    EXPECT_TRUE(log.contains("TMessageBoxXmlParser: box \"many\" has more than 3 pictures; the rest are skipped", 3));
    EXPECT_TRUE(log.contains("names button \"button_nope\", which the layout lacks; skipped", 3));
    EXPECT_TRUE(log.contains("has more than 3 buttons; \"button_publish\" is skipped", 3));
}

// A text whose string holds "%s" shows the text the box was opened with
// there (the failed save's reason), and says so in the log; the box's other
// texts stay as their strings give them.
TEST_F(MessageBoxTest, AStringWithAPlaceShowsTheTextTheBoxOpensWith)
{
    // The strings are shut down and initialized again so that the file written in between is the
    // one in use. It replaces the fixture's strings for the rest of this test.
    StringBase::shutdown();
    fs.write("strings.xml", "<strings><t><one text=\"First words\"/><why text=\"Not kept: %s (%s)\"/></t></strings>");
    StringBase::initialize();
    list("<box type=\"why\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/><texts>" + text("t/one", 30) +
         text("t/why", 60) + "</texts>" + buttons({"button_close_small"}) + "</box>");
    struct Case {
        const char* text;
        const wchar_t* shown;
        const char* logged;
    };
    // The first "%s" of the string is filled and the second stays as written. A null text counts
    // as an empty one, which leaves two blanks in a row: "Not kept:", blank, nothing, blank,
    // "(%s)".
    const Case cases[] = {
        {"Disk full", L"Not kept: Disk full (%s)", "TMessageBoxXmlParser: box \"why\" says \"Not kept: Disk full (%s)\""},
        {nullptr, L"Not kept:  (%s)", "TMessageBoxXmlParser: box \"why\" says \"Not kept:  (%s)\""},
    };
    for (const Case& c : cases) {
        // The trace needs a real string, so the null case gets a name of its own.
        SCOPED_TRACE(c.text ? c.text : "(none)");
        TMessageBoxView::Show("why", c.text);
        ASSERT_TRUE(TMessageBoxView::IsShown());
        TMessageBoxContent& box = TMessageBoxView::GetContent();
        ASSERT_TRUE(box.texts[0] && box.texts[1]);
        EXPECT_EQ(box.texts[0]->getText(), L"First words");
        EXPECT_EQ(box.texts[1]->getText(), c.shown);
        EXPECT_TRUE(log.contains(c.logged, 3));
        click(index("button_close_small"));
        // Without this the answer 0 of the first case would keep the second case's box from
        // opening.
        TMessageBoxView::ResetLastResult();
    }
}

TEST_F(MessageBoxTest, ABoxThatCannotBeReadOrClosedIsRefusedAndTheNextOneOpens)
{
    struct Case {
        const char* file;  // null: no file
        const char* type;
        const char* line;
    };
    // The cases fail one stage later each time: no file, broken XML, a wrong root, no box of that
    // type, a box without a button list, and a list whose one button the layout lacks. The last is
    // refused because nothing on such a box could close it.
    const Case cases[] = {
        {nullptr, "a", "TMessageBoxXmlParser: could not open file \"GUI/MessageBox/message_boxes_list.xml\""},
        {"<message_boxes_list><box", "a",
         "TMessageBoxXmlParser: could not parse file \"GUI/MessageBox/message_boxes_list.xml\": "},
        {"<other/>", "a", "TiXmlExt::ElementException caught"},
        {"<message_boxes_list><box type=\"b\"><bg/><buttons/></box></message_boxes_list>", "a",
         "lists no box \"a\""},
        {"<message_boxes_list><box type=\"a\"><bg/></box></message_boxes_list>", "a", "box \"a\" has no button list"},
        {"<message_boxes_list><box type=\"a\"><bg/><buttons><b id=\"nope\"/></buttons></box></message_boxes_list>", "a",
         "TMessageBoxView::Show() message box \"a\" cannot be shown"},
    };
    for (const Case& c : cases) {
        // Each case expects the same "cannot be shown" line, so a line kept from the case before
        // would let a silent failure pass.
        log.clear();
        if (c.file)
            fs.write("gui/messagebox/message_boxes_list.xml", c.file);
        else
            fs.remove("gui/messagebox/message_boxes_list.xml");
        TMessageBoxView::Show(c.type);
        EXPECT_FALSE(TMessageBoxView::IsShown()) << c.line;
        EXPECT_TRUE(log.contains(c.line, 3)) << c.line;
        EXPECT_TRUE(log.contains("TMessageBoxView::Show() message box \"a\" cannot be shown", 3)) << c.line;
        // A refusal must leave nothing half built: no background, no visible button and no result,
        // or the next box would be kept away.
        EXPECT_FALSE(TMessageBoxView::GetContent().background.IsCreated()) << c.line;
        EXPECT_EQ(visibleButtons(), 0) << c.line;
        EXPECT_EQ(TMessageBoxView::GetLastResult(), GameState::None) << c.line;
    }
    list("<box type=\"a\"><bg src=\"gui/messagebox/bg.png\" x=\"0\" y=\"0\" z=\"0\"/>" + buttons({"button_play"}) +
         "</box>");
    TMessageBoxView::Show("a");
    EXPECT_TRUE(TMessageBoxView::IsShown());
    // The script's state was not set by the refused boxes: the answer goes to "a".
    click(index("button_play"));
    EXPECT_EQ(reports(), (std::vector<std::string>{"a onClose []"}));
}

TEST_F(MessageBoxTest, ALeaveTakesAnOpenBoxAwayWithoutAnAnswer)
{
    TMessageBoxView::Show("a");
    // Shutdown() with the box still open stands for leaving. It must drop the box without sending
    // an event and without a result, so the later Show() works with no reset.
    TMessageBoxView::Shutdown();
    EXPECT_FALSE(TMessageBoxView::IsShown());
    // The view has to be set up again before it can show the next box.
    TMessageBoxView::Initialize();
    EXPECT_EQ(TMessageBoxView::GetLastResult(), GameState::None);
    EXPECT_TRUE(reports().empty());
    TMessageBoxView::Show("a");
    EXPECT_TRUE(TMessageBoxView::IsShown());
}

}  // namespace
