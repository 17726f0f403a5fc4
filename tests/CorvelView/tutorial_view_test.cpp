// Tutorials: the queue and what holds it back, the once-only rule (counted
// once seen on top) and its save, the showing over another, closing by a
// click made while the tutorial was seen, the queue kept per profile, the
// types a screen shows itself, the notes of a panel, the input left to what
// stands over a note, and definitions that fail to read.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CorvelController/GameStates/corvel_game.h"
#include "CorvelController/GameStates/cut_scenes_controller.h"
#include "CorvelController/GameStates/options_controller.h"
#include "CorvelController/GameStates/reactive_text_controller.h"
#include "CorvelController/GameStates/tutorial_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/GameStates/ProfilesScreen/profiles_screen_view.h"
#include "CorvelView/GameStates/save_sequence.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "CorvelView/SaveLoadView/save_load_view.h"
#include "CorvelView/Tutorial/tutorial_view.h"
#include "level_overlay_doubles.h"
#include "overlay_fixture.h"
#include "save_folder.h"

namespace {

std::string definition(const std::string& type, const std::string& extra = "")
{
    return "<" + type +
           "><gray_background path=\"gui/tutorial/gray\"/><gray_background_position x=\"0\" y=\"0\"/>"
           "<background path=\"gui/tutorial/frame\"/><background_position x=\"300\" y=\"200\"/>"
           "<label><margins left=\"10\" right=\"10\" top=\"8\" bottom=\"8\"/><font type=\"plain\"/>"
           "<text value=\"t/one\"/></label><arrow><resource path=\"gui/tutorial/arrow\"/>"
           "<position x=\"500\" y=\"100\"/><angle degrees=\"90\"/></arrow>" +
           extra + "</" + type + ">";
}

class TutorialViewTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        OverlayFixture::SetUp();
        opaquePicture("gui/tutorial/gray.png", 64, 48);
        opaquePicture("gui/tutorial/frame.png", 200, 80);
        opaquePicture("gui/tutorial/arrow.png", 32, 32);
        fs.write("gui/tutorial/tutorials.xml",
                 "<tutorials>" + definition("journal") +
                     definition("trophy", "<action_rect x=\"1\" y=\"2\" width=\"3\" height=\"4\"/>") +
                     "<broken><gray_background/></broken></tutorials>");
        recorder("gui/tutorial/tutorials.lua", {"defaultState", "journal", "trophy", "broken", "missing"},
                 {"onTutorialStarted", "onTutorialFinished"});
        fs.write("gui/reactivetext/config.xml",
                 "<reactive_text><variants><variant name=\"v\"><background src=\"frame.png\"/>"
                 "<position x=\"0\" y=\"0\"/><font type=\"plain\"/><text center=\"1\"/>"
                 "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"100000\"/>"
                 "<stackable value=\"0\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
                 "</variant><variant name=\"short\"><background src=\"frame.png\"/>"
                 "<position x=\"0\" y=\"0\"/><font type=\"plain\"/><text center=\"1\"/>"
                 "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"500\"/>"
                 "<stackable value=\"0\"/><fade_speed alpha_per_sec=\"2\"/><close_by_click value=\"1\"/>"
                 "</variant><variant name=\"dialog\"><background src=\"frame.png\"/>"
                 "<position x=\"100\" y=\"100\"/><font type=\"plain\"/><text center=\"1\"/>"
                 "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"100000\"/>"
                 "<stackable value=\"1\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
                 "<button x=\"500\" y=\"400\"/></variant></variants></reactive_text>");
        opaquePicture("gui/reactivetext/frame.png", 200, 80);
        // The keeper's Next and Close, at (500, 400) in the "dialog" variant.
        opaquePicture("gui/reactivetext/button.png", 80, 26);
        const std::string button = "<view><normal src=\"button.png\"/><hover src=\"button.png\"/>"
                                   "<clicked src=\"button.png\"/><disabled src=\"button.png\"/></view>";
        fs.write("gui/reactivetext/buttons.gui", "<gui><button id=\"dialog_next\">" + button +
                                                     "</button><button id=\"dialog_close\">" + button +
                                                     "</button></gui>");
        recorder("episode01/dialogs.lua", {"defaultState", "a", "b"}, {"onDialogFinished"});
        OverlayDoubles::answers() = OverlayDoubles::Answers();
        TReactiveText::Initialize();
        TTutorialView::Initialize();
        // The shown list lives for the process: each test plays a profile of its own.
        TTutorialView::ClearShownTutorials();
        clearReports();
    }
    void TearDown() override
    {
        TTutorialView::Shutdown();
        TReactiveText::Shutdown();
        OverlayFixture::TearDown();
    }
