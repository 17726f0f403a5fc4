/*
 * Checks the TiXmlExt readers, the file loader and the nesting limit. The fixture parses one small
 * document afresh for each of its tests and keeps pointers to two of its elements, through which
 * most reads go. Failure tests create a LogCapture before the call, then check both the exception
 * type and the logged line, which carries the path to the element. The loader tests stand outside
 * the fixture and put their files into a PhysFsSandbox.
 */
#include "tinyxml_ext/tinyxml_ext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "test_support/log_capture.h"
#include "test_support/physfs_sandbox.h"

namespace {

// Several tests depend on the exact shape of this text. The attributes of use_logger are counted
// and indexed in order, 7 in all with "name" at index 3. "big" lies above the largest 32-bit int
// but below the unsigned limit, "other" separates the items, and "quat" has neither z nor w.
const char* kSettings =
    "<game_settings>"
    "  <use_logger value=\"1\" flag=\"0\" ratio=\"1.5\" name=\"caf\xC3\xA9\" bad=\"true\" neg=\"-3\" big=\"4000000000\"/>"
    "  <item n=\"1\"/><other/><item n=\"2\"/><item n=\"3\"/>"
    "  <pos x=\"1\" y=\"2.5\" z=\"-3\"/>"
    "  <quat x=\"0\" y=\"0\"/>"
    "</game_settings>";

class TiXmlExtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc_.Parse(kSettings);
        // A fatal failure here keeps the test body from running, so no test uses the null element
        // pointers.
        ASSERT_FALSE(doc_.Error());
        root_ = doc_.FirstChildElement("game_settings");
        logger_ = root_->FirstChildElement("use_logger");
    }
    TiXmlDocument doc_;
    // Both pointers refer to nodes owned by doc_ and are valid only as long as it lives and is not
    // parsed again.
    TiXmlElement* root_ = nullptr;
    TiXmlElement* logger_ = nullptr;
};

TEST_F(TiXmlExtTest, ReadsPresentAttributesOfEveryType)
{
    EXPECT_EQ(TiXmlExt::readAttrChecked<int>(logger_, "value"), 1);
    EXPECT_EQ(TiXmlExt::readAttrChecked<int>(logger_, "neg"), -3);
    EXPECT_EQ(TiXmlExt::readAttrChecked<unsigned int>(logger_, "big"), 4000000000u);
    EXPECT_TRUE(TiXmlExt::readAttrChecked<bool>(logger_, "value"));
    EXPECT_FALSE(TiXmlExt::readAttrChecked<bool>(logger_, "flag"));
    EXPECT_FLOAT_EQ(TiXmlExt::readAttrChecked<float>(logger_, "ratio"), 1.5f);
    EXPECT_DOUBLE_EQ(TiXmlExt::readAttrChecked<double>(logger_, "ratio"), 1.5);
    EXPECT_EQ(TiXmlExt::readAttrChecked<std::string>(logger_, "name"), "caf\xC3\xA9");
    // The wide form widens byte by byte, without decoding UTF-8.
    EXPECT_EQ(TiXmlExt::readAttrChecked<std::wstring>(logger_, "name"), std::wstring(L"caf\u00C3\u00A9"));
    // The fallback 5 differs from the stored 1, so returning the fallback for a present attribute
    // would be noticed.
    EXPECT_EQ(TiXmlExt::readAttr<int>(logger_, "value", 5), 1);
    EXPECT_EQ(TiXmlExt::readAttr(logger_, "name", "x"), "caf\xC3\xA9");
}

TEST_F(TiXmlExtTest, AbsentOptionalAttributeFallsBackSilently)
{
    // Created before the reads, so that an empty list at the end shows that none of the three
    // fallbacks was logged.
    LogCapture log;
    EXPECT_EQ(TiXmlExt::readAttr<int>(logger_, "id", 5), 5);
    EXPECT_TRUE(TiXmlExt::readAttr<bool>(logger_, "id", true));
    EXPECT_EQ(TiXmlExt::readAttr<std::string>(logger_, "id", "dflt"), "dflt");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(TiXmlExtTest, AbsentRequiredAttributeLogsPathAndThrows)
{
    LogCapture log;
    try {
        TiXmlExt::readAttrChecked<int>(logger_, "id");
        FAIL() << "no exception";
    } catch (const TiXmlExt::AttributeException& e) {
        EXPECT_EQ(e.elementName_, "use_logger");
        EXPECT_EQ(e.attributeName_, "id");
    }
    // Asserted rather than expected, because the next checks index the first line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, 3);
    // The path starts at the document node, written as <>, and goes down to the element that was
    // read.
    EXPECT_EQ(log.lines()[0].text, "<><game_settings><use_logger>: absent attribute \"id\"");
}

TEST_F(TiXmlExtTest, AbsentRequiredChildLogsPathAndThrows)
{
    LogCapture log;
    try {
        TiXmlExt::getFirstChildChecked(root_, "missing");
        FAIL() << "no exception";
    } catch (const TiXmlExt::Exception& base) {
        // The handler catches the base class to show that callers can do so; the cast then proves
        // that the object thrown is the more specific type.
        const auto* e = dynamic_cast<const TiXmlExt::ElementException*>(&base);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->elementName_, "game_settings");
        EXPECT_EQ(e->childName_, "missing");
    }
    EXPECT_TRUE(log.contains("<><game_settings>: absent tag \"missing\"", 3));
    // The document node itself works the same way.
    EXPECT_EQ(TiXmlExt::getFirstChildChecked(static_cast<TiXmlNode*>(&doc_), "game_settings"), root_);
    // The casts select the const and the non-const form of the function, so both are covered.
    EXPECT_THROW(TiXmlExt::getFirstChildChecked(static_cast<const TiXmlNode*>(&doc_), "gui"),
                 TiXmlExt::ElementException);
    EXPECT_TRUE(log.contains("<>: absent tag \"gui\"", 3));
}

