// Video cut scenes over a level and in the viewer: when the streams start,
// what ends a scene and what its end restores, the outro's last frame, the
// sound table, the lists' failures, and the viewer's buttons, replays and
// unlocked list.  The videos are real Theora files decoded by the video
// manager; the sound player and the shared save are stand-ins that log.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CorvelController/GameStates/cut_scenes_controller.h"
#include "CorvelController/InputListener/input_listener.h"
#include "CorvelView/CutScenes/cut_scenes_renderer.h"
#include "CorvelView/CutScenes/video_cut_scene_xml_parser.h"
#include "CorvelView/GUI/MessageBox/message_box_view.h"
#include "CorvelView/GameStates/TrophyCutScenesViewer/trophy_cut_scenes_viewer_view.h"
#include "CorvelView/ReactiveText/reactive_text.h"
#include "engine/gui/button.h"
#include "engine/texture_man.h"
#include "overlay_fixture.h"
#include "script_state.h"
#include "video/ogv_writer.h"
#include "video/video_man.h"

namespace {

using Lines = std::vector<std::string>;

// The order in which a scene's start must ask for sound: all running sound is stopped before the
// two streams play. Tests compare the whole list, so a second start or a swapped line fails. The
// two paths are the ones SetUp writes for episode1_intro, and only the ambient loops.
const Lines kSceneSounds = {"StopAllMusic", "StopAllAmbients", "StopVoice", "PlayAmbient amb/intro loop",
                            "PlayVoice voice/intro"};
// What every end of a scene asks, after the level's or menu's sound.
const Lines kEndTail = {"StopSfx Episode01/VoiceOvers/cut_scene_1/cut_scene_1",
                        "StopSfx Episode01/VoiceOvers/cut_scene_2/cut_scene_2", "StopMusic Music/premise_of_thrill"};

// Builds the full list for an end in a level: three stops, the level's sound brought back, then
// the shared tail, seven lines in all. It holds no start lines, so a test that compares all
// calls() with it must clear the log after the streams have started.
Lines endInLevel()
{
    Lines out = {"StopAllMusic", "StopAllAmbients", "StopVoice", "RestoreLevelSound"};
    out.insert(out.end(), kEndTail.begin(), kEndTail.end());
    return out;
}

// The same seven lines as endInLevel() except the fourth, where the menu music starts again
// instead of the level's sound.
Lines endInViewer()
{
    Lines out = {"StopAllMusic", "StopAllAmbients", "StopVoice", "PlayMusic /Music/main_menu loop"};
    out.insert(out.end(), kEndTail.begin(), kEndTail.end());
    return out;
}

// A 32 x 24 video of `frames` pictures at 25 a second.
std::string video(uint32_t frames)
{
    // One picture lasts 0.04 s, the step that frame() passes, so a video of 3 pictures is over
    // after a few frames, while one of 50 lasts about 2 s.
    OgvWriter::Options options;
    options.width = 32;
    options.height = 24;
    options.frames = frames;
    return OgvWriter::encode(options);
}

// Fixture that writes a small episode to the test's file system and runs the real parser, renderer
// and video manager on it. Tests start a scene, move it on with frame(), then compare two ordered
// records: reports() for the script events and calls() for the sound and save requests.
class CutScenesTest : public OverlayFixture {
protected:
    void SetUp() override
    {
        // The base comes first because the file system and log used below belong to it. The files
        // must all be written before the parser's Initialize reads them, and the reports are
        // cleared last so that each test starts with none.
        OverlayFixture::SetUp();
        VideoMan::initialize();
        opaquePicture("gui/cutscenegui/skip.png", 100, 40);
        fs.write("gui/cutscenegui/cutscenebutton.gui",
                 "<gui><button id=\"skip_scene\"><position x=\"900\" y=\"700\"/><view><normal src=\"skip.png\"/>"
                 "<hover src=\"skip.png\"/><clicked src=\"skip.png\"/><disabled src=\"skip.png\"/></view></button></gui>");
        // The two "lead" scenes start the next one from their "onFinish".
        recorder("episode01/cutscenes/cutscenesscript.lua",
                 {"episode1_intro", "episode1_outro", "lost", "lead_a", "lead_b"},
                 {"onEnter", "onFinish"},
                 {{"lead_a", "onFinish", "ShowCutScene('episode1_intro')"},
                  {"lead_b", "onFinish", "ShowCutScene('episode1_outro')"}});
        // The two lead scenes share a video of their own, so a texture or stream of the intro or
        // outro can only come from the scene that follows them.
        fs.write("episode01/cutscenes/intro.ogv", video(3));
        fs.write("episode01/cutscenes/outro.ogv", video(3));
        fs.write("episode01/cutscenes/chain.ogv", video(3));
        // "lost" names a video that is not written, for the test of a scene without one. Only the
        // intro and the outro get sounds, which puts them at indexes 0 and 1 of the sound table.
        lists("episode01", "<episode1_intro path=\"episode01/cutscenes/intro\"/>"
                           "<episode1_outro path=\"episode01/cutscenes/outro\"/><lost path=\"nowhere/lost\"/>"
                           "<lead_a path=\"episode01/cutscenes/chain\"/>"
                           "<lead_b path=\"episode01/cutscenes/chain\"/>",
              "<episode1_intro><voice path=\"voice/intro\"/><ambient path=\"amb/intro\"/></episode1_intro>"
              "<episode1_outro><voice path=\"voice/outro\"/><ambient path=\"amb/outro\"/></episode1_outro>");
        TVideoCutSceneXmlParser::Initialize();
        TCutScenesRenderer::Initialize();
        // The unlocked list is static and would otherwise carry over from one test to the next, as
        // would input left in the listener.
        TTrophyCutScenesViewerView::Clear();
        TInputListener::ResetFrameInput();
        clearReports();
    }
    void TearDown() override
    {
        // Taken down in reverse: the player goes before the lists and the video manager it draws
        // on, and the base goes last.
        TCutScenesRenderer::Shutdown();
        TVideoCutSceneXmlParser::FreeText();
        VideoMan::shutdown();
        OverlayFixture::TearDown();
    }