public:
    // The frame's press or release as the controller hands it on.
    void press()
    {
        TInputListener::Instance().onLeftButtonDown(*window_, 500, 400);
        TTutorialController::Update();
        TInputListener::ResetFrameInput();
    }
    void release()
    {
        TInputListener::Instance().onLeftButtonUp(*window_, 500, 400);
        TTutorialController::Update();
        TInputListener::ResetFrameInput();
    }
    // A frame of the game: the view's update, then the drawing.
    void frame()
    {
        TTutorialView::Update(0.1);
        TTutorialView::Render();
    }
    // Frames enough for a tutorial with nothing over it to be seen.
    void look()
    {
        for (int i = 0; i < 3; ++i)
            frame();
    }
    // Whether the profile's saved list holds the type.
    static bool savedAsShown(const SaveFolder& folder, const std::string& type)
    {
        TTutorialView::Save();
        EXPECT_TRUE(TSaveLoadView::Save());
        return SaveFolder::read(folder.sharedPath()).find("<tutorial id=\"" + type + "\"") != std::string::npos;
    }
    int logged(const std::string& text) const
    {
        int n = 0;
        for (const LoggedLine& line : log.lines())
            n += line.text == text;
        return n;
    }
};

TEST_F(TutorialViewTest, ATypeQueuedTwiceShowsOnceAndTellsItsState)
{
    TTutorialView::ShowTutorial("journal");
    TTutorialView::ShowTutorial("journal");
    look();
    EXPECT_TRUE(TTutorialView::IsShown());
    TTutorialView::OnFinished();
    EXPECT_FALSE(TTutorialView::IsShown());
    frame();
    EXPECT_FALSE(TTutorialView::IsShown());
    EXPECT_EQ(reports(), (std::vector<std::string>{"journal onTutorialStarted []", "journal onTutorialFinished []"}));
    EXPECT_EQ(logged("Show TUTORIAL journal"), 2);
    EXPECT_EQ(logged("Tutorial before init from XML. Type journal"), 1);
    EXPECT_EQ(logged("Tutorial after init from XML. Type journal"), 1);
    // A definition with or without an action rectangle reads whole.
    TTutorialView::Show("trophy");
    EXPECT_TRUE(TTutorialView::IsShown());
    EXPECT_FALSE(log.contains("TTutorialXmlParser"));
}

