// Content files read through the shared reader: the reader's code sees the
// parsed document, and each failure ends the reading with its one line.

#include "engine/xml_file_reader.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"
#include "tinyxml_ext/tinyxml_ext.h"

namespace {

using Result = XmlFileReader::Result;

class XmlFileReaderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fs_.ok()); }

    // The lines at level 3 that name the reader.
    std::vector<LoggedLine> readerLines() const
    {
        std::vector<LoggedLine> found;
        for (const LoggedLine& line : log_.lines())
            if (line.text.rfind("TSampleXmlParser: ", 0) == 0)
                found.push_back(line);
        return found;
    }

    PhysFsSandbox fs_;
    LogCapture log_;
};

// Reads "<sample><first value=..."/><second value=.../></sample>" into two
// numbers, each stored as soon as it is read.
struct Sample {
    int first = -1;
    int second = -1;
    void read(const TiXmlDocument& document)
    {
        const TiXmlElement* root = TiXmlExt::getFirstChildChecked(&document, "sample");
        first = TiXmlExt::readAttrChecked<int>(TiXmlExt::getFirstChildChecked(root, "first"), "value");
        second = TiXmlExt::readAttrChecked<int>(TiXmlExt::getFirstChildChecked(root, "second"), "value");
    }
};

TEST_F(XmlFileReaderTest, EachFailureStopsReadingWithItsLineFromTheCaller)
{
    std::string deep;
    for (int i = 0; i < TiXmlExt::kMaxNesting + 2; ++i)
        deep += "<a>";
    struct Case {
        const char* content;  // null: no file
        Result result;
        int first, second;    // what the reader holds afterwards
        const char* line;     // the whole line; null: none
        const char* linePrefix;
    } const cases[] = {
        {"<sample><first value=\"1\"/><second value=\"2\"/></sample>", Result::Read, 1, 2, nullptr, nullptr},
        {nullptr, Result::NotOpened, -1, -1, "TSampleXmlParser: could not open file \"Data/Sample.xml\"", nullptr},
        {"<sample><first value=\"1\"></sample>", Result::NotParsed, -1, -1, nullptr,
         "TSampleXmlParser: could not parse file \"Data/Sample.xml\": Error"},
        {deep.c_str(), Result::NotParsed, -1, -1,
         "TSampleXmlParser: could not parse file \"Data/Sample.xml\": elements nested too deeply", nullptr},
        // What was read before the failure stays.
        {"<sample><first value=\"1\"/></sample>", Result::Caught, 1, -1,
         "TSampleXmlParser: could not parse file \"Data/Sample.xml\": TiXmlExt::ElementException caught", nullptr},
        {"<sample><first value=\"1\"/><second/></sample>", Result::Caught, 1, -1,
         "TSampleXmlParser: could not parse file \"Data/Sample.xml\": TiXmlExt::AttributeException caught", nullptr},
        {"<sample><first value=\"one\"/><second value=\"2\"/></sample>", Result::Caught, -1, -1,
         "TSampleXmlParser: could not parse file \"Data/Sample.xml\": TiXmlExt::ValueException caught", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "no file");
        fs_.remove("data/sample.xml");
        if (c.content)
            fs_.write("data/sample.xml", c.content);
        log_.clear();
        Sample sample;
        const char* const here = __PRETTY_FUNCTION__;
        // The file is found whatever the case of its path; the lines keep the
        // path as given.
        const Result result = XmlFileReader::read(XML_FILE_READER_CALLER, "TSampleXmlParser", "Data/Sample.xml",
                                                  [&](const TiXmlDocument& d) { sample.read(d); });
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(sample.first, c.first);
        EXPECT_EQ(sample.second, c.second);
        const std::vector<LoggedLine> lines = readerLines();
        if (!c.line && !c.linePrefix) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, 3);
        EXPECT_EQ(lines[0].function, here);
        if (c.line)
            EXPECT_EQ(lines[0].text, c.line);
        else
            EXPECT_EQ(lines[0].text.rfind(c.linePrefix, 0), 0u) << lines[0].text;
    }
}

TEST_F(XmlFileReaderTest, AReaderThatReadsOnTakesTheEntriesBeforeTheFault)
{
    // The second entry is lost in the fault: the read-on throws for it and
    // that is logged after the parse line; the result stays NotParsed.
    fs_.write("data/sample.xml", "<sample><first value=\"1\"/><oops></sample>");
    Sample sample;
    EXPECT_EQ(XmlFileReader::read(XML_FILE_READER_CALLER, "TSampleXmlParser", "Data/Sample.xml",
                                  [&](const TiXmlDocument& d) { sample.read(d); },
                                  XmlFileReader::OnParseFault::ReadOn),
              Result::NotParsed);
    EXPECT_EQ(sample.first, 1);
    EXPECT_EQ(sample.second, -1);
    const std::vector<LoggedLine> lines = readerLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text.rfind("TSampleXmlParser: could not parse file \"Data/Sample.xml\": Error", 0), 0u)
        << lines[0].text;
    EXPECT_EQ(lines[1].text,
              "TSampleXmlParser: could not parse file \"Data/Sample.xml\": TiXmlExt::ElementException caught");
}

TEST_F(XmlFileReaderTest, ATextHeldByTheCallerIsReadTheSameWay)
{
    Sample sample;
    const std::string text = "<sample><first value=\"7\"/><second value=\"8\"/></sample>trailing";
    // Only `length` bytes count: the trailing text is never seen.
    EXPECT_EQ(XmlFileReader::readText(XML_FILE_READER_CALLER, "TSampleXmlParser", "held.xml", text.data(),
                                      text.size() - 8, [&](const TiXmlDocument& d) { sample.read(d); }),
              Result::Read);
    EXPECT_EQ(sample.second, 8);
    EXPECT_EQ(XmlFileReader::readText(XML_FILE_READER_CALLER, "TSampleXmlParser", "held.xml", nullptr, 0,
                                      [&](const TiXmlDocument&) { ADD_FAILURE() << "no text, no reading"; }),
              Result::NotOpened);
    EXPECT_TRUE(log_.contains("TSampleXmlParser: could not open file \"held.xml\"", 3));
}

}  // namespace
