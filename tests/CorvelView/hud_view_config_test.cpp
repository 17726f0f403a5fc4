// The HUD's slot count and panel speed read from "GUI/HUD/config.xml".

#include "CorvelView/GUI/Hud/hud_view_config.h"

#include <gtest/gtest.h>
#include <physfs.h>

#include <cstdlib>
#include <string>

#include "CorvelView/Journal/journal_settings.h"
#include "CorvelView/Journal/journal_view.h"
#include "CorvelView/Journal/journal_xml_parser.h"

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// The tests write and report the file under its lower-case name, while the messages of the load
// name it "GUI/HUD/config.xml". The cases below that expect values show that both spellings reach
// the same file.
const char* kPath = "gui/hud/config.xml";

// A null argument leaves its whole element out, so configFile("3", nullptr) gives a file whose
// slot count can be read and whose speed is missing.
std::string configFile(const char* items, const char* speed)
{
    std::string text = "<hud_config><inventory>";
    if (items)
        text += std::string("<num_visible_items value=\"") + items + "\"/>";
    if (speed)
        text += std::string("<open_close_speed px_per_sec=\"") + speed + "\"/>";
    return text + "</inventory></hud_config>";
}

class HudConfigTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a sandbox that
    // did not come up.
    void SetUp() override { ASSERT_TRUE(fs_.ok()); }

    void write(const std::string& content) { fs_.write(kPath, content); }

    // The one level-3 line of the configuration, reported from its load.
    std::string failureLine() const
    {
        // Stays empty when the load reported nothing, which the cases without an expected line
        // compare against. A second matching line fails the test but does not stop the search, so
        // the result is then the last one found.
        std::string found;
        for (const LoggedLine& line : log_.lines())
            if (line.level == 3 && line.text.rfind("Hud::TConfig: ", 0) == 0) {
                EXPECT_TRUE(found.empty()) << "a second line: " << line.text;
                EXPECT_EQ(debugFunctionName(line.function.c_str()), "Hud::TConfig::load");
                found = line.text;
            }
        return found;
    }

    // Members are destroyed in reverse order: the log capture ends first, the file sandbox after
    // it.
    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(HudConfigTest, ReadsTheTwoValuesOrKeepsWhatWasReadBeforeTheFailure)
{
    struct Case {
        // The load reads the slot count before the speed. A failure at the count leaves both at 0,
        // a failure at the speed leaves the count just read.
        const char* content;  // null: no file
        uint32_t items;
        double speed;
        const char* line;  // null: none; otherwise its start
    } const cases[] = {
        {nullptr, 0, 0.0, "Hud::TConfig: could not open file \"GUI/HUD/config.xml\""},
        {"<hud_config><inventory>", 0, 0.0, "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": Error"},
        {"<hud/>", 0, 0.0, "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": TiXmlExt::ElementException caught"},
        // The slot count stays when the speed fails.
        {"<hud_config><inventory><num_visible_items value=\"5\"/></inventory></hud_config>", 5, 0.0,
         "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": TiXmlExt::ElementException caught"},
        {"<hud_config><inventory><num_visible_items value=\"5\"/><open_close_speed/></inventory></hud_config>", 5,
         0.0, "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": TiXmlExt::AttributeException caught"},
        // A negative count or one past 32 bits is refused, never a huge one.
        {"<hud_config><inventory><num_visible_items value=\"-1\"/><open_close_speed px_per_sec=\"9\"/></inventory></hud_config>",
         0, 0.0, "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": TiXmlExt::ValueException caught"},
        {"<hud_config><inventory><num_visible_items value=\"4294967296\"/><open_close_speed px_per_sec=\"9\"/></inventory></hud_config>",
         0, 0.0, "Hud::TConfig: could not parse file \"GUI/HUD/config.xml\": TiXmlExt::ValueException caught"},
        // A count within 32 bits but beyond any bar is cut.
        {"<hud_config><inventory><num_visible_items value=\"4294967295\"/><open_close_speed px_per_sec=\"9\"/></inventory></hud_config>",
         Hud::TConfig::kMaxVisibleItems, 9.0,
         "Hud::TConfig: \"GUI/HUD/config.xml\": 4294967295 inventory slots are more than 64, 64 kept"},
        {"<hud_config><inventory><num_visible_items value=\"6\"/><open_close_speed px_per_sec=\"420.5\"/></inventory></hud_config>",
         6, 420.5, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        // The file of the case before must go first, or the case with null content would find it
        // and read its values. The log is cleared for the same reason, since failureLine() accepts
        // one line only.
        fs_.remove(kPath);
        if (c.content)
            write(c.content);
        log_.clear();
        // Constructing the object is what loads the file: no load() is called here, yet values and
        // log line are checked right after.
        const Hud::TConfig config;
        EXPECT_EQ(config.numVisibleItems, c.items);
        EXPECT_EQ(config.openCloseSpeed, c.speed);
        const std::string line = failureLine();
        // rfind with position 0 tests only the start of the string, so an expected line may leave
        // out the parser's own details that follow it.
        if (c.line)
            EXPECT_EQ(line.rfind(c.line, 0), 0u) << line;
        else
            EXPECT_EQ(line, "");
    }
}

TEST_F(HudConfigTest, AChangeIsLoggedAndReadAgain)
{
    write(configFile("6", "300"));
    Hud::TConfig config;
    EXPECT_EQ(config.numVisibleItems, 6u);
    write(configFile("8", "450"));
    // Nothing watches the file: the values stay until a change is delivered.
    EXPECT_EQ(config.numVisibleItems, 6u);
    // The change is delivered by hand with the path as written, and the reload happens within the
    // call: the new values are there on the next lines.
    config.resourceChanged(kPath);
    EXPECT_TRUE(log_.contains("Hud::TConfig: \"gui/hud/config.xml\" has changed, reloading!", 4));
    EXPECT_EQ(config.numVisibleItems, 8u);
    EXPECT_EQ(config.openCloseSpeed, 450.0);
    // A reading that fails part way keeps the earlier speed.
    write(configFile("3", nullptr));
    // The count 3 replaces the 8 before the missing speed stops the reading, so the object ends
    // with the new count and the speed 450 from the earlier load.
    config.load();
    EXPECT_EQ(config.numVisibleItems, 3u);
    EXPECT_EQ(config.openCloseSpeed, 450.0);
}

TEST_F(HudConfigTest, TheSampleFilesReadWhole)
{
    // The sample content is found through this environment variable, so the test fails at once
    // when it is run without it.
    const char* source = std::getenv("CORVEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const std::string content = std::string(source) + "/content";
    // The last argument 0 puts the directory at the front of the PhysicsFS search path, ahead of
    // the sandbox. PHYSFS_mount returns 0 on failure.
    ASSERT_NE(PHYSFS_mount(content.c_str(), nullptr, 0), 0);
    const Hud::TConfig config;
    EXPECT_EQ(config.numVisibleItems, 7u);
    EXPECT_EQ(config.openCloseSpeed, 400.0);
    // The settings are reset to their defaults first, so values left by another test cannot stand
    // in for those read from the XML.
    TJournalView::GetSettings() = TJournalSettings();
    TJournalXmlParser::InitFromXML();
    EXPECT_EQ(TJournalView::GetSettings().rightPageTopLeft, Vector3(540.0f, 128.0f, 0.0f));
    EXPECT_EQ(TJournalView::GetHintListStep(), 6);
    EXPECT_FALSE(log_.contains("could not"));
    // The checks after the mount are EXPECTs, which do not leave the test, so a failed one still
    // lets the directory be unmounted.
    PHYSFS_unmount(content.c_str());
}

}  // namespace