// A type queued in one profile's play waits for that profile: after a switch
// the other profile's play shows its own types only, and the first
// profile's comes up when that profile plays again.  The queue knows the
// profile, not its name: a profile deleted and made anew under the same
// name does not inherit what the deleted one had queued.
TEST_F(TutorialViewTest, ATypeQueuedInOneProfilesPlayShowsOnlyInThatProfilesPlay)
{
    SaveFolder folder(SaveFolder::Profile::None);
    TProfilesScreenView::CreateProfile("Ann");
    TProfilesScreenView::CreateProfile("Bob");
    TProfilesScreenView::SelectProfileByName("Ann");
    TTutorialView::ShowTutorial("journal");
    // The switch empties the shown list before the next profile's is read.
    TProfilesScreenView::SelectProfileByName("Bob");
    TTutorialView::ClearShownTutorials();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "Ann's tutorial came up in Bob's play";
    TTutorialView::ShowTutorial("trophy");
    look();
    EXPECT_TRUE(TTutorialView::IsShown());
    TTutorialView::OnFinished();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "Ann's tutorial came up in Bob's play";
    EXPECT_EQ(logged("Show TUTORIAL journal"), 0);
    TProfilesScreenView::SelectProfileByName("Ann");
    TTutorialView::ClearShownTutorials();
    look();
    EXPECT_TRUE(TTutorialView::IsShown()) << "Ann's tutorial was lost in the switch";
    TTutorialView::OnFinished();
    EXPECT_EQ(reports(), (std::vector<std::string>{"trophy onTutorialStarted []", "trophy onTutorialFinished []",
                                                   "journal onTutorialStarted []", "journal onTutorialFinished []"}));

    // Bob queues a type, is deleted, and a new Bob plays.
    TProfilesScreenView::SelectProfileByName("Bob");
    TTutorialView::ClearShownTutorials();
    TTutorialView::ShowTutorial("journal");
    TProfilesScreenView::OnClickApplyDelete();
    TProfilesScreenView::CreateProfile("Bob");
    TProfilesScreenView::SelectProfileByName("Bob");
    TTutorialView::ClearShownTutorials();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the deleted Bob's tutorial came up for the new Bob";
    // Reading the list again keeps who is who.
    TProfilesScreenView::SelectProfileByName("Ann");
    TTutorialView::ShowTutorial("journal");
    const std::string ann = TProfilesScreenView::GetRecordName(0);
    TProfilesScreenView::ComposeProfilePaths(0, ann.c_str(), 0, 1);
    look();
    EXPECT_TRUE(TTutorialView::IsShown()) << "Ann's tutorial was lost when the list was read again";
    TTutorialView::OnFinished();
    TProfilesScreenView::Clear();
}

// A tutorial counts as shown once it was seen: one closed, or whose screen
// was left, before any frame drew it comes back at the next update, and
// neither the once-only rule nor the save lists it until then.
TEST_F(TutorialViewTest, ATutorialNoFrameDrewComesBackAndIsNotCountedAsShown)
{
    SaveFolder folder;
    const struct {
        const char* how;
        void (*takeOff)();
    } cases[] = {
        {"closed", [] { TTutorialView::OnFinished(); }},
        {"left", [] {
             TTutorialView::Shutdown();
             TTutorialView::Initialize();
         }},
    };
    for (const auto& c : cases) {
        TTutorialView::ClearShownTutorials();
        TTutorialView::ShowTutorial("journal");
        TTutorialView::Update(0.1);
        ASSERT_TRUE(TTutorialView::IsShown()) << c.how;
        c.takeOff();
        TTutorialView::Save();
        ASSERT_TRUE(TSaveLoadView::Save());
        EXPECT_EQ(SaveFolder::read(folder.sharedPath()).find("<tutorial id=\"journal\""), std::string::npos)
            << c.how << ": counted as shown unseen";
        look();
        EXPECT_TRUE(TTutorialView::IsShown()) << c.how << ": lost before it was seen";
        TTutorialView::OnFinished();
        frame();
        EXPECT_FALSE(TTutorialView::IsShown()) << c.how << ": came again once seen";
    }
    EXPECT_EQ(logged("Tutorial before init from XML. Type journal"), 4);
}

// Only a click made while the tutorial shows closes it: the release of a
// press that came before (a click on what was there, such as a dialog's
// close button) is swallowed, and the tutorial stays for the next click.
TEST_F(TutorialViewTest, AClickPressedBeforeTheTutorialShowedDoesNotCloseIt)
{
    TTutorialView::ShowTutorial("journal");
    press();
    frame();
    ASSERT_TRUE(TTutorialView::IsShown());
    release();
    EXPECT_TRUE(TTutorialView::IsShown()) << "a click on its way closed the tutorial";
    look();
    press();
    EXPECT_TRUE(TTutorialView::IsShown()) << "a press alone closed the tutorial";
    release();
    EXPECT_FALSE(TTutorialView::IsShown());
    // Press and release in one frame: a click all the same.
    frame();
    TTutorialView::Show("trophy");
    look();
    TInputListener::Instance().onLeftButtonDown(*window_, 500, 400);
    TInputListener::Instance().onLeftButtonUp(*window_, 500, 400);
    TTutorialController::Update();
    EXPECT_FALSE(TTutorialView::IsShown());
}