    // Writes or overwrites both lists of an episode folder. Nothing is read here: what the parser
    // holds stays as it was until one of its Initialize or Init calls runs again.
    void lists(const std::string& folder, const std::string& scenes, const std::string& sounds)
    {
        fs.write(folder + "/cutscenes/cutsceneslist.xml", "<cut_scenes_list>" + scenes + "</cut_scenes_list>");
        fs.write(folder + "/cutscenes/cutscenessound.xml", "<cut_scenes_sound>" + sounds + "</cut_scenes_sound>");
    }

    // A frame as the loop runs it: the videos, then the player.
    static void frame()
    {
        // The video manager goes first so that the player's update already finds the new picture.
        // An update of the player alone never gets a first picture, which some tests use on
        // purpose.
        VideoMan::instance()->update(0.04);
        TCutScenesRenderer::Update(0.04);
    }

    // The lines the stand-ins logged with that prefix ("sound", "save").
    Lines calls(const std::string& kind = "sound") const
    {
        // Picks the matching lines in logged order and cuts the prefix, so "sound: StopVoice"
        // becomes "StopVoice". A line shorter than the prefix simply does not match. The log is
        // only read, so earlier lines come back again until a test calls log.clear().
        Lines out;
        const std::string prefix = kind + ": ";
        for (const LoggedLine& line : log.lines())
            if (line.text.compare(0, prefix.size(), prefix) == 0)
                out.push_back(line.text.substr(prefix.size()));
        return out;
    }

