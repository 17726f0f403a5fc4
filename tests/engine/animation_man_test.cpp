// Animation files through the animation manager: element kinds, value
// syntax, interpolators by name, key times, picture paths, and files that
// fail on load or on reload.
#include <gtest/gtest.h>

#include <IL/il.h>

#include "engine/animation_man.h"
#include "test_support/fake_texture_frames.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Wraps the keys in the three nested elements of a keys file, using the type both as attribute
// value and as name of the inner element. The extra text is pasted right behind the type
// attribute, so it must begin with a space, as the interp argument further down does.
std::string keysFile(const std::string& type, const std::string& keys, const std::string& extra = "")
{
    return "<animation type=\"keys\"><keys type=\"" + type + "\"" + extra + "><" + type + ">" + keys + "</" + type +
           "></keys></animation>";
}

// Gives each test its own file sandbox and render system, with the animation manager running
// between SetUp and TearDown. The manager is shut down in TearDown, while the sandbox and the
// render system still exist, because members are destroyed only afterwards.
class AnimationFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        RenderSystem::setInstance(&system_);
        AnimationMan::initialize();
    }
    void TearDown() override { AnimationMan::shutdown(); }

    // Writes the text as a file and asks the manager for it by its path without the extension. The
    // result is null when the file cannot be loaded, which the failure tests rely on.
    Animation* load(const std::string& name, const std::string& text)
    {
        fs_.write("anims/" + name + ".anim", text);
        return AnimationMan::instance()->findOrLoadResource(("anims/" + name).c_str());
    }
    // Null means either that the load failed or that the animation has another value type, so one
    // check for null covers both.
    template <class T>
    AnimationKeys<T>* keys(const std::string& name, const std::string& text)
    {
        return dynamic_cast<AnimationKeys<T>*>(load(name, text));
    }
    // Reads a value the way playback does: the position lives in a cursor and not in the
    // animation, so a fresh cursor is moved to the time and then handed back for the value.
    template <class T>
    static T valueAt(AnimationTyped<T>& animation, double time)
    {
        std::unique_ptr<AnimationCursor> cursor(animation.createCursor());
        animation.moveCursor(*cursor, time);
        return animation.getValue(*cursor);
    }

    PhysFsSandbox fs_;
    FrameRenderSystem system_;
};

TEST_F(AnimationFileTest, KindsInterpolatorsAndKeyTimes)
{
    LogCapture log;
    // A zoom key's object position; zoom keys move straight.
    auto* zoom = keys<ZoomValue>("zoom", keysFile("zoom", "<key time=\"0\">512 384 0.5 0.5 2</key>"));
    ASSERT_NE(zoom, nullptr);
    // The expected position fits the first pair less the second pair times the last number: 512 -
    // 0.5 * 2 = 511 and 384 - 0.5 * 2 = 383.
    EXPECT_EQ(zoom->getKey(0).value.calcObjectLocalPosition(), Vector3(511.0f, 383.0f, 0.0f));
    // Interpolators are shared single instances, so comparing addresses tells which one was
    // chosen. The file names none here, so this is the choice made for the zoom type itself.
    EXPECT_EQ(zoom->getInterpolator(), &AnimationKeysInterpolatorLinear2dZoom::instance());

    // An interpolator name in the wrong case is reported and linear; a
    // cyclic value other than 1 is not cyclic.
    auto* wrongCase = keys<float>(
        "case", "<animation type=\"keys\"><keys type=\"float\" interp=\"Linear\"><cyclic value=\"2\"/>"
                "<float><key time=\"0\">0</key><key time=\"1\">1</key></float></keys></animation>");
    ASSERT_NE(wrongCase, nullptr);
    EXPECT_TRUE(log.contains("Unrecognized animation interpolator type: \"Linear\"; using linear", 3));
    EXPECT_EQ(wrongCase->getInterpolator(), &AnimationKeysInterpolatorLinear<float>::instance());
    EXPECT_FALSE(wrongCase->isCyclic());
    auto* spline = keys<float>("spline", keysFile("float", "<key time=\"0\">0</key>", " interp=\"catmull-rom\""));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->getInterpolator(), &AnimationKeysInterpolatorCatmullRom<float>::instance());

    // "time" keys are sorted; "relative_time" keys stay in document order;
    // each key by its own attribute.
    auto* sorted = keys<float>("sorted", keysFile("float", "<key time=\"2\">20</key><key time=\"1\">10</key>"
                                                           "<key relative_time=\"0.5\">25</key>"));
    ASSERT_NE(sorted, nullptr);
    ASSERT_EQ(sorted->getNumKeys(), 3u);
    EXPECT_EQ(sorted->getKey(0).value, 10.0f);
    EXPECT_EQ(sorted->getKey(1).value, 20.0f);
    EXPECT_EQ(sorted->getKey(2).value, 25.0f);
    // The relative key counts from the latest key, 2 + 0.5 = 2.5, and not from the key written
    // just before it, which would give 1 + 0.5 = 1.5.
    EXPECT_EQ(sorted->getLength(), 2.5);

    // A constant, and an empty typed element (no keys: the default value).
    auto* constant = dynamic_cast<AnimationConstant<Vector3>*>(
        load("const", "<animation type=\"const\"><const type=\"vector3\">1 2 3</const></animation>"));
    ASSERT_NE(constant, nullptr);
    EXPECT_EQ(valueAt<Vector3>(*constant, 0.0), Vector3(1, 2, 3));
    auto* empty = keys<Vector3>("empty", keysFile("vector3", ""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(valueAt<Vector3>(*empty, 0.3), Vector3(0.0f));
}

TEST_F(AnimationFileTest, BadValuesFailTheLoadAndTheProgramGoesOn)
{
    LogCapture log;
    // Too many numbers are no error: the doubled space is passed over, the fourth number is
    // dropped, and the key holds 1, 2, 3.
    auto* four = keys<Vector3>("four", keysFile("vector3", "<key time=\"0\">1  2 3 4</key>"));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->getKey(0).value, Vector3(1, 2, 3));
    EXPECT_FALSE(log.contains("", 3));

    // Emptied so that the exact list compared below holds only the lines of the next load.
    log.clear();
    EXPECT_EQ(load("two", keysFile("vector3", "<key time=\"0\">1 2</key>")), nullptr);
    std::vector<std::string> level3;
    for (const auto& line : log.lines())
        if (line.level == 3)
            level3.push_back(line.text);
    // Compares the whole list, so order and count matter: first the parser names the cause, then
    // the loader names the consequence, and nothing else may be written at level 3.
    EXPECT_EQ(level3, (std::vector<std::string>{"parseStringValue<Vector3>(): not enough tokens for Vector3!",
                                                "loadKeysVector3AnimationFromXml() failed - bad value format!"}));

    // Each entry breaks one thing: a word as value or as time, a key with neither time attribute,
    // a cyclic value that is no number, a constant without text, a different root element, and a
    // zoom key with four of its five numbers. A cyclic value of 2, by contrast, loads and just
    // means not cyclic.
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"word", keysFile("float", "<key time=\"0\">high</key>")},
        {"badtime", keysFile("float", "<key time=\"soon\">1</key>")},
        {"notime", keysFile("float", "<key>1</key>")},
        {"badcyclic", "<animation type=\"keys\"><keys type=\"float\"><cyclic value=\"x\"/><float/></keys></animation>"},
        {"notext", "<animation type=\"const\"><const type=\"float\"/></animation>"},
        {"otherroot", "<anim type=\"const\"><const type=\"float\">1</const></anim>"},
        {"zoomshort", keysFile("zoom", "<key time=\"0\">1 2 3 4</key>")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(load(c.name, c.text), nullptr) << c.name;
    // Looked for once after the loop, at level 2 and not 3, so it proves that at least one of the
    // failed loads since the log was cleared was reported this way, not that each was.
    EXPECT_TRUE(log.contains("failed to load", 2));
}