// A note counts as seen only once it stood on top for a few frames: one
// drawn while the keeper's bubble stood over it, pressed on meanwhile and
// let go, or taken away, or up for two frames only and then taken away,
// comes back once nothing stands over it, waits there, and counts as shown
// only then.
TEST_F(TutorialViewTest, ANoteNotYetSeenIsNotClosedNorCountedAndComesBackToWait)
{
    SaveFolder folder;
    const struct {
        const char* how;
        bool covered;
        void (*takeOff)(TutorialViewTest&);
    } cases[] = {
        {"covered, pressed and let go", true,
         [](TutorialViewTest& t) {
             t.press();
             t.release();
         }},
        {"covered and left", true,
         [](TutorialViewTest&) {
             TTutorialView::Shutdown();
             TTutorialView::Initialize();
         }},
        {"up two frames and left", false,
         [](TutorialViewTest&) {
             TTutorialView::Shutdown();
             TTutorialView::Initialize();
         }},
    };
    for (const auto& c : cases) {
        TTutorialView::ClearShownTutorials();
        TTutorialView::ShowTutorial("journal");
        frame();
        ASSERT_TRUE(TTutorialView::IsShown()) << c.how;
        if (c.covered) {
            TReactiveText::Show("t/one", "v", "", "defaultState", 100.0);
            look();
        } else {
            frame();
        }
        c.takeOff(*this);
        EXPECT_FALSE(savedAsShown(folder, "journal")) << c.how << ": counted as shown unseen";
        TReactiveText::RemoveAll();
        look();
        ASSERT_TRUE(TTutorialView::IsShown()) << c.how << ": the note was lost";
        // It waits: frames go by, a release without its press does nothing.
        for (int i = 0; i < 30; ++i)
            frame();
        release();
        EXPECT_TRUE(TTutorialView::IsShown()) << c.how << ": the note went by itself";
        EXPECT_TRUE(savedAsShown(folder, "journal")) << c.how << ": seen but not counted";
        press();
        release();
        EXPECT_FALSE(TTutorialView::IsShown()) << c.how << ": a click did not close the seen note";
    }
}

// However slowly frames come, a press on a note in sight closes it: input
// comes at a frame's end, so a press that arrives after the note's second
// frame on top was made once its first reached the screen.  A press after
// its first frame only may have been made before it showed, and is not
// taken.
TEST_F(TutorialViewTest, APressOnANoteInSightClosesItAndCountsItAsSeen)
{
    SaveFolder folder;
    TTutorialView::ShowTutorial("journal");
    frame();
    press();
    release();
    ASSERT_TRUE(TTutorialView::IsShown()) << "a press after its first frame closed it";
    EXPECT_FALSE(savedAsShown(folder, "journal"));
    frame();
    press();
    release();
    EXPECT_FALSE(TTutorialView::IsShown()) << "a press on the note in sight did not close it";
    EXPECT_TRUE(savedAsShown(folder, "journal")) << "closed by a press but not counted as seen";
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "came again once closed";
}

// Queued notes wait for the keeper's bubble to be gone from the screen: its
// line ended, its popup still fades out, and only then does the note come.
TEST_F(TutorialViewTest, QueuedNotesWaitForTheBubblesFade)
{
    TReactiveText::Show("t/one", "short", "", "defaultState", 0.5);
    TTutorialView::ShowTutorial("journal");
    const auto both = [] {
        TTutorialView::Update(0.1);
        TReactiveText::Update(0.1);
    };
    const auto ended = [this] {
        for (const std::string& report : reports())
            if (report.find("onDialogFinished") != std::string::npos)
                return true;
        return false;
    };
    for (int i = 0; i < 10 && !ended(); ++i) {
        both();
        EXPECT_FALSE(TTutorialView::IsShown()) << "came while the line showed";
    }
    ASSERT_TRUE(ended());
    // Faded in at 2 alpha a second for half a second, the popup was opaque
    // and fades out over another half second.
    for (int i = 0; i < 3; ++i) {
        both();
        EXPECT_FALSE(TTutorialView::IsShown()) << "came while the bubble faded out";
    }
    for (int i = 0; i < 4 && !TTutorialView::IsShown(); ++i)
        both();
    EXPECT_TRUE(TTutorialView::IsShown()) << "the bubble faded out and the note did not come";
    // Seen and closed: the queue, which outlives the test, is left empty.
    look();
    TTutorialView::OnFinished();
}