    // Looks the video's texture up by its path in the scene list, without extension. The name is
    // normalized first, as the manager's own names are.
    static bool textureLoaded(const char* name)
    {
        return TextureMan::instance()->findResource(TextureMan::normalizeResourceName(name)) != nullptr;
    }
};

TEST_F(CutScenesTest, TheStreamsStartWithTheFirstFrameNotWithTheScene)
{
    // ShowScene alone unlocks the scene and sends "onEnter". The sound waits for a decoded
    // picture, which the player's update without the video manager's cannot supply.
    TCutScenesRenderer::ShowScene("episode1_intro");
    EXPECT_TRUE(TCutScenesRenderer::IsShown());
    EXPECT_TRUE(TTrophyCutScenesViewerView::IsCutSceneUnlocked("episode1_intro"));
    EXPECT_EQ(reports(), (Lines{"episode1_intro onEnter []"}));
    // Before any picture is decoded the level's music plays on.
    TCutScenesRenderer::Update(0.04);
    EXPECT_EQ(calls(), Lines{});
    frame();
    EXPECT_EQ(calls(), kSceneSounds);
    frame();
    EXPECT_EQ(calls(), kSceneSounds) << "the streams started twice";
}

// The player's first sight of a scene is the first frame drawn with a
// picture in it, told once for each start of a scene.
TEST_F(CutScenesTest, TheFirstPictureDrawnIsToldOnceForEachStart)
{
    const std::string drawn = "TCutScenesRenderer: \"episode1_intro\" first picture drawn";
    // Counts log lines equal to the whole message, so 0, 1 and 2 stand for not told, told once and
    // told again after a replay.
    const auto told = [&] {
        int count = 0;
        for (const LoggedLine& line : log.lines())
            count += line.text == drawn;
        return count;
    };
    TCutScenesRenderer::ShowScene("episode1_intro");
    // Each step leaves out one condition: first an update with no decoded picture, then a decoded
    // picture not yet drawn. Only the draw after both may log the line.
    TCutScenesRenderer::Update(0.04);
    TCutScenesRenderer::Render();
    EXPECT_EQ(told(), 0) << "told before any picture was decoded";
    frame();
    EXPECT_EQ(told(), 0) << "told before the frame was drawn";
    TCutScenesRenderer::Render();
    EXPECT_EQ(told(), 1);
    frame();
    TCutScenesRenderer::Render();
    EXPECT_EQ(told(), 1) << "told again by a later frame";
    // The scene is stopped and shown anew, which must arm the message again. The count is over the
    // whole log, hence 2 and not 1.
    TCutScenesRenderer::StopScene();
    TCutScenesRenderer::ShowScene("episode1_intro");
    frame();
    TCutScenesRenderer::Render();
    EXPECT_EQ(told(), 2) << "a replay was not told";
}

TEST_F(CutScenesTest, AScriptsSceneCompletesTheQueuedTextsBeforeItStarts)
{
    opaquePicture("gui/reactivetext/frame.png", 200, 80);
    fs.write("gui/reactivetext/config.xml",
             "<reactive_text><variants><variant name=\"timed\"><background src=\"frame.png\"/>"
             "<position x=\"100\" y=\"100\"/><font type=\"plain\"/><text center=\"1\"/>"
             "<margins left=\"8\" right=\"8\" top=\"4\" bottom=\"4\"/><show_time ms=\"3000\"/>"
             "<stackable value=\"0\"/><fade_speed alpha_per_sec=\"4\"/><close_by_click value=\"1\"/>"
             "</variant></variants></reactive_text>");
    fs.write("gui/reactivetext/buttons.gui", "<gui/>");
    // The text's state "said" records its end, so the order of the two reports below proves that
    // the text was finished before the scene's "onEnter".
    recorder("episode01/dialogs.lua", {"defaultState", "said"}, {"onDialogFinished"});
    TReactiveText::Initialize();
    TReactiveText::Show("t/one", "timed", "", "said", 0);
    ASSERT_TRUE(TReactiveText::IsShown());
    ScriptState script;
    // An empty result means the script ran without an error. Both calls go through the script's
    // own functions, not the C++ ones, since completing the texts is expected of a scene that a
    // script asks for.
    EXPECT_EQ(script.run("UnlockCutScene('episode2_outro'); ShowCutScene('episode1_intro')"), "");
    EXPECT_FALSE(TReactiveText::IsShown());
    EXPECT_EQ(reports(), (Lines{"said onDialogFinished []", "episode1_intro onEnter []"}));
    EXPECT_TRUE(TCutScenesRenderer::IsShown());
    EXPECT_TRUE(TTrophyCutScenesViewerView::IsCutSceneUnlocked("episode2_outro"));
    // The reactive text was started by this test and not by the fixture's SetUp, so it is shut
    // down here.
    TReactiveText::Shutdown();
}

TEST_F(CutScenesTest, EscInALevelRestoresTheLevelAndUnloadsTheVideo)
{
    TCutScenesRenderer::ShowScene("episode1_intro");
    frame();
    // Drops the start's sounds and its "onEnter", so that the comparisons below see only what the
    // end adds.
    log.clear();
    ASSERT_TRUE(textureLoaded("episode01/cutscenes/intro"));
    TInputListener::Instance().onKeyDown(*window_, 27);
    // A click in the same frame as Esc. The controller has to swallow it when the scene ends, or
    // the level beneath would act on it in that frame.
    TInputListener::Instance().onLeftButtonDown(*window_, 5, 5);
    TCutScenesController::Update();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(calls(), endInLevel());
    EXPECT_EQ(reports(), (Lines{"episode1_intro onFinish []"}));
    EXPECT_FALSE(textureLoaded("episode01/cutscenes/intro"));
    EXPECT_EQ(VideoMan::instance()->getNumVideos(), 0u);
    EXPECT_EQ(TInputListener::WasLeftButtonPressed(), 0) << "the level would see the frame's click";
    // The listener is a single shared object, so a key or button left down would still be held in
    // the next test.
    TInputListener::Instance().onKeyUp(*window_, 27);
    TInputListener::Instance().onLeftButtonUp(*window_, 5, 5);
    TInputListener::ResetFrameInput();
}

TEST_F(CutScenesTest, TheSkipButtonClicksAndEndsTheSceneLikeEsc)
{
    TCutScenesRenderer::ShowScene("episode1_intro");
    frame();
    log.clear();
    // Kind 0 is the press and 1 the release. The button lies at (900, 700) and its picture is 100
    // x 40, so (950, 720) is its middle. The videos are not updated, so the end can only come from
    // the click.
    for (int kind : {0, 1}) {
        TCutScenesRenderer::SetInput(kind, 950, 720);
        TCutScenesRenderer::Update(0.0);
    }
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    Lines expected = {"PlaySfx SFX/sfx_button_click"};
    const Lines end = endInLevel();
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(calls(), expected);
    EXPECT_EQ(reports(), (Lines{"episode1_intro onFinish []"}));
}

TEST_F(CutScenesTest, TheVideosEndEndsTheScene)
{
    TCutScenesRenderer::ShowScene("episode1_intro");
    // The limit of 50 frames, 2 s against a video of 0.12 s, turns a scene that never ends into a
    // failed check instead of an endless loop.
    for (int i = 0; i < 50 && TCutScenesRenderer::IsShown(); ++i)
        frame();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(reports(), (Lines{"episode1_intro onEnter []", "episode1_intro onFinish []"}));
    EXPECT_FALSE(textureLoaded("episode01/cutscenes/intro"));
}

TEST_F(CutScenesTest, ASceneStartedByTheLastOnesFinishPlaysWholeWithItsSound)
{
    // The next scene starts inside the "onFinish" of the one that is ending. If the rest of that
    // ending ran on over it, the new scene would lose its video or its sound, so both are checked
    // up to its own "onFinish".
    for (const std::string next : {"episode1_intro", "episode1_outro"}) {
        SCOPED_TRACE(next);
        const std::string first = next == "episode1_intro" ? "lead_a" : "lead_b";
        const std::string stream = next == "episode1_intro" ? "intro" : "outro";
        TCutScenesRenderer::Shutdown();
        TCutScenesRenderer::Initialize();
        clearReports();
        TCutScenesRenderer::ShowScene(first.c_str());
        // Three reports mark the handover: the lead's "onEnter" and "onFinish", then the next
        // scene's "onEnter".
        for (int i = 0; i < 50 && reports().size() < 3; ++i)
            frame();
        ASSERT_EQ(reports(), (Lines{first + " onEnter []", first + " onFinish []", next + " onEnter []"}));
        EXPECT_TRUE(TCutScenesRenderer::IsShown());
        // The next scene has only been entered and gets its first picture in a later frame, so its
        // stream lines still come after this clear.
        log.clear();
        for (int i = 0; i < 50 && reports().empty(); ++i)
            frame();
        EXPECT_EQ(reports(), (Lines{next + " onFinish []"}));
        const Lines sounds = calls();
        for (const std::string& wanted : {"PlayAmbient amb/" + stream + " loop", "PlayVoice voice/" + stream})
            EXPECT_NE(std::find(sounds.begin(), sounds.end(), wanted), sounds.end()) << wanted;
    }
}

TEST_F(CutScenesTest, AnOutroInALevelKeepsItsLastFrameAndEndsAtEveryUpdate)
{
    TCutScenesRenderer::ShowScene("episode1_outro");
    // An outro in a level stays shown after its end, so the loop cannot wait for IsShown() to turn
    // false. It waits for the second report, the first "onFinish".
    for (int i = 0; i < 50 && reports().size() < 2; ++i)
        frame();
    ASSERT_EQ(reports(), (Lines{"episode1_outro onEnter []", "episode1_outro onFinish []"}));
    EXPECT_TRUE(TCutScenesRenderer::IsShown());
    EXPECT_TRUE(textureLoaded("episode01/cutscenes/outro")) << "the last frame went";
    // Every further update ends the scene anew: two reports before and two frames here make the
    // four below.
    frame();
    frame();
    EXPECT_EQ(reports().size(), 4u) << "no onFinish at every update";
    // The state's leave takes it down without a further event.
    TCutScenesRenderer::Shutdown();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_FALSE(textureLoaded("episode01/cutscenes/outro"));
    EXPECT_EQ(reports().size(), 4u);
}

TEST_F(CutScenesTest, EscDuringAnOutroInALevelSilencesItForGood)
{
    // Replaces the video of 3 pictures before the scene opens it. With 50 it is still running
    // after Esc and the two later frames, so its natural end cannot add a second "onFinish".
    fs.write("episode01/cutscenes/outro.ogv", video(50));
    TCutScenesRenderer::ShowScene("episode1_outro");
    frame();
    log.clear();
    TInputListener::Instance().onKeyDown(*window_, 27);
    TCutScenesController::Update();
    TInputListener::Instance().onKeyUp(*window_, 27);
    TInputListener::ResetFrameInput();
    EXPECT_TRUE(TCutScenesRenderer::IsShown()) << "the outro's picture went";
    // The video plays on under the kept picture; its streams stay off.
    frame();
    frame();
    // An exact match: the frames after Esc may neither start the streams again nor ask for another
    // end.
    EXPECT_EQ(calls(), endInLevel());
    EXPECT_EQ(reports(), (Lines{"episode1_outro onFinish []"}));
}

TEST_F(CutScenesTest, InTheViewerAnEndSendsNoFinishRestartsTheMenuMusicAndTearsAnOutroDown)
{
    atState(GameState::TrophyCutScenesViewer);
    TCutScenesRenderer::ShowScene("episode1_outro");
    for (int i = 0; i < 50 && TCutScenesRenderer::IsShown(); ++i)
        frame();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(reports(), (Lines{"episode1_outro onEnter []"}));
    const Lines sounds = calls();
    const Lines end = endInViewer();
    // The log also holds the start's lines, so only the last seven are compared. The size check
    // comes first because stepping back past the beginning of a shorter list would be undefined.
    ASSERT_GE(sounds.size(), end.size());
    EXPECT_EQ(Lines(sounds.end() - long(end.size()), sounds.end()), end);
    EXPECT_FALSE(textureLoaded("episode01/cutscenes/outro"));
}

TEST_F(CutScenesTest, ASceneWithoutVideoEndsAtTheFirstUpdate)
{
    // "lost" is in the scene list but has no file, and "unlisted" is not in the list at all. Only
    // "lost" has a state in the recorded script, so it alone reports its events.
    for (const char* scene : {"lost", "unlisted"}) {
        TCutScenesRenderer::ShowScene(scene);
        TCutScenesRenderer::Update(0.04);
        EXPECT_FALSE(TCutScenesRenderer::IsShown()) << scene;
    }
    EXPECT_EQ(reports(), (Lines{"lost onEnter []", "lost onFinish []"}));
    EXPECT_TRUE(log.contains("TVideoCutSceneXmlParser: could not parse file \"Episode01/CutScenes/CutScenesList.xml\": "
                             "TiXmlExt::ElementException caught"));
}

TEST_F(CutScenesTest, ASceneWithoutSoundsPlaysNoneAndLogs)
{
    lists("episode01", "<episode1_intro path=\"episode01/cutscenes/intro\"/>", "");
    TVideoCutSceneXmlParser::Initialize();
    // The table keeps what the longer list put there; a fresh name has none.
    TCutScenesRenderer::SetSceneSounds(0, "", "", "");
    TCutScenesRenderer::SetSceneSounds(1, "", "", "");
    TCutScenesRenderer::ShowScene("episode1_intro");
    frame();
    EXPECT_EQ(calls(), (Lines{"StopAllMusic", "StopAllAmbients", "StopVoice"}));
    EXPECT_TRUE(log.contains("CutScene sound of \"episode1_intro\" is not found"));
    EXPECT_TRUE(log.contains("CutScene \"episode1_intro\" not found"));
}

TEST_F(CutScenesTest, TheSoundTableKeepsEntriesBeyondAShorterListAndStopsAtFive)
{
    std::string six;
    // Builds six entries, s0 to s5, for a table of five. The first five take indexes 0 to 4 and s5
    // is dropped with a log line, yet the read still counts as a success.
    for (int i = 0; i < 6; ++i)
        six += "<s" + std::to_string(i) + "><voice path=\"v" + std::to_string(i) + "\"/><ambient path=\"a\"/></s" +
               std::to_string(i) + ">";
    lists("episode01", "", six);
    EXPECT_TRUE(TVideoCutSceneXmlParser::InitSoundsFromXml());
    EXPECT_TRUE(log.contains("lists more than 5 scenes; \"s5\" and later are skipped"));
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("s4"), 4);
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("s5"), GameState::None);
    // A list of one entry overwrites index 0 only: n0 replaces s0, while s3 is still found at 3.
    lists("episode01", "", "<n0><voice path=\"v\"/><ambient path=\"a\"/></n0>");
    EXPECT_TRUE(TVideoCutSceneXmlParser::InitSoundsFromXml());
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("n0"), 0);
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("s0"), GameState::None);
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("s3"), 3);
    // A broken entry stops the reading; the entries before it stay.
    lists("episode01", "", "<m0><voice path=\"v\"/><ambient path=\"a\"/></m0><m1><voice path=\"v\"/></m1>");
    // m1 lacks its ambient, so the read fails there. m0 has already taken index 0, and index 1
    // still holds s1.
    EXPECT_FALSE(TVideoCutSceneXmlParser::InitSoundsFromXml());
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("m0"), 0);
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("s1"), 1);
}