TEST_F(TiXmlExtTest, ValuesThatDoNotConvertAreLoggedAndThrowBothKinds)
{
    struct Bad {
        const char* attr;
        std::function<void()> read;
    };
    // Each row names a present attribute whose text does not fit the type asked for. A fallback
    // does not help: "2.5" read as bool throws although false is offered, since fallbacks serve
    // absent attributes only. Wrapped round, "-3" would be 4294967293 as a 32-bit unsigned value,
    // and 4000000000 is far beyond the 65535 of uint16_t.
    const Bad cases[] = {
        {"ratio", [&] { TiXmlExt::readAttrChecked<int>(logger_, "ratio"); }},
        {"bad", [&] { TiXmlExt::readAttrChecked<bool>(logger_, "bad"); }},
        {"y", [&] { TiXmlExt::readAttr<bool>(root_->FirstChildElement("pos"), "y", false); }},
        {"name", [&] { TiXmlExt::readAttr<float>(logger_, "name", 0.0f); }},
        {"neg", [&] { TiXmlExt::readAttrChecked<bool>(logger_, "neg"); }},
        // Unsigned types refuse a minus sign (never a wrapped-round value)
        // and values past their range.
        {"neg", [&] { TiXmlExt::readAttrChecked<unsigned int>(logger_, "neg"); }},
        {"big", [&] { TiXmlExt::readAttrChecked<uint16_t>(logger_, "big"); }},
    };
    for (const Bad& c : cases) {
        // A new capture for each row, so a line logged by an earlier row cannot satisfy this one.
        LogCapture log;
        // The read runs twice because each check consumes one exception. Both must pass, so what
        // is thrown has to be catchable as either type.
        EXPECT_THROW(c.read(), boost::bad_lexical_cast) << c.attr;
        EXPECT_THROW(c.read(), TiXmlExt::AttributeException) << c.attr;
        EXPECT_TRUE(log.contains("has the unreadable value", 3)) << c.attr;
    }
}