// A note a screen shows itself belongs to that screen: left unseen, it does
// not come up by itself on the next screen; the screen shows it again.
TEST_F(TutorialViewTest, ANoteAScreenShowedItselfComesUpOnNoOtherScreen)
{
    TTutorialView::Show("trophy");
    frame();
    TTutorialView::Shutdown();
    TTutorialView::Initialize();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the screen's note came up on another screen";
    EXPECT_EQ(logged("Show TUTORIAL trophy"), 0);
    // Its screen back, it shows it again, not marked as shown before.
    TTutorialView::Show("trophy");
    EXPECT_TRUE(TTutorialView::IsShown());
    TTutorialView::OnFinished();
}

TEST_F(TutorialViewTest, QueuedTutorialsWaitForAReactiveText)
{
    TReactiveText::Show("t/one", "v", "", "defaultState", 100.0);
    TTutorialView::ShowTutorial("journal");
    TTutorialView::Update(0.1);
    EXPECT_FALSE(TTutorialView::IsShown());
    EXPECT_FALSE(log.contains("Show TUTORIAL"));
    TReactiveText::RemoveAll();
    TTutorialView::Update(0.1);
    EXPECT_TRUE(TTutorialView::IsShown());
}

TEST_F(TutorialViewTest, ShowingOverAnotherLeavesTheTypeUnmarkedAndClosingRemovesTheTexts)
{
    TTutorialView::Show("journal");
    TTutorialView::Show("trophy");
    EXPECT_EQ(reports(), (std::vector<std::string>{"journal onTutorialStarted []"}));
    TReactiveText::Show("t/one", "v", "", "defaultState", 100.0);
    ASSERT_TRUE(TReactiveText::IsShown());
    TTutorialView::OnFinished();
    EXPECT_FALSE(TReactiveText::IsShown());
    TTutorialView::Show("trophy");
    EXPECT_TRUE(TTutorialView::IsShown());
}

TEST_F(TutorialViewTest, TheShownListKeepsATypeFromShowingAgainUntilItIsCleared)
{
    SaveFolder folder;
    TTutorialView::AddShownTutorial("trophy");
    TTutorialView::Show("journal");
    look();
    TTutorialView::OnFinished();
    TTutorialView::Show("trophy");
    EXPECT_FALSE(TTutorialView::IsShown());
    TTutorialView::Save();
    ASSERT_TRUE(TSaveLoadView::Save());
    EXPECT_NE(SaveFolder::read(folder.sharedPath())
                  .find("<tutorials>\n        <tutorial id=\"trophy\" />\n        <tutorial id=\"journal\" />"),
              std::string::npos)
        << SaveFolder::read(folder.sharedPath());
    // Another profile: its own list.
    TTutorialView::ClearShownTutorials();
    TTutorialView::Show("trophy");
    EXPECT_TRUE(TTutorialView::IsShown());
}

TEST_F(TutorialViewTest, ADefinitionThatCannotBeReadStillShowsAndCounts)
{
    const struct {
        const char* type;
        const char* file;
        const char* message;
    } cases[] = {
        {"missing", nullptr, "TTutorialXmlParser: could not parse file \"GUI/Tutorial/tutorials.xml\": "
                             "TiXmlExt::ElementException caught"},
        {"broken", nullptr, "TTutorialXmlParser: could not parse file \"GUI/Tutorial/tutorials.xml\": "
                            "TiXmlExt::AttributeException caught"},
        {"journal", "<tutorials><journal>", "TTutorialXmlParser: could not parse file \"GUI/Tutorial/tutorials.xml\": "},
        {"trophy", "", "TTutorialXmlParser: could not open file \"GUI/Tutorial/tutorials.xml\""},
    };
    for (const auto& c : cases) {
        if (c.file && c.file[0])
            fs.write("gui/tutorial/tutorials.xml", c.file);
        else if (c.file)
            fs.remove("gui/tutorial/tutorials.xml");
        clearReports();
        TTutorialView::Show(c.type);
        look();
        EXPECT_TRUE(log.contains(c.message, 3)) << c.type;
        EXPECT_EQ(reports(), (std::vector<std::string>{std::string(c.type) + " onTutorialStarted []"})) << c.type;
        TTutorialView::OnFinished();
        TTutorialView::Show(c.type);
        EXPECT_FALSE(TTutorialView::IsShown()) << c.type << " was not listed as shown";
    }
}