// A scene a level asks for while a message box is open (the outro over the
// entry's failed save) waits, video and "onEnter" alike, until the box has
// gone; the last one asked for then plays, once.  A new level forgets it.
TEST_F(CutScenesTest, ASceneAskedForOverAnOpenBoxWaitsUntilTheBoxIsGone)
{
    messageBoxes({{"b", "button_close_small"}});
    TMessageBoxView::Initialize();
    TMessageBoxView::Show("b");
    ASSERT_TRUE(TMessageBoxView::IsShown());
    // Two requests while the box is open: the second replaces the first, so only the outro may
    // come later.
    TCutScenesRenderer::ShowScene("episode1_intro");
    TCutScenesRenderer::ShowScene("episode1_outro");
    TCutScenesRenderer::StartWaitingScene();
    frame();
    EXPECT_FALSE(TCutScenesRenderer::IsShown()) << "the scene covers the open box";
    EXPECT_EQ(reports(), Lines{});
    EXPECT_FALSE(textureLoaded("episode01/cutscenes/outro"));

    // Removes the box, the one thing that held the scene back. StartWaitingScene() has to be
    // called again to start it, and a further call finds nothing waiting.
    TMessageBoxView::Shutdown();
    TCutScenesRenderer::StartWaitingScene();
    EXPECT_TRUE(TCutScenesRenderer::IsShown()) << "the scene did not come once the box was gone";
    EXPECT_EQ(reports(), (Lines{"episode1_outro onEnter []"}));
    TCutScenesRenderer::StartWaitingScene();
    EXPECT_EQ(reports().size(), 1u) << "the waiting scene started twice";

    // Left waiting when the level is left: the next level does not play it.
    TCutScenesRenderer::Shutdown();
    TCutScenesRenderer::Initialize();
    TMessageBoxView::Initialize();
    TMessageBoxView::Show("b");
    TCutScenesRenderer::ShowScene("episode1_intro");
    TCutScenesRenderer::Shutdown();
    TCutScenesRenderer::Initialize();
    // The box goes before the last call, so it cannot be the reason why nothing starts. What is
    // tested is that Shutdown() forgot the request.
    TMessageBoxView::Shutdown();
    TCutScenesRenderer::StartWaitingScene();
    EXPECT_FALSE(TCutScenesRenderer::IsShown()) << "a scene of the level left played in the next";
    EXPECT_EQ(reports().size(), 1u);
}