TEST_F(AnimationFileTest, PicturePathsAndReloadsLeaveLoadedAnimationsAlone)
{
    // Writing these empty files makes sure both folders exist before the images are written
    // through their real paths.
    fs_.write("anims/folder", "");
    fs_.write("demo/folder", "");
    ASSERT_TRUE(writeImageFile(fs_.real("anims/c.png"), IL_PNG, 2, 2, [](uint32_t, uint32_t) { return 0xFF0000FFu; }));
    ASSERT_TRUE(writeImageFile(fs_.real("demo/c.png"), IL_PNG, 4, 4, [](uint32_t, uint32_t) { return 0xFF00FF00u; }));
    auto* pictures = keys<AnimationPicture>(
        "candle", keysFile("picture", "<key time=\"0\">c.png</key><key time=\"1\">/demo/c.png</key>"));
    ASSERT_NE(pictures, nullptr);
    ASSERT_EQ(pictures->getNumKeys(), 2u);
    // A plain picture name is resolved in the folder of the animation file, one with a leading
    // slash from the root. The same file name in two folders makes a mix-up visible, and the
    // textures are registered without their extension.
    EXPECT_EQ(pictures->getKey(0).value->getTexture(), TextureMan::instance()->findResource("/anims/c"));
    EXPECT_EQ(pictures->getKey(1).value->getTexture(), TextureMan::instance()->findResource("/demo/c"));
    // Rules out that the key merely holds the default texture.
    EXPECT_NE(pictures->getKey(0).value->getTexture(), TextureMan::instance()->getDefaultResource());
    // Pictures have no values in between: halfway from key 0 to key 1 the first picture is still
    // shown.
    EXPECT_EQ(valueAt<AnimationPicture>(*pictures, 0.5), pictures->getKey(0).value);

    // A changed file leaves the loaded animation as it was; so does a file
    // saved without key times, which fails without ending the program.
    auto* sway = keys<float>("sway", keysFile("float", "<key time=\"0\">1</key><key time=\"1\">2</key>"));
    ASSERT_NE(sway, nullptr);
    // This version is well formed but has one key of value 5, so if the change were taken over,
    // the key count and the value checked at the end would both differ.
    fs_.write("anims/sway.anim", keysFile("float", "<key time=\"0\">5</key>"));
    AnimationMan::instance()->resourceChanged("/anims/sway.anim");
    fs_.write("anims/sway.anim", keysFile("float", "<key>5</key>"));
    AnimationMan::instance()->resourceChanged("/anims/sway.anim");
    // The same object must still be registered under its name, since pointers to it, such as the
    // one held here, stay in use after a change.
    EXPECT_EQ(AnimationMan::instance()->findResource("/anims/sway"), sway);
    ASSERT_EQ(sway->getNumKeys(), 2u);
    EXPECT_EQ(sway->getKey(1).value, 2.0f);
}

}  // namespace