// A note that explains a panel shows over that panel only: queued while the
// panel is closed it waits, and one the panel's closing took away before it
// was seen waits for the panel's next opening; it never shows without it.
TEST_F(TutorialViewTest, APanelsNoteShowsOnlyOverItsPanel)
{
    static bool panelOpen;
    panelOpen = false;
    const auto open = [] { return panelOpen; };
    TTutorialView::ShowTutorialOver("journal", open);
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the panel's note came up without its panel";
    panelOpen = true;
    frame();
    ASSERT_TRUE(TTutorialView::IsShown()) << "the panel's note did not come with its panel";
    // Closed before the note was seen: it goes with the panel.
    panelOpen = false;
    frame();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the panel's note stayed without its panel";
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the panel's note came up without its panel";
    // Another note meanwhile shows where the player is.
    TTutorialView::ShowTutorial("trophy");
    look();
    ASSERT_TRUE(TTutorialView::IsShown());
    press();
    release();
    ASSERT_FALSE(TTutorialView::IsShown());
    // The panel's next opening brings its note, which waits to be clicked.
    panelOpen = true;
    look();
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(TTutorialView::IsShown()) << "the panel's note was lost";
    press();
    release();
    EXPECT_FALSE(TTutorialView::IsShown());
    EXPECT_EQ(logged("Show TUTORIAL journal"), 2);
    EXPECT_EQ(reports(), (std::vector<std::string>{"journal onTutorialStarted []", "trophy onTutorialStarted []",
                                                   "trophy onTutorialFinished []", "journal onTutorialStarted []",
                                                   "journal onTutorialFinished []"}));
}