TEST_F(CutScenesTest, TheEpisodeFormReportsAMissingListWithTheMessageBox)
{
    EXPECT_FALSE(TVideoCutSceneXmlParser::InitFromXML(3));
    EXPECT_TRUE(log.contains("TVideoCutSceneXmlParser: could not open file \"Episode03/CutScenes/CutScenesList.xml\""));
    EXPECT_TRUE(log.contains("message box \"file_not_found\""));
    EXPECT_EQ(TVideoCutSceneXmlParser::GetScenePath("episode1_intro"), "") << "a failed read keeps no list";
    // The element "a" is never closed, so this list exists but cannot be parsed, unlike episode
    // 3's, which is absent. Episode 2 has no sound list either.
    fs.write("episode02/cutscenes/cutsceneslist.xml", "<cut_scenes_list><a path=\"x\"></cut_scenes_list>");
    EXPECT_FALSE(TVideoCutSceneXmlParser::InitFromXML(2));
    EXPECT_FALSE(TVideoCutSceneXmlParser::InitSoundsFromXml(2));
    // A good read after the failed ones brings the paths back, so a failure leaves nothing behind
    // that blocks the parser.
    EXPECT_TRUE(TVideoCutSceneXmlParser::InitFromXML(1));
    EXPECT_EQ(TVideoCutSceneXmlParser::GetScenePath("episode1_intro"), "episode01/cutscenes/intro");
}

