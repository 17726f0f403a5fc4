// The journal's page geometry and the hint list's placement read from
// "GUI/Journal/journal_settings.xml".

#include "CorvelView/Journal/journal_xml_parser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CorvelView/Journal/journal_settings.h"
#include "CorvelView/Journal/journal_view.h"
#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// The tests create and remove the file under this lower-case path, while the expected log lines
// quote the mixed-case "GUI/Journal/journal_settings.xml", so the two spellings are not
// interchangeable here.
const char* kPath = "gui/journal/journal_settings.xml";

// The ten elements in their order, each with its values; `stopAt` names an
// element left out.
std::string settingsFile(int base, const std::string& stopAt = "")
{
    // Each format holds one or two %d, but the same two numbers are passed to all of them;
    // printf-style functions ignore surplus arguments, so a single-value element prints only the
    // first.
    struct Element {
        const char* name;
        const char* attributes;
    } const elements[] = {
        {"left_page_top_left", "x=\"%d\" y=\"%d\""},
        {"right_page_top_left", "x=\"%d\" y=\"%d\""},
        {"page_height", "height=\"%d\""},
        {"step_between_records", "step=\"%d\""},
        {"step_between_record_elements", "step=\"%d\""},
        {"tutorial_step_between_records", "step=\"%d\""},
        {"tutorial_page_height", "height=\"%d\""},
        {"hint_list_left_bottom_x", "x=\"%d\""},
        {"hint_list_left_bottom_y", "y=\"%d\""},
        {"hint_list_step", "step=\"%d\""},
    };
    std::string text = "<journal_settings>";
    int value = base;
    for (const Element& e : elements) {
        // Skipping comes before the counter moves, so the elements after the gap take lower
        // numbers than in the full file: with base 500 and no page_height, step_between_records
        // gets 504 instead of 506.
        if (stopAt == e.name)
            continue;
        char attributes[64];
        std::snprintf(attributes, sizeof attributes, e.attributes, value, value + 1);
        // Advancing by two even for single-value elements keeps all the numbers distinct, so a
        // value stored in the wrong field shows up. With base 100 the origins take 100 to 103,
        // page_height 104 and hint_list_step 118.
        value += 2;
        text += std::string("<") + e.name + " " + attributes + "/>";
    }
    return text + "</journal_settings>";
}