// While a cut scene, the options or the keeper's bubble stands over the
// screen no note comes from the queue, and a note shown under it takes no
// input: a click on what stands over it (the scene's Skip, an option, his
// Next) reaches that and acts.  Once the cover is gone the note shows and
// waits for a click of its own, and then the queued one comes.
TEST_F(TutorialViewTest, ANoteHeldBackLeavesTheClickToWhatStandsOverIt)
{
    OverlayDoubles::Answers& doubles = OverlayDoubles::answers();
    const auto heard = [&doubles](const std::string& event) {
        return std::find(doubles.pointerEvents.begin(), doubles.pointerEvents.end(), event) !=
               doubles.pointerEvents.end();
    };
    const auto finished = [this](const char* state) {
        const std::vector<std::string> all = reports();
        return std::find(all.begin(), all.end(), std::string(state) + " onDialogFinished []") != all.end();
    };
    const struct {
        const char* cover;
        void (*put)(bool on);
        // The controller of what stands over the note, after the tutorial's.
        void (*controller)();
        std::function<bool()> acted;
    } cases[] = {
        {"a cut scene", [](bool on) { OverlayDoubles::answers().cutSceneShown = on; },
         [] { TCutScenesController::Update(); },
         [&] { return heard("TCutScenesRenderer 0 520 410") && heard("TCutScenesRenderer 1 520 410"); }},
        {"the options", [](bool on) { OverlayDoubles::answers().optionsShown = on ? 1 : 0; },
         [] { TOptionsController::Update(TCorvelGame::Instance().GetModel()); },
         [&] { return heard("TOptionsView 0 520 410") && heard("TOptionsView 1 520 410"); }},
        {"the keeper's bubble",
         [](bool on) {
             if (on) {
                 TReactiveText::Show("t/one", "dialog", "", "a", 0);
                 TReactiveText::Show("t/two", "dialog", "", "b", 0);
                 TReactiveText::Update(0.1);
                 TReactiveText::Render();
             } else {
                 TReactiveText::RemoveAll();
             }
         },
         [] {
             TReactiveTextController::Update();
             TReactiveText::Update(0.0);
         },
         [&] { return finished("a") && !finished("b") && TReactiveText::IsShown(); }},
    };
    // A frame's press or release at Next's place, through the tutorial's
    // controller and then the cover's.
    window_->onSize(1024, 768);
    const auto input = [this](bool down, void (*controller)()) {
        window_->notifyMouseMove(520, 410);
        if (down)
            TInputListener::Instance().onLeftButtonDown(*window_, 520, 410);
        else
            TInputListener::Instance().onLeftButtonUp(*window_, 520, 410);
        TTutorialController::Update();
        controller();
        TInputListener::ResetFrameInput();
    };
    for (const auto& c : cases) {
        TTutorialView::ClearShownTutorials();
        doubles.pointerEvents.clear();
        clearReports();
        // With the cover up, what the queue holds waits for it to go.
        c.put(true);
        TTutorialView::ShowTutorial("trophy");
        look();
        EXPECT_FALSE(TTutorialView::IsShown()) << c.cover << ": a queued note came up under it";
        // A note its screen shows itself comes under the cover, and waits.
        TTutorialView::Show("journal");
        look();
        ASSERT_TRUE(TTutorialView::IsShown()) << c.cover;
        input(true, c.controller);
        frame();
        input(false, c.controller);
        frame();
        EXPECT_TRUE(c.acted()) << c.cover << ": the click did not reach what stands over the note";
        ASSERT_TRUE(TTutorialView::IsShown()) << c.cover << ": the click closed the note under it";
        c.put(false);
        // The note shows and waits; its own click closes it.
        look();
        for (int i = 0; i < 30; ++i)
            frame();
        EXPECT_TRUE(TTutorialView::IsShown()) << c.cover << ": the note went by itself";
        press();
        release();
        EXPECT_FALSE(TTutorialView::IsShown()) << c.cover << ": a click did not close the note";
        // Then the queued one, with nothing over it.
        look();
        EXPECT_TRUE(TTutorialView::IsShown()) << c.cover << ": the queued note was lost";
        press();
        release();
        EXPECT_FALSE(TTutorialView::IsShown());
    }
}