// Adds the viewer's layout and state to the scene fixture. A test unlocks its scenes, calls
// enter(), and presses buttons by their index in kIds.
class CutSceneViewerTest : public CutScenesTest {
protected:
    void SetUp() override
    {
        CutScenesTest::SetUp();
        // The base left the player running as in a level. It is shut down so that the viewer is
        // entered without one, and a test that never enters has to initialize it itself.
        TCutScenesRenderer::Shutdown();
        opaquePicture("gui/trophycutsceneviewer/b.png", 100, 40);
        std::string layout = "<gui>";
        for (int i = 0; i < 9; ++i)
            layout += std::string("<button id=\"") + kIds[i] + "\"><position x=\"" + std::to_string(10 + 110 * i) +
                      "\" y=\"100\"/><view><normal src=\"b.png\"/><hover src=\"b.png\"/><clicked src=\"b.png\"/>"
                      "<disabled src=\"b.png\"/></view></button>";
        fs.write("gui/trophycutsceneviewer/trophy_cut_scene_viewer.gui", layout + "</gui>");
        atState(GameState::TrophyCutScenesViewer);
    }
    void enter()
    {
        TTrophyCutScenesViewerView::Initialize(TCorvelGame::Instance().GetModel(), TCorvelGame::Instance().GetView());
        // Tells TearDown that the viewer needs its Shutdown. A test that leaves the viewer itself
        // must reset the flag, or it would be shut down twice.
        entered_ = true;
    }
    void TearDown() override
    {
        // The viewer is left before the base shuts down the player and the lists, which its leave
        // still uses.
        if (entered_)
            TTrophyCutScenesViewerView::Shutdown(TCorvelGame::Instance().GetModel(),
                                                 TCorvelGame::Instance().GetView());
        CutScenesTest::TearDown();
    }
    // A press and a release on the button at index i, a frame each.
    static void click(int i)
    {
        // Aims at the button's middle; for index 2 that is (280, 120). Only the viewer is updated
        // and not the videos, so a scene started by the click has no picture yet.
        for (int kind : {0, 1}) {
            TTrophyCutScenesViewerView::SetInput(kind, 10 + 110 * i + 50, 120);
            TTrophyCutScenesViewerView::Update(TCorvelGame::Instance().GetModel(), 0.02);
        }
    }
    // Null when the widget is missing or is not a button, so tests assert on it before use.
    static Gui::Button* button(int i) { return dynamic_cast<Gui::Button*>(anyWidget(kIds[i])); }