// Each test feeds XML through read(), which runs the real parser, and then compares values() with
// the expected list. The parser's target is the settings object held by TJournalView, not
// something owned by the fixture.
class JournalSettingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs_.ok());
        // The settings outlive a single test, so they go back to their defaults here; otherwise
        // values from an earlier test would leak in.
        TJournalView::GetSettings() = TJournalSettings();
    }

    void read(const char* content)
    {
        // The previous file goes first, so that a null content really means that no file exists.
        fs_.remove(kPath);
        if (content)
            fs_.write(kPath, content);
        // Only lines logged by the coming load remain. The settings are deliberately not reset,
        // which lets a second read() show what a failed load leaves untouched.
        log_.clear();
        TJournalXmlParser::InitFromXML();
    }

    // All ten values in file order (the origins' x and y each).
    static std::vector<int> values()
    {
        const TJournalSettings& s = TJournalView::GetSettings();
        EXPECT_EQ(s.leftPageTopLeft.z, 0.0f);
        EXPECT_EQ(s.rightPageTopLeft.z, 0.0f);
        return {int(s.leftPageTopLeft.x),  int(s.leftPageTopLeft.y),       int(s.rightPageTopLeft.x),
                int(s.rightPageTopLeft.y), s.pageHeight,                   s.stepBetweenRecords,
                s.stepBetweenRecordElements, s.tutorialStepBetweenRecords, s.tutorialPageHeight,
                s.hintListLeftBottomX,     s.hintListLeftBottomY,          s.hintListStep};
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

TEST_F(JournalSettingsTest, ReadsTheTenElementsInOrder)
{
    read(settingsFile(100).c_str());
    // Each single-value element took the first number of its pair.
    EXPECT_EQ(values(), (std::vector<int>{100, 101, 102, 103, 104, 106, 108, 110, 112, 114, 116, 118}));
    EXPECT_EQ(TJournalView::GetHintListLeftBottomX(), 114);
    EXPECT_EQ(TJournalView::GetHintListLeftBottomY(), 116);
    EXPECT_EQ(TJournalView::GetHintListStep(), 118);
    EXPECT_FALSE(log_.contains("TJournalXmlParser"));
    // Negative values are taken as they are.
    read("<journal_settings><left_page_top_left x=\"-5\" y=\"-6\"/></journal_settings>");
    // The file stops after its first element, so only the first value is checked; an origin is
    // stored before the later elements are read.
    EXPECT_EQ(values()[0], -5);
}

TEST_F(JournalSettingsTest, AFailureKeepsTheValuesReadBeforeItAndTheOldOnesAfter)
{
    const std::string withoutPageHeight = settingsFile(500, "page_height");
    const std::string badStep = [] {
        std::string text = settingsFile(500);
        // With base 500 this is step_between_records, the fourth element (500 + 3 * 2). The 10
        // below is the length of step="506", and the replacement is not a whole number.
        const size_t at = text.find("step=\"506\"");
        return text.replace(at, 10, "step=\"6.5\"");
    }();
    // The content pointers borrow from the two strings above, which must outlive the table. A null
    // content stands for a missing file.
    struct Case {
        const char* content;
        std::vector<int> values;
        const char* line;  // its start
    } const cases[] = {
        {nullptr, {100, 101, 102, 103, 104, 106, 108, 110, 112, 114, 116, 118},
         "TJournalXmlParser: could not open file \"GUI/Journal/journal_settings.xml\""},
        {"<journal_settings><left_page_top_left x=\"1\"", {100, 101, 102, 103, 104, 106, 108, 110, 112, 114, 116, 118},
         "TJournalXmlParser: could not parse file \"GUI/Journal/journal_settings.xml\": Error"},
        // Both origins set; the page height and the seven after it unchanged.
        {withoutPageHeight.c_str(), {500, 501, 502, 503, 104, 106, 108, 110, 112, 114, 116, 118},
         "TJournalXmlParser: could not parse file \"GUI/Journal/journal_settings.xml\": TiXmlExt::ElementException caught"},
        {badStep.c_str(), {500, 501, 502, 503, 504, 106, 108, 110, 112, 114, 116, 118},
         "TJournalXmlParser: could not parse file \"GUI/Journal/journal_settings.xml\": TiXmlExt::ValueException caught"},
        // An origin missing its "y" leaves that origin as it was.
        {"<journal_settings><left_page_top_left x=\"7\"/></journal_settings>",
         {100, 101, 102, 103, 104, 106, 108, 110, 112, 114, 116, 118},
         "TJournalXmlParser: could not parse file \"GUI/Journal/journal_settings.xml\": TiXmlExt::AttributeException caught"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        // A good load before every case restores the values based on 100, since the case before
        // may have left some based on 500 behind. Any 100-based number in an expected list is
        // therefore one the failing load did not touch.
        read(settingsFile(100).c_str());
        read(c.content);
        EXPECT_EQ(values(), c.values);
        // Exactly one parser line is required per failure: the flag catches a second one inside
        // the loop and a missing one after it. Lines with other prefixes are ignored.
        bool found = false;
        for (const LoggedLine& line : log_.lines())
            if (line.text.rfind("TJournalXmlParser: ", 0) == 0) {
                EXPECT_FALSE(found) << "a second line: " << line.text;
                found = true;
                EXPECT_EQ(line.level, 3);
                // Searching backwards from position 0 can match only at the start, so this is a
                // prefix test and whatever follows the expected beginning may vary.
                EXPECT_EQ(line.text.rfind(c.line, 0), 0u) << line.text;
                EXPECT_EQ(debugFunctionName(line.function.c_str()), "TJournalXmlParser::InitFromXML");
            }
        EXPECT_TRUE(found);
    }
}

}  // namespace
