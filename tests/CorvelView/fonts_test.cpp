// The font table read from "fonts/fonts.xml".

#include "CorvelView/Fonts/fonts.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Runs the TFonts reader against XML held in a sandboxed file system, then checks the resulting
// lookups and log lines. Each test goes through load(), which replaces the file and initializes
// the table again, so one test can read several files in turn. The table is static state that
// outlives a fixture, so TearDown shuts it down before the next test starts.
class FontsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs_.ok()); }
    void TearDown() override { TFonts::Shutdown(); }

    void load(const char* content)
    {
        // Removing first makes null content mean "no file", even after an earlier load() in the
        // same test wrote one.
        fs_.remove(TFonts::kFontsFileName);
        if (content)
            fs_.write(TFonts::kFontsFileName, content);
        TFonts::Initialize();
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(FontsTest, EntriesAreReadByPositionAndTheFirstOfANameWins)
{
    load("<fonts>"
         "  <title name=\"title\" font=\"fonts/serif_24\" colour=\"FFF6E8C3\"/>"
         "  <f a=\"hint\" b=\"fonts/sans_16\" c=\"ff80c0e0\"/>"
         "  <title name=\"title\" font=\"fonts/other\" colour=\"FF000000\"/>"
         "  <odd name=\"odd\" font=\"fonts/odd\" colour=\"purple\"/>"
         "</fonts>");
    // The repeated "title" still counts, giving four entries, though lookups by that name only
    // reach the first.
    EXPECT_EQ(TFonts::GetFontsQuantity(), 4);
    EXPECT_STREQ(TFonts::GetFontPath("title"), "fonts/serif_24");
    EXPECT_EQ(TFonts::GetFontColor("title"), 0xFFF6E8C3u);
    // Lower-case digits read as upper case.
    EXPECT_STREQ(TFonts::GetFontPath("hint"), "fonts/sans_16");
    EXPECT_EQ(TFonts::GetFontColor("hint"), 0xFF80C0E0u);
    // A colour that does not parse is 0.
    EXPECT_EQ(TFonts::GetFontColor("odd"), 0u);
    // Names are case-sensitive, and a miss gives an empty string rather than null.
    EXPECT_STREQ(TFonts::GetFontPath("Title"), "");
    EXPECT_EQ(TFonts::GetFontColor(nullptr), 0u);
}

TEST_F(FontsTest, AnEntryWithFewerThanThreeAttributesIsSkipped)
{
    load("<fonts><short name=\"short\" font=\"fonts/short\"/><ok n=\"ok\" f=\"fonts/ok\" c=\"1\"/></fonts>");
    EXPECT_EQ(TFonts::GetFontsQuantity(), 1);
    EXPECT_STREQ(TFonts::GetFontPath("short"), "");
    // A colour may be shorter than eight digits: "1" reads as 0x00000001.
    EXPECT_EQ(TFonts::GetFontColor("ok"), 1u);
    EXPECT_TRUE(log_.contains("TFonts: entry <short> of \"fonts/fonts.xml\" has 2 attributes, 3 needed; skipped", 3));
}

TEST_F(FontsTest, FilesWithoutEntriesGiveAnEmptyTable)
{
    struct Case {
        const char* content;
        const char* message;  // null: nothing logged
    } const cases[] = {
        {"<fonts/>", nullptr},
        {nullptr, "TFonts: could not open file \"fonts/fonts.xml\""},
        {"<list><f n=\"a\" f=\"b\" c=\"1\"/></list>",
         "TFonts: could not parse file \"fonts/fonts.xml\": TiXmlExt::ElementException caught"},
        {"<fonts><f n=\"a\" f=\"b\"", "TFonts: could not parse file \"fonts/fonts.xml\": "},
    };
    for (const Case& c : cases) {
        // Filling the table first shows that a later load drops old entries even when it fails.
        // The log is then cleared so that only the second load is judged.
        load("<fonts><old n=\"old\" f=\"fonts/old\" c=\"FF000000\"/></fonts>");
        log_.clear();
        load(c.content);
        EXPECT_EQ(TFonts::GetFontsQuantity(), 0) << (c.content ? c.content : "no file");
        EXPECT_STREQ(TFonts::GetFontPath("old"), "");
        EXPECT_EQ(TFonts::GetFontColor("old"), 0u);
        if (c.message)
            EXPECT_TRUE(log_.contains(c.message, 3)) << c.message;
        else
            EXPECT_TRUE(log_.lines().empty());
    }
}

TEST_F(FontsTest, EntriesBeforeAFaultInTheFileAreKept)
{
    load("<fonts><a n=\"a\" f=\"fonts/a\" c=\"FF112233\"/><b n=\"b\" f=\"fonts/b\" c=\"1\"/><broken");
    EXPECT_TRUE(log_.contains("TFonts: could not parse file \"fonts/fonts.xml\": ", 3));
    // Only "a" is checked; whether "b", right before the fault, survives is left open.
    EXPECT_STREQ(TFonts::GetFontPath("a"), "fonts/a");
}

}  // namespace