    // Intro and outro alternate by episode: episode n has its intro at 2(n - 1) and its outro one
    // later, so episode 3 has 4 and 5. Index 8 closes the viewer.
    static constexpr const char* kIds[9] = {"scene_ep1_intro", "scene_ep1_outro", "scene_ep2_intro",
                                            "scene_ep2_outro", "scene_ep3_intro", "scene_ep3_outro",
                                            "scene_ep4_intro", "scene_ep4_outro", "close_button"};
    bool entered_ = false;
};

TEST_F(CutSceneViewerTest, LockedScenesAreDisabledAndCloseLeadsToTheTrophyRoom)
{
    TTrophyCutScenesViewerView::UnlockCutScene("episode1_intro");
    enter();
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(button(i), nullptr) << kIds[i];
        EXPECT_EQ(button(i)->isEnabled(), i == 0 || i == 8) << kIds[i];
    }
    // The layout read again disables the same buttons.
    button(0)->getGuiManager().reload();
    for (int i = 0; i < 9; ++i) {
        ASSERT_NE(button(i), nullptr) << kIds[i];
        EXPECT_EQ(button(i)->isEnabled(), i == 0 || i == 8) << kIds[i] << " after a reload";
    }
    click(8);
    EXPECT_EQ(TCorvelGame::Instance().GetModel().GetRequestedState(), GameState::TrophyRoom);
}

