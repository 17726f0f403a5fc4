// The localized strings read from "strings.xml", their reload, and the GUI
// localizer that expands "$(key)$" references with them.

#include "CorvelView/Localization/string_base.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CorvelView/Localization/localizer_string_base.h"
#include "engine/gui/localizer.h"
#include "engine/update_handler.h"
#include "math/random.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Gives each test its own file sandbox, log capture and, through start(), a StringBase built from
// XML written in the test. StringBase and the random source are global, so both must be put back
// between tests.
class StringBaseTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs_.ok()); }
    void TearDown() override
    {
        // Some tests shut StringBase down themselves, so only one that is still up is ended here.
        if (StringBase::existing())
            StringBase::shutdown();
        // Takes away a source installed by a test, so that its counter does not go on serving
        // later tests.
        setRandomSource(nullptr);
    }

    // The file is written before initialize() because the texts are read there. To call start()
    // twice in one test, shut StringBase down in between, as the loop over unreadable files does.
    void start(const std::string& strings)
    {
        fs_.write(StringBase::kFileName, strings);
        StringBase::initialize();
    }
    // A lookup is not neutral: for a key with random or cyclic texts each call draws a number or
    // moves on one text, so an additional call shifts the results that follow.
    static std::string get(const char* key) { return StringBase::instance()->getString(Name<StringBase>(key)); }
    static std::string expand(const char* text) { return LocalizerStringBase::expand(text); }

    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(StringBaseTest, KeysAreTheElementPathsBelowTheRootAndTheFirstOfAKeyWins)
{
    // The doubled backslash puts a backslash and an "n" into the XML, and the lookup gives back a
    // real newline. The second "menu" repeats the key "menu/play", whose first text stays.
    start("<strings>"
          "  <menu text=\"Menu\">"
          "    <play text=\"Play\\nnow\"/>"
          "    <group><deep text=\"Deep\"/></group>"
          "  </menu>"
          "  <menu><play text=\"Second\"/></menu>"
          "</strings>");
    EXPECT_EQ(get("menu"), "Menu");
    EXPECT_EQ(get("menu/play"), "Play\nnow");
    EXPECT_EQ(get("menu/group/deep"), "Deep");
    // An element without texts only groups the keys below it.
    EXPECT_FALSE(StringBase::instance()->hasString(Name<StringBase>("menu/group")));
    EXPECT_FALSE(StringBase::instance()->hasString(Name<StringBase>("strings/menu")));
    EXPECT_EQ(get("menu/nothing"), "");
    EXPECT_TRUE(log_.contains("StringBase::getString(): string \"menu/nothing\" not found!", 3));
}

TEST_F(StringBaseTest, RandomTextsStopAtTheFirstMissingNumberAndAreChosenByTheRandomSource)
{
    start("<s>"
          "  <gap random_text1=\"one\\n\" random_text3=\"three\"/>"
          "  <pick random_text1=\"a\" random_text2=\"b\" random_text3=\"c\" text=\"ignored\"/>"
          "</s>");
    // Static because a lambda without captures uses it, and set to 0 separately so that a repeated
    // run in the same process starts the count afresh.
    static int next;
    next = 0;
    setRandomSource([] { return next++; });
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(get("gap"), "one\n");
    // Every text asked for draws from the source: the three above took 0 to 2.
    std::string picked;
    for (int i = 0; i < 4; ++i)
        picked += get("pick");
    // The draws 3, 4, 5 and 6, taken modulo the three texts, give 0, 1, 2 and 0, hence "abca".
    EXPECT_EQ(picked, "abca");
    EXPECT_TRUE(log_.contains(
        "strings.xml: \"text\" attribute is ignored when \"random_text1\" is present! text:\n\nignored\n\n", 4));
}

TEST_F(StringBaseTest, CyclicTextsComeInTurnAndStartAgainAfterAReload)
{
    start("<s><turn cyclic_text1=\"1\" cyclic_text2=\"2\\n\" cyclic_text3=\"3\" text=\"x\"/></s>");
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i)
        seen.push_back(get("turn"));
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2\n", "3", "1"}));
    EXPECT_TRUE(log_.contains("\"text\" attribute is ignored when \"cyclic_text1\" is present!", 4));
    StringBase::instance()->resourceChanged("strings.xml");
    EXPECT_TRUE(log_.contains("StringBase: \"strings.xml\" has changed, reloading!", 4));
    // Four lookups came before the reload, so without a restart this one would give the second
    // text, "2\n".
    EXPECT_EQ(get("turn"), "1");
}