// The types queued and not yet seen are kept in the profile's shared file
// and come back at the next play's load, as at a new start of the game: one
// shown but not yet seen first, then the queue in its order, each once; a
// panel's note waits for its panel, which queues it again when it opens.
// Another profile's entries stay out of the file, and a note seen, clicked
// or not, is written as shown and does not come back.
TEST_F(TutorialViewTest, NotesQueuedAndNotYetSeenAreSavedAndComeBackAtTheNextLoad)
{
    SaveFolder folder;
    static bool panelOpen;
    panelOpen = false;
    const auto open = [] { return panelOpen; };
    const auto loadAfterARestart = [] {
        TTutorialView::Reset();
        ASSERT_TRUE(TSaveLoadView::LoadSharedFile());
        TSaveLoadView::LoadTutorials();
    };
    TProfilesScreenView::CreateProfile("other");
    TProfilesScreenView::SelectProfileByName("other");
    TTutorialView::ShowTutorial("broken");
    TProfilesScreenView::SelectProfileByName("player");
    TTutorialView::ShowTutorial("trophy");
    TTutorialView::ShowTutorialOver("journal", open);
    TTutorialView::ShowTutorial("trophy");
    frame();
    ASSERT_TRUE(TTutorialView::IsShown());
    // The save sequence, which the level's entry and the exit both run.
    ASSERT_TRUE(SaveGameProgress());
    const std::string saved = SaveFolder::read(folder.sharedPath());
    EXPECT_NE(saved.find("<tutorials>\n        <queued id=\"trophy\" />\n        <queued id=\"journal\" panel=\"1\" />\n"
                         "    </tutorials>"),
              std::string::npos)
        << saved;

    ASSERT_NO_FATAL_FAILURE(loadAfterARestart());
    clearReports();
    look();
    ASSERT_TRUE(TTutorialView::IsShown()) << "the note shown unseen was lost at the exit";
    // Seen, and the game ends before its click: it is written as shown.
    TTutorialView::Save();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string unclicked = SaveFolder::read(folder.sharedPath());
    EXPECT_NE(unclicked.find("<tutorials>\n        <tutorial id=\"trophy\" />\n        <queued id=\"journal\" panel=\"1\" />\n"
                             "    </tutorials>"),
              std::string::npos)
        << unclicked;
    ASSERT_NO_FATAL_FAILURE(loadAfterARestart());
    TTutorialView::ShowTutorial("trophy");
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "a note seen came again, or the panel's note came without its panel";
    // The panel opens and queues its note.
    panelOpen = true;
    TTutorialView::ShowTutorialOver("journal", open);
    look();
    ASSERT_TRUE(TTutorialView::IsShown()) << "the panel's note was lost at the exit";
    press();
    release();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "a note came twice";
    EXPECT_EQ(logged("Show TUTORIAL journal"), 1) << "the note read back and the panel's own both waited";
    EXPECT_EQ(reports(), (std::vector<std::string>{"trophy onTutorialStarted []", "journal onTutorialStarted []",
                                                   "journal onTutorialFinished []"}));
    TTutorialView::Save();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string seen = SaveFolder::read(folder.sharedPath());
    EXPECT_NE(seen.find("<tutorials>\n        <tutorial id=\"trophy\" />\n        <tutorial id=\"journal\" />\n"
                        "    </tutorials>"),
              std::string::npos)
        << seen;
    TProfilesScreenView::Clear();
}

// A note queued in a puzzle explains that puzzle: read back after a restart
// it does not come up where the game goes on (the level), nor in another
// puzzle, and it is written back with its puzzle.
TEST_F(TutorialViewTest, APuzzlesNoteReadBackWaitsOutsideThatPuzzle)
{
    SaveFolder folder;
    SaveFolder::write(folder.sharedPath(), "<root><trophies /><social_cards /><cut_scenes />"
                                           "<tutorials><queued id=\"trophy\" puzzle=\"pz_five_dollar_bill\" />"
                                           "</tutorials></root>");
    TTutorialView::Reset();
    ASSERT_TRUE(TSaveLoadView::LoadSharedFile());
    TSaveLoadView::LoadTutorials();
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "the puzzle's note came outside its puzzle";
    TTutorialView::Save();
    ASSERT_TRUE(TSaveLoadView::Save());
    const std::string saved = SaveFolder::read(folder.sharedPath());
    EXPECT_NE(saved.find("<queued id=\"trophy\" puzzle=\"pz_five_dollar_bill\" />"), std::string::npos) << saved;
}

// A shared file written before the queue was kept, or one naming nothing
// queued, loads as it always did: its types count as shown, nothing is
// queued, and nothing is logged.
TEST_F(TutorialViewTest, ASharedFileWithoutQueuedNotesLoadsItsShownTypesAlone)
{
    SaveFolder folder;
    SaveFolder::write(folder.sharedPath(),
                      "<root><trophies /><social_cards /><cut_scenes />"
                      "<tutorials><tutorial id=\"journal\" /></tutorials></root>");
    TTutorialView::Reset();
    ASSERT_TRUE(TSaveLoadView::LoadSharedFile());
    log.clear();
    TSaveLoadView::LoadTutorials();
    EXPECT_TRUE(log.lines().empty());
    look();
    EXPECT_FALSE(TTutorialView::IsShown()) << "a note came from a file that queued none";
    TTutorialView::ShowTutorial("journal");
    TTutorialView::ShowTutorial("trophy");
    look();
    ASSERT_TRUE(TTutorialView::IsShown());
    TTutorialView::OnFinished();
    EXPECT_EQ(reports(), (std::vector<std::string>{"trophy onTutorialStarted []", "trophy onTutorialFinished []"}));
}

}  // namespace