TEST_F(TiXmlExtTest, NextSameSiblingSkipsOtherTags)
{
    const TiXmlElement* item = TiXmlExt::getFirstChildChecked(static_cast<const TiXmlNode*>(root_), "item");
    std::vector<int> seen;
    // The walk ends when no further "item" follows and the pointer becomes null. It has to step
    // over "other" between the first and second item.
    for (; item; item = TiXmlExt::nextSameSibling(item))
        seen.push_back(TiXmlExt::readAttrChecked<int>(item, "n"));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(TiXmlExtTest, ByPositionReadersAnswerAbsentPastTheEnd)
{
    // Attributes in document order, whatever their names.
    EXPECT_EQ(TiXmlExt::attributeCount(logger_), 7);
    EXPECT_STREQ(TiXmlExt::attributeValueAt(logger_, 0), "1");
    EXPECT_STREQ(TiXmlExt::attributeAt(logger_, 3)->Name(), "name");
    // Valid indexes run from 0 to 6, so 7 is the first one past the end.
    EXPECT_EQ(TiXmlExt::attributeAt(logger_, 7), nullptr);
    EXPECT_EQ(TiXmlExt::attributeValueAt(logger_, -1), nullptr);
    EXPECT_EQ(TiXmlExt::attributeValueAt(nullptr, 0), nullptr);
    EXPECT_EQ(TiXmlExt::attributeCount(nullptr), 0);
    // Child elements only: the comment-free whitespace and text do not count.
    TiXmlDocument mixed;
    mixed.Parse("<r>text<!-- note --><a/>more<b/></r>");
    const TiXmlElement* r = mixed.RootElement();
    EXPECT_STREQ(TiXmlExt::childElementAt(r, 0)->Value(), "a");
    EXPECT_STREQ(TiXmlExt::childElementAt(r, 1)->Value(), "b");
    EXPECT_EQ(TiXmlExt::childElementAt(r, 2), nullptr);
    EXPECT_EQ(TiXmlExt::childElementAt(r, -1), nullptr);
    EXPECT_EQ(TiXmlExt::childElementAt(TiXmlExt::childElementAt(r, 0), 0), nullptr);
}

TEST_F(TiXmlExtTest, VectorsAndPairs)
{
    const Vector3 v = TiXmlExt::readVec3Child(root_, "pos");
    EXPECT_EQ(v, Vector3(1.0f, 2.5f, -3.0f));
    LogCapture log;
    // "quat" lacks both z and w; the line looked for is the one about w.
    EXPECT_THROW(TiXmlExt::readVec4Child(root_, "quat"), TiXmlExt::AttributeException);
    EXPECT_TRUE(log.contains("<><game_settings><quat>: absent attribute \"w\"", 3));

    // A null parent gives a null half of the pair and does not disturb the other half.
    auto pair = TiXmlExt::getFirstChildPair(nullptr, root_, "pos");
    EXPECT_EQ(pair.first, nullptr);
    EXPECT_EQ(pair.second, root_->FirstChildElement("pos"));

    TiXmlDocument out;
    TiXmlElement* top = TiXmlExt::addElement(&out, "top");
    ASSERT_NE(top, nullptr);
    // The returned pointer is the node inside the document itself, not a detached copy, so adding
    // children through it changes the document.
    EXPECT_EQ(out.FirstChildElement("top"), top);
    TiXmlExt::addVec3Element(top, "p", Vector3(0.5f, -2.0f, 3.0f));
    TiXmlExt::addVec4Element(top, "q", Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    // The components have exact binary forms, so going through text and back can be compared with
    // plain equality.
    EXPECT_EQ(TiXmlExt::readVec3Child(top, "p"), Vector3(0.5f, -2.0f, 3.0f));
    EXPECT_EQ(TiXmlExt::readVec4Child(top, "q"), Vector4(1.0f, 2.0f, 3.0f, 4.0f));
    auto pair2 = TiXmlExt::getFirstChildPair(top, top, "p");
    EXPECT_EQ(pair2.first, pair2.second);
}

TEST(TiXmlExtLoad, LoadDocumentFromFile)
{
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("data/good.xml", "<a><b x=\"1\"/></a>");
    fs.write("data/broken.xml", "<a><b></a>");
    LogCapture log;

    // The file was written in lower case; loading it by this spelling requires a lookup that
    // ignores case.
    auto doc = TiXmlExt::loadDocumentFromFile("Data/Good.xml");
    ASSERT_TRUE(doc);
    EXPECT_EQ(TiXmlExt::readAttrChecked<int>(doc->FirstChildElement("a")->FirstChildElement("b"), "x"), 1);

    EXPECT_FALSE(TiXmlExt::loadDocumentFromFile("data/missing.xml"));
    EXPECT_TRUE(log.contains("TiXmlExt::loadDocumentFromFile(): Could not open file \"data/missing.xml\"!", 3));
    EXPECT_FALSE(TiXmlExt::loadDocumentFromFile("data/broken.xml"));
    // The expected text stops after the colon, leaving the parser's own message open.
    EXPECT_TRUE(log.contains("TiXmlExt::loadDocumentFromFile(): could not parse file \"data/broken.xml\": ", 3));
}

TEST(TiXmlExtParse, NestingIsCountedAsDeepAsTinyXmlRecurses)
{
    struct Case {
        const char* text;
        int depth;
    };
    // Quoted '>' and "/>" do not end a tag, and tags inside comments or CDATA do not count. In the
    // fifth row the declaration and DOCTYPE add nothing, and the deeper of the two top elements
    // decides: b with c inside gives 2. Tags left open still count, as the last row shows.
    const Case cases[] = {
        {"<a><b/><c>x</c></a>", 2},
        {"<a x='>' y=\"/>\"><b><c/></b></a>", 3},
        {"<!-- <a><a><a> --><a/>", 1},
        {"<a><![CDATA[<b><b>]]></a>", 1},
        {"<?xml version='1.0'?><!DOCTYPE a><a></a><b><c/></b>", 2},
        {"<a><b><c>", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TiXmlExt::nestingDepth(c.text, std::strlen(c.text)), c.depth) << c.text;
}

TEST(TiXmlExtParse, DeepNestingIsRefusedBeforeParsing)
{
    auto nested = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text;
    };
    PhysFsSandbox fs;
    ASSERT_TRUE(fs.ok());
    fs.write("deep.xml", nested(100000));
    // Exactly the limit must still load, so the bound is inclusive.
    fs.write("limit.xml", nested(TiXmlExt::kMaxNesting));
    LogCapture log;
    // 100,000 levels exhaust the stack inside TinyXML's recursive parser.
    EXPECT_FALSE(TiXmlExt::loadDocumentFromFile("deep.xml"));
    EXPECT_TRUE(log.contains("deep.xml: elements nested deeper than 256", 3));
    EXPECT_TRUE(TiXmlExt::loadDocumentFromFile("limit.xml"));

    // A text that ends inside a multi-byte character parses within its bytes.
    const char lead[] = "\xEF\xBB\xBF<m>\xF0";
    TiXmlDocument document;
    // The length leaves out the literal's closing zero, so 7 bytes are passed: three of byte order
    // mark, "<m>", and one lead byte whose three followers are absent.
    TiXmlExt::parseText(document, lead, sizeof(lead) - 1, "lead");
    // Either outcome is accepted; what matters is that parsing returns without reading on past the
    // given length.
    EXPECT_TRUE(document.FirstChildElement("m") || document.Error());
}

}  // namespace