TEST_F(CutSceneViewerTest, AReplayPlaysOverTheViewerAndEscBringsTheMenuMusicBack)
{
    TTrophyCutScenesViewerView::UnlockCutScene("episode1_intro");
    enter();
    click(0);
    ASSERT_TRUE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(reports(), (Lines{"episode1_intro onEnter []"}));
    // These two stops come with the click itself. The scene's own start lines are absent because
    // no picture has been decoded.
    EXPECT_EQ(calls(), (Lines{"StopAllAmbients", "StopAllMusic"}));
    log.clear();
    TInputListener::Instance().onKeyDown(*window_, 27);
    TCutScenesController::Update();
    TInputListener::Instance().onKeyUp(*window_, 27);
    TInputListener::ResetFrameInput();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(calls(), endInViewer());
    // The replay ends without "onFinish", so a level's script does not react to a scene watched
    // from the menu.
    EXPECT_EQ(reports(), Lines{});
}

TEST_F(CutSceneViewerTest, MissingListsOrALockedSceneNeverPlay)
{
    // Episode 2 has no lists; episode 3 has a scene list but no sound list.
    lists("episode03", "<episode3_intro path=\"episode01/cutscenes/intro\"/>", "");
    // Overwrites the sound list just written with an empty file, which has no root element to
    // read. The scene list stays good, so the sound list alone has to stop the replay.
    fs.write("episode03/cutscenes/cutscenessound.xml", "");
    for (const char* scene : {"episode2_intro", "episode3_intro", "episode4_intro"})
        TTrophyCutScenesViewerView::UnlockCutScene(scene);
    enter();
    click(2);
    EXPECT_TRUE(log.contains("message box \"file_not_found\""));
    click(4);
    click(5);  // locked, disabled
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    // The handler checks the list itself, not only the button.
    TTrophyCutScenesViewerView::OnClickEpisode1Outro();
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(reports(), Lines{});
}

TEST_F(CutSceneViewerTest, LeavingReadsTheCurrentEpisodesListsAgain)
{
    lists("episode02", "<episode2_intro path=\"episode01/cutscenes/outro\"/>",
          "<episode2_intro><voice path=\"v2\"/><ambient path=\"a2\"/></episode2_intro>");
    TTrophyCutScenesViewerView::UnlockCutScene("episode2_intro");
    enter();
    click(2);
    ASSERT_TRUE(TCutScenesRenderer::IsShown());
    // Starting the replay read episode 2's lists in place of episode 1's. Shutdown has to read the
    // current episode's again, or the level would find no path and no sounds for its own scenes.
    EXPECT_EQ(TVideoCutSceneXmlParser::GetScenePath("episode1_intro"), "");
    TTrophyCutScenesViewerView::Shutdown(TCorvelGame::Instance().GetModel(), TCorvelGame::Instance().GetView());
    // The viewer has been left above, so TearDown must not do it again.
    entered_ = false;
    EXPECT_FALSE(TCutScenesRenderer::IsShown());
    EXPECT_EQ(TVideoCutSceneXmlParser::GetScenePath("episode1_intro"), "episode01/cutscenes/intro");
    EXPECT_EQ(TCutScenesRenderer::FindCutSceneIndex("episode1_intro"), 0);
}

TEST_F(CutSceneViewerTest, TheUnlockedListKeepsItsOrderWithoutDuplicates)
{
    // The repeated outro is ignored and keeps its first place. Showing the intro below unlocks it
    // again, also without a second entry, so Save() logs two lines.
    for (const char* scene : {"episode1_outro", "episode1_intro", "episode1_outro"})
        TTrophyCutScenesViewerView::UnlockCutScene(scene);
    atState(GameState::Level);
    TCutScenesRenderer::Initialize();
    TCutScenesRenderer::ShowScene("episode1_intro");
    TTrophyCutScenesViewerView::Save();
    EXPECT_EQ(calls("save"), (Lines{"cut_scene episode1_outro", "cut_scene episode1_intro"}));
    // Names are compared with their case, so a capital letter makes a different scene.
    EXPECT_FALSE(TTrophyCutScenesViewerView::IsCutSceneUnlocked("Episode1_intro"));
    TTrophyCutScenesViewerView::Clear();
    EXPECT_FALSE(TTrophyCutScenesViewerView::IsCutSceneUnlocked("episode1_intro"));
}

}  // namespace