TEST_F(StringBaseTest, FilesThatCannotBeReadLeaveNoTexts)
{
    struct Case {
        const char* content;  // null: no file
        const char* message;
    } const cases[] = {
        {nullptr, "StringBase: could not open file \"strings.xml\""},
        {"<s><a text=\"A\"/>", "StringBase: could not parse file \"strings.xml\": "},
        {"<!-- only a comment -->", "StringBase: root XML element not found in \"strings.xml\""},
    };
    for (const Case& c : cases) {
        // A good file is loaded first, so the empty result below shows that a failed parse drops
        // the earlier texts.
        start("<s><a text=\"A\"/></s>");
        // Clears what earlier cases logged, so a message can only match its own parse.
        log_.clear();
        fs_.remove(StringBase::kFileName);
        if (c.content)
            fs_.write(StringBase::kFileName, c.content);
        StringBase::instance()->parse();
        EXPECT_TRUE(log_.contains(c.message, 3)) << c.message;
        EXPECT_EQ(get("a"), "") << c.message;
        StringBase::shutdown();
    }
}

TEST_F(StringBaseTest, ASavedFileIsReadAgainThroughTheHotReloadListener)
{
    fs_.write(StringBase::kFileName, "<s><title text=\"Before\"/></s>");
    // Explicit times 100 seconds apart make the second write count as a change, even when both
    // happen within one tick of the file clock.
    fs_.setModTime(StringBase::kFileName, 1000000000);
    ResourceUpdateListener::initialize();
    StringBase::initialize();
    EXPECT_EQ(get("title"), "Before");
    fs_.write(StringBase::kFileName, "<s><title text=\"After\"/></s>");
    fs_.setModTime(StringBase::kFileName, 1000000100);
    // Bounds the wait to five seconds of real time: if no reload comes, the expectation after the
    // loop fails instead of the test hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!log_.contains("has changed, reloading!") && std::chrono::steady_clock::now() < end) {
        UpdateHandler::root().update(0.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(get("title"), "After");
    StringBase::shutdown();
    // The listener goes up before StringBase and down after it, so it is there for the whole life
    // of StringBase.
    ResourceUpdateListener::shutdown();
}

TEST_F(StringBaseTest, ReferencesAreExpandedUntilNoneIsLeft)
{
    // "both" itself holds references, so its expansion has to be scanned again. A reference
    // without its closing part stays as written, while an unknown key becomes empty text.
    start("<s><a text=\"A\"/><b text=\"B\"/><both text=\"[$(a)$ and $(b)$]\"/><line text=\"x\\ny\"/></s>");
    struct Case {
        const char* text;
        const char* expected;
    } const cases[] = {
        {"$(a)$$(b)$", "AB"},
        {"<$(both)$>", "<[A and B]>"},
        {"$(line)$", "x\ny"},
        {"keep $(a", "keep $(a"},
        {"$(a)$ then $(b", "A then $(b"},
        {"no references", "no references"},
        {"[$(nowhere)$]", "[]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expand(c.text), c.expected) << c.text;
    EXPECT_TRUE(log_.contains("StringBase::getString(): string \"nowhere\" not found!", 3));
}

TEST_F(StringBaseTest, ExpansionOfTextsThatReferToEachOtherStops)
{
    // One that refers to itself, and one that grows by 5000 bytes a step.
    start("<s><loop text=\"[$(loop)$]\"/><big text=\"" + std::string(5000, 'x') + "$(big)$\"/></s>");
    const std::string loop = expand("$(loop)$");
    EXPECT_TRUE(log_.contains("LocalizerStringBase: expanding \"$(loop)$\" stopped after 1000 references", 3));
    // Each step replaces the reference with itself inside one more pair of brackets, so the result
    // opens with a run of them.
    EXPECT_EQ(loop.substr(0, 3), "[[[");
    const std::string big = expand("$(big)$");
    EXPECT_TRUE(log_.contains("LocalizerStringBase: expanding \"$(big)$\" stopped after 14 references", 3));
    // Each step adds 5000 bytes and leaves the 7 bytes of "$(big)$" at the end. After 13 steps the
    // text has 65007 bytes and is still expanded; after 14 it has 70007 and expansion ends, long
    // before 1000 references.
    EXPECT_EQ(big.size(), 14u * 5000u + 7u);
}

TEST_F(StringBaseTest, TheInstalledLocalizerGivesWideTexts)
{
    // The two bytes C3 A9 are one character in UTF-8 and must come out as the single wide
    // character U+00E9.
    start("<s><cafe text=\"caf\xC3\xA9\"/></s>");
    // Holds a reference to the old localizer while another is installed, so it can be put back for
    // the tests that follow.
    IntrusivePtr<Gui::Localizer> previous = Gui::defaultLocalizer;
    Gui::setLocalizer(new LocalizerStringBase());
    EXPECT_EQ(Gui::defaultLocalizer->localize("Le $(cafe)$"), L"Le caf\u00E9");
    Gui::setLocalizer(previous);
}

}  // namespace
